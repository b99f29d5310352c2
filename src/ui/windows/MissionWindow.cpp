/*
 * Shows a stage's goals and starts play once the window is gone. The buttons, the timer and a
 * watched ad all just call Close; the deactivation that follows runs Mission_Pop, the one place
 * that uses the stored play function. m_isReward carries the ad's result from AdView to
 * Mission_Pop. After opening, the caller has to set play and call MissioninfoSetting.
 */
#include "ui/windows/MissionWindow.h"

#include "board/MissionManager.h"
#include "core/IAdManager.h"
#include "core/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "stage/Stage.h"
#include "ui/widgets/AtlasManager.h"
#include "ui/widgets/GoalItem.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

#include <algorithm>

namespace m3
{

void MissionWindow::OnCreated()
{
    m_title = TextPart("Panel/Ribbon/Title");
    m_missionTxt = TextPart("Panel/Caption");
    m_adObject = Part("Panel/AdButton");
    m_mission.clear();
    for (int i = 0; i < MissionManager::MaxMissionCount; ++i)
        m_mission.push_back(Part("Panel/Goals/Goal" + std::to_string(i)));
    // The layout spaces the slots evenly; the window centres however many goals a stage has on that spacing.
    const auto anchored = [](const eng::Object* o)
    {
        const eng::RectTransform* rt = o ? o->Get<eng::RectTransform>() : nullptr;
        return rt ? rt->AnchoredPosition() : eng::Vec2{};
    };
    // With fewer than two slots there is no spacing to measure, and the default pitch of 96 stays.
    if (m_mission.size() > 1) m_goalPitch = anchored(m_mission[1]).x - anchored(m_mission[0]).x;
    BindButton("Panel/PlayButton", [this] { Click_MissionPop(); });
    BindButton("Panel/CloseButton", [this] { Click_MissionPop(); });
    BindButton("Panel/AdButton", [this] { AdView(); });
}

void MissionWindow::OnInit()
{
    // A reward left from an earlier opening must not add moves to this stage.
    m_isReward = false;
    ApplyTexts();
}

void MissionWindow::Update(const eng::FrameTime&)
{
    if (!m_textsApplied) ApplyTexts();
}

void MissionWindow::ApplyTexts()
{
    // A stage started from the command line opens this window before start-up has read the text table: until the
    // table gives a real text the window asks again each frame.
    m_textsApplied = !Localize(kTitleText).starts_with("NULL");
    if (m_title) m_title->SetText(Localize(kTitleText));
    if (m_missionTxt) m_missionTxt->SetText(Localize(kMissionText));
    if (eng::UiText* t = TextPart("Panel/PlayButton/Label")) t->SetText(Localize(401));
    if (eng::UiText* t = TextPart("Panel/AdButton/Label")) t->SetText("+" + std::to_string(kAdMoves));
}

void MissionWindow::OnActivated()
{
    BackBaseWindow::OnActivated();
    // Stops a timer left from an earlier activation, which could otherwise close the window early.
    StopRoutine(m_autoClose);
    m_autoClose = StartRoutine(AutoClose());
}

void MissionWindow::OnDeactivated()
{
    BackBaseWindow::OnDeactivated();
    Mission_Pop();
}

void MissionWindow::MissioninfoSetting(const Stage& stage)
{
    // All slots go dark first, since a stage with fewer goals would otherwise still show some from
    // the stage before.
    for (eng::Object* slot : m_mission)
        WindowManager::SetActive(slot, false);
    if (stage.missionInfo.empty())
    {
        eng::LogError("ui", "미션이 세팅되어 있지 않습니다.!");
        return;
    }
    // Goals beyond the number of slots are not shown.
    const std::size_t shown = std::min(stage.missionInfo.size(), m_mission.size());
    for (std::size_t i = 0; i < shown; ++i)
    {
        eng::Object* slot = m_mission[i];
        if (!slot) continue;
        slot->SetActive(true);
        if (auto* rt = slot->Get<eng::RectTransform>())
        {
            // Centres the row on x = 0: at a pitch of 96, three goals land at -96, 0 and 96, two
            // at -48 and 48. The float division keeps that half step.
            const float offset = static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f;
            rt->SetAnchoredPosition({offset * m_goalPitch, rt->AnchoredPosition().y});
        }
        if (auto* image = slot->Get<eng::UiImage>())
            image->sprite = AtlasManager::GetSprite(GoalItem::GetMissionSpriteName(stage.missionInfo[i].kind));
        if (eng::Object* text = slot->FindChild("Count"))
            if (auto* t = text->Get<eng::UiText>()) t->SetText(FormatN0(stage.missionInfo[i].count));
    }
    const IAdManager* ads = LevelFlow::Ads();
    WindowManager::SetActive(m_adObject, ads && ads->IsAdRewardedReady());
}

// Waits out the delay, then polls each frame while an ad is on screen, so the window never closes
// by timer beneath one.
eng::Routine MissionWindow::AutoClose()
{
    co_await eng::WaitSeconds{kAutoClose};
    bool seen = false;
    for (;;)
    {
        const IAdManager* ads = LevelFlow::Ads();
        if (!ads || !ads->IsShowAd()) break;
        seen = true;
        co_await eng::NextFrame{};
    }
    // After an ad the delay starts over, giving the player time to read the goals.
    if (seen) co_await eng::WaitSeconds{kAutoClose};
    Close();
}

void MissionWindow::Click_MissionPop() { Close(); }

void MissionWindow::AdView()
{
    IAdManager* ads = LevelFlow::Ads();
    if (!ads || !ads->IsAdRewardedReady())
    {
        // The ad may have gone since the button was shown; play then starts without extra moves.
        Close();
        return;
    }
    // The timer has to stop before the ad, or it could close the window and start play before the
    // result is known.
    StopRoutine(m_autoClose);
    m_isReward = false;
    ads->ShowRewardedVideo("InGame",
                           [this](bool watched)
                           {
                               if (!watched) return; // the window stays until closed by hand
                               m_isReward = true;
                               Close();
                           });
}

void MissionWindow::Mission_Pop()
{
    // Taken out of the member and cleared before use, so a second deactivation finds nothing to
    // start, and a play function set meanwhile is not overwritten.
    std::function<void()> start = std::move(play);
    play = nullptr;
    if (!start) return;
    MissionManager* missions = MissionManager::Instance();
    if (m_isReward && missions)
    {
        m_isReward = false;
        // start is handed over with the 3 extra moves instead of being called here; without a
        // MissionManager it runs directly and no moves are added.
        missions->MoveAddCnt(MissionManager::MoveAddType::Continue, kAdMoves, std::move(start));
        return;
    }
    start();
}

} // namespace m3
