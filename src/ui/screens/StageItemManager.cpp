#include "ui/screens/StageItemManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "engine/scene/Object.h"
#include "engine/ui/ScrollGrid.h"
#include "ui/screens/StageItem.h"

namespace m3
{

StageItemManager* StageItemManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<StageItemManager>() : nullptr;
}

void StageItemManager::Init(bool bRefresh)
{
    int current = game ? game->m_GameData.gameInfo.currentStage : 1;
    if (current <= 0)
    {
        current = 1;
        if (game) game->m_GameData.gameInfo.currentStage = 1; // kept in memory; the next save writes it
    }
    CompleteStage = current - 1;
    // The saved current stage never passes the last stage of the map, so its own record tells whether it was
    // cleared: otherwise the last stage would stay the "next to play" for good, without its stars.
    if (current == LastStage && game && game->prefs &&
        game->m_GameData.SSD_GetData(*game->prefs, current).m_bestStartCnt > 0)
        CompleteStage = LastStage;
    m_StageDatas.clear();
    m_StageDatas.reserve(static_cast<std::size_t>(std::max(0, LastStage)));
    for (int stage = 1; stage <= LastStage; ++stage)
        m_StageDatas.push_back({stage, 0, false});
    if (!m_bfirstInit)
    {
        ListPostionSetting(CompleteStage);
        if (bRefresh) ItemAllUpdata();
    }
    if (GetObject().ActiveInHierarchy()) StartRoutine(ListRoutine());
}

void StageItemManager::OnActivated() { StartRoutine(ListRoutine()); }

const StageData* StageItemManager::DataFor(int stage) const
{
    if (stage < 1 || stage > static_cast<int>(m_StageDatas.size())) return nullptr;
    return &m_StageDatas[static_cast<std::size_t>(stage - 1)];
}

eng::Routine StageItemManager::ListRoutine()
{
    co_await eng::NextFrame{};
    int target = CompleteStage;
    bool endAction = false;
    if (NowPlayStage > 0 || NowPlayEndStage > 0)
    {
        if (IsGameEndAction && NowPlayEndStage > 0)
        {
            target = NowPlayEndStage;
            endAction = true;
        }
        else
            target = NowPlayStage > 0 ? NowPlayStage : 1;
    }
    // A stage past the list (a save from a longer map) has no item to wait for.
    target = std::min(target, LastStage);
    m_target = target;
    const bool notShown = !FindStageToStageIndex(target);
    if (!m_gridView) co_return;
    if (m_bfirstInit)
    {
        m_bfirstInit = false;
        m_gridView->Init(LastStage, [this](eng::ScrollGrid& grid, int index, int row, int column)
                         { return OnGetItemByIndex(grid, index, row, column); });
        co_await eng::NextFrame{};
        ListPostionSetting(target);
        co_return;
    }
    if (endAction || notShown) ListPostionSetting(target);
    if (target <= 0) co_return;
    co_await eng::WaitUntil{[this, target] { return FindStageToStageIndex(target) != nullptr; }};
    UpdateListAction();
}

void StageItemManager::ListPostionSetting(int stage)
{
    if (stage <= 0) return;
    ItemAllRePostion(stage - 1);
    ItemAllUpdata();
}

void StageItemManager::ItemAllRePostion(int listItemidx)
{
    if (m_gridView && m_gridView->IsInitialized()) m_gridView->MoveToIndex(listItemidx, 0.0f);
}

void StageItemManager::ItemAllUpdata()
{
    if (m_gridView && m_gridView->IsInitialized()) m_gridView->RefreshAllShownItems();
}

void StageItemManager::UpdateListAction()
{
    if (!IsGameEndAction) return;
    IsGameEndAction = false;
    if (StageItem* item = FindStageToStageIndex(NowPlayEndStage)) item->StarDisplay();
    NowPlayEndStage = 0;
}

StageItem* StageItemManager::FindStageToStageIndex(int stage) const
{
    if (!m_gridView || stage <= 0) return nullptr;
    eng::Object* o = m_gridView->GetShownItem(stage - 1);
    return o ? o->Get<StageItem>() : nullptr;
}

eng::Object* StageItemManager::OnGetItemByIndex(eng::ScrollGrid& grid, int index, int, int)
{
    if (index < 0) return nullptr;
    eng::Object* o = grid.NewItem();
    if (!o) return nullptr;
    StageItem* item = o->Get<StageItem>();
    if (!item) return nullptr;
    item->manager = this;
    item->Init(DataFor(index + 1));
    return o;
}

bool StageItemManager::StartStage(int stage)
{
    if (!game || !game->IsTouch || stage < 1 || stage > CompleteStage + 1 || stage > LastStage) return false;
    if (sound) sound("play_click");
    game->SetGameState(GAMESTATE::ThreeMatch);
    game->GameStart(stage);
    return true;
}

void StageItemManager::OnStageStarted(int stage) { NowPlayStage = stage; }

void StageItemManager::OnStageCleared(int stage, int currentStage)
{
    CompleteStage = std::max(CompleteStage, currentStage - 1);
    if (stage == LastStage && currentStage == LastStage) CompleteStage = LastStage; // the map has no stage past it
    IsGameEndAction = true;
    NowPlayEndStage = stage;
}

int StageItemManager::ListTargetStage() const { return m_target; }

} // namespace m3
