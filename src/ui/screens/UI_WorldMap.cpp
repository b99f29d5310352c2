#include "ui/screens/UI_WorldMap.h"

#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/TimeManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "ui/screens/StageItemManager.h"

namespace m3
{

UI_WorldMap* UI_WorldMap::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<UI_WorldMap>() : nullptr;
}

void UI_WorldMap::ShowScreen(bool on)
{
    if (eng::Object* o = GetScene().Get(screen)) o->SetActive(on);
}

void UI_WorldMap::OnActivated() { ShowScreen(true); }
void UI_WorldMap::OnDeactivated() { ShowScreen(false); }

void UI_WorldMap::StartUI()
{
    if (services)
    {
        services->Banner_Top_Hide();
        services->LogScreen("WorldMap Screen", -1);
    }
    m_lastPopup = VisitPopup::None;
    const int complete = stageList ? stageList->CompleteStage : 0;
    if (isNextLevel)
    {
        // Only the visit right after the next-level button skips the pop-ups; later visits offer them again.
        isNextLevel = false;
    }
    else
    {
        // Every pop-up asks the corrected clock. On the first visit the time server may not have answered yet:
        // the map is there to play at once, and its pop-up comes when the answer does (or the wait is given up).
        if (time && !time->InitDone())
            StartRoutine(OfferOnceTimeIsKnown());
        else
            OfferVisitPopup();
        if (services) services->AdInit();
        if (bar) bar->SetBackground(complete + 1);
    }
    UpdateUI();
}

void UI_WorldMap::OfferVisitPopup()
{
    const int complete = stageList ? stageList->CompleteStage : 0;
    const bool adFree = game && game->m_GameData.IsAdFree();
    const bool rated = game && game->m_GameData.gameOption.RateRecodeChk;
    if (time && time->IsHotTime())
    {
        m_lastPopup = VisitPopup::HotTime;
        time->HotTimeReward();
    }
    else if (time && time->IsDailyReward())
    {
        m_lastPopup = VisitPopup::DailyReward;
        if (services) services->OpenPopup(MapPopup::DailyReward);
    }
    else if (!adFree && time && time->IsAdRemove())
    {
        m_lastPopup = VisitPopup::AdFree;
        if (services) services->OpenPopup(MapPopup::AdFree);
        time->SetAdRemove(true);
    }
    else if (!rated && complete < kRateStageMax && time && time->IsRateStage(complete))
    {
        m_lastPopup = VisitPopup::Rate;
        if (services) services->OpenPopup(MapPopup::Rate);
        time->SetRateStage();
    }
}

eng::Routine UI_WorldMap::OfferOnceTimeIsKnown()
{
    // Stops with the map's object: a visit left before the answer offers nothing.
    while (time && !time->InitDone())
        co_await eng::NextFrame{};
    OfferVisitPopup();
    if (bar) bar->ShopEvent(time && time->IsHotTime());
}

void UI_WorldMap::UpdateUI()
{
    if (bar)
    {
        bar->UpdateAssets();
        bar->ShopEvent(time && time->IsHotTime());
    }
    if (playBgm) playBgm("intro_bgm");
}

} // namespace m3
