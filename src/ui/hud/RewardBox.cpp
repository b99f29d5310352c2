/*
 * Decides per attempt whether a gift box will come, waits for a quiet moment of play and flies the
 * box across the stage. Init draws the chance and the wait, Update counts the time and calls
 * PlayRewardBox, and a tap goes to OnRewardBoxClick, which passes coins and a prize to services.
 * Count against MaxCount says whether a flight is still due, and isPaly says that one is under
 * way. Draws go through Random(), so their order is part of the result for a given seed.
 */
#include "ui/hud/RewardBox.h"

#include <string>

#include "board/IMatchUi.h"
#include "board/IPlayServices.h"
#include "board/MatchManager.h"
#include "core/FreeBoxDraw.h"
#include "core/IAnalytics.h"
#include "core/PlayerAssetManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "stage/MatchDefine.h"
#include "ui/hud/IHudServices.h"

namespace m3
{
namespace
{

constexpr const char* kValidateEvent = "RewardBox_Validate";

// Takes a missing part as nothing to do, so callers need not check the optional shines.
void Show(eng::Object* o, bool on)
{
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

} // namespace

// Copies the tuning values and leaves out the part pointers, the running tween, match, services
// and the random source, which would tie the copy to the first box's objects; the copy needs its
// own Build.
RewardBox::RewardBox(const RewardBox& other)
    : eng::ComponentT<RewardBox>(other), m_StartDelayTiemMin(other.m_StartDelayTiemMin),
      m_StartDelayTiemMax(other.m_StartDelayTiemMax), m_ExtensionDelayTiem(other.m_ExtensionDelayTiem),
      MaxCount(other.MaxCount), Percentage(other.Percentage), VisibleTime(other.VisibleTime)
{
}

void RewardBox::Build(eng::Object& root)
{
    m_ShaftObj = root.FindChild("Shaft");
    m_RewardBoxObj = root.FindChild("Shaft/RewardBox");
    Shine1 = root.FindChild("Shaft/RewardBox/Shine");
    Shine2 = root.FindChild("Shaft/RewardBox/Twinkle");
    if (eng::Button* b = m_RewardBoxObj ? m_RewardBoxObj->Get<eng::Button>() : nullptr)
        b->onClick.Subscribe([this] { OnRewardBoxClick(); });
    Init();
}

bool RewardBox::BoxShown() const { return m_RewardBoxObj && m_RewardBoxObj->ActiveSelf(); }

void RewardBox::ReStart() { Init(); }

void RewardBox::Init()
{
    // The chance is drawn first, whatever the stage, so the draws of an attempt do not depend on its number.
    const int r = Random().Range(0, 100);
    // r runs from 0 to 99, so a Percentage of 7 passes for 0 to 6. A failed draw, an early stage
    // or a missing match sets Count to MaxCount, which Update reads as no flight left.
    if (r < Percentage && match && match->m_StageIndex >= MatchDefine::RewardBoxStageMin)
    {
        Count = 0;
        m_Time = 0.0f;
    }
    else
        Count = MaxCount;
    if (m_Sequence) GetScene().Tweens().Kill(m_Sequence);
    m_Sequence = {};
    m_StartDelayTiem = Random().Range(m_StartDelayTiemMin, m_StartDelayTiemMax);
    if (m_ShaftObj) m_ShaftObj->SetLocalPosition({kStartX, 0.0f, 0.0f});
    isPaly = false;
    StopShine();
    Show(m_RewardBoxObj, false);
}

void RewardBox::Update(const eng::FrameTime& time)
{
    if (isPaly && match && BoxShown())
    {
        // Once the goals are met or the stage is lost the box makes way: its window would open over the bonus
        // time and end up under the stage's last windows.
        const MatchState s = match->m_MatchState;
        if (s == MatchState::BonusTime || s == MatchState::GameClear || s == MatchState::GameFail) Close();
    }
    if (isPaly || Count >= MaxCount || !match) return;
    // A lesson on the board has the player's whole attention: the wait does not run meanwhile.
    if (match->m_ui && match->m_ui->IsTutorial()) return;
    m_Time += time.dt;
    // The wait has to be over and the board at rest in normal play; if it is not, m_Time keeps
    // growing and the box starts in the first frame that fits.
    if (m_Time > static_cast<float>(m_StartDelayTiem) && match->m_StepType == StepType::Wait &&
        match->m_MatchState == MatchState::Playing)
        PlayRewardBox();
}

void RewardBox::PlayRewardBox()
{
    m_Time = 0.0f;
    eng::TweenRunner& tweens = GetScene().Tweens();
    if (m_Sequence) tweens.Kill(m_Sequence);
    m_StartDelayTiem += m_ExtensionDelayTiem;
    Show(m_RewardBoxObj, true);
    isPaly = true;
    ++Count;

    // The prize is fixed at take-off and cleared first, so a flight without a table or a row
    // cannot keep the prize of an earlier one.
    m_HasReward = false;
    m_CurrentReward = {};
    if (std::vector<FreeBox>* rows = services ? services->FreeBoxRows() : nullptr)
        if (const FreeBox* row = DrawFreeBox(*rows, Random()))
        {
            m_CurrentReward = *row;
            m_HasReward = true;
        }

    const float y1 = (Random().Range(0.0f, 1.0f) - 0.5f) * kSpreadY;
    const float y2 = (Random().Range(0.0f, 1.0f) - 0.5f) * kSpreadY;
    const eng::Vec3 start{kStartX, y1, 0.0f};
    const eng::Vec3 end{kEndX, y2, 0.0f};
    const eng::Vec3 mid{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, 0.0f};
    // With VisibleTime 7 the box reaches the middle after 7 seconds, hovers until 14, where the
    // second move is inserted, and is out on the left at 21. The two heights lie between -100 and
    // 100, and the middle is at their mean.
    const float leg = static_cast<float>(VisibleTime);
    if (m_RewardBoxObj)
    {
        m_RewardBoxObj->SetLocalEuler({0.0f, 0.0f, 0.0f});
        m_RewardBoxObj->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    StartShine();
    if (m_ShaftObj)
    {
        m_ShaftObj->SetLocalPosition(start);
        m_Sequence =
            tweens.Play(eng::Sequence()
                            .Append(eng::LocalMoveTo(*m_ShaftObj, mid, leg).SetEase(eng::Ease::OutSine))
                            .Insert(2.0f * leg, eng::LocalMoveTo(*m_ShaftObj, end, leg).SetEase(eng::Ease::InSine))
                            .OnComplete(
                                [this]
                                {
                                    m_Sequence = {};
                                    StopShine();
                                    Show(m_RewardBoxObj, false);
                                    isPaly = false;
                                })
                            .SetTarget(m_ShaftObj->Key()));
    }
    else
        isPaly = false; // nothing to fly: the attempt's box is spent all the same

    const int stage = match ? match->m_StageIndex : 0;
    if (IAnalytics* analytics = match && match->m_services ? match->m_services->Analytics() : nullptr)
        analytics->LogEvent_AdLocation(stage, kValidateEvent);
}

void RewardBox::StartShine()
{
    eng::TweenRunner& tweens = GetScene().Tweens();
    if (Shine1)
    {
        Show(Shine1, true);
        tweens.KillTarget(Shine1->Key());
        Shine1->SetLocalEuler({0.0f, 0.0f, 0.0f});
        tweens.Play(eng::LocalRotateTo(*Shine1, {0.0f, 0.0f, -360.0f}, 6.0f)
                        .SetLoops(-1, eng::LoopType::Incremental)
                        .SetTarget(Shine1->Key()));
    }
    if (Shine2)
    {
        Show(Shine2, true);
        tweens.KillTarget(Shine2->Key());
        Shine2->SetLocalScale({0.7f, 0.7f, 1.0f});
        tweens.Play(eng::ScaleTo(*Shine2, 1.15f, 0.6f)
                        .SetEase(eng::Ease::InOutSine)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetTarget(Shine2->Key()));
    }
    if (m_RewardBoxObj)
    {
        // Every so often the box jiggles, as if something inside wants out.
        eng::Object& box = *m_RewardBoxObj;
        tweens.KillTarget(box.Key());
        // A round lasts 1.2 + 0.08 + 4 x 0.08 + 0.08 = 1.68 seconds; the four yoyo swings are an
        // even number and end back at -9 degrees, from where the last step sets the box upright.
        tweens.Play(eng::Sequence()
                        .AppendInterval(1.2f)
                        .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, -9.0f}, 0.08f))
                        .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, 9.0f}, 0.08f).SetLoops(4, eng::LoopType::Yoyo))
                        .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, 0.0f}, 0.08f))
                        .SetLoops(-1)
                        .SetTarget(box.Key()));
    }
}

void RewardBox::StopShine()
{
    eng::TweenRunner& tweens = GetScene().Tweens();
    for (eng::Object* o : {Shine1, Shine2, m_RewardBoxObj})
        if (o) tweens.KillTarget(o->Key());
    Show(Shine1, false);
    Show(Shine2, false);
}

void RewardBox::OnRewardBoxClick()
{
    // isPaly stays true after a tap until the hidden flight completes, so the visibility test is
    // what turns a second tap away.
    if (!isPaly || !BoxShown()) return;
    StopShine();
    Show(m_RewardBoxObj, false);
    m_Time = 0.0f; // the flight runs on out of sight and ends the flight
    // Range leaves out its upper end, hence the + 1: the coins run from 1 to REWARD_BOX_COIN
    // inclusive.
    const int coins = Random().Range(1, PlayerAssetManager::REWARD_BOX_COIN + 1);
    const FreeBoxPrize prize = m_HasReward ? FreeBoxPrizeOf(m_CurrentReward) : FreeBoxPrize{};
    if (services)
        services->OpenRewardBox(coins, prize);
    else
        eng::LogInfo("ui", "reward box tapped with no window to open: nothing was given");
}

void RewardBox::Close()
{
    isPaly = false;
    StopShine();
    Show(m_RewardBoxObj, false);
    m_Time = 0.0f;
}

// Unlike Close this also kills the sequence, so its completion cannot fire later; Count stays as
// it is, so a spent box does not come back.
void RewardBox::ResetTime()
{
    if (m_Sequence) GetScene().Tweens().Kill(m_Sequence);
    m_Sequence = {};
    m_Time = 0.0f;
    isPaly = false;
    StopShine();
    Show(m_RewardBoxObj, false);
}

} // namespace m3
