#include "ui/screens/StageItemManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiText.h"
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
        // The first visit after a clear (a new player's first stage) glides and replays the stars like any other.
        if (!endAction) co_return;
    }
    else if (notShown && !endAction)
        ListPostionSetting(target);
    if (target <= 0) co_return;
    if (endAction)
    {
        // Back from a clear: glide from where the player left the map until the stage just played and the next
        // one stand in the middle.
        GlideTo(CentringOffset(target, std::min(target + 1, LastStage)));
        co_await eng::WaitWhile{[this] { return m_gridView->IsGliding(); }};
    }
    co_await eng::WaitUntil{[this, target] { return FindStageToStageIndex(target) != nullptr; }};
    UpdateListAction();
}

int StageItemManager::CurrentStage() const { return std::clamp(CompleteStage + 1, 1, std::max(1, LastStage)); }

float StageItemManager::CentringOffset(int a, int b) const
{
    if (!m_gridView) return 0.0f;
    const float middle = (m_gridView->ItemCentreY(a - 1) + m_gridView->ItemCentreY(b - 1)) * 0.5f;
    return std::clamp(middle - m_gridView->ViewportHeight() * 0.5f, 0.0f, m_gridView->MaxScroll());
}

void StageItemManager::CentreOn(int a, int b, float seconds)
{
    if (!m_gridView || !m_gridView->IsInitialized()) return;
    m_gridView->ScrollTo(CentringOffset(a, b), seconds);
}

bool StageItemManager::IsStageInView(int stage) const
{
    if (!m_gridView || stage < 1 || stage > LastStage) return false;
    const float y = m_gridView->ItemCentreY(stage - 1) - m_gridView->ScrollOffset();
    return y >= 0.0f && y <= m_gridView->ViewportHeight();
}

void StageItemManager::JumpToCurrent()
{
    if (!m_gridView || !m_gridView->IsInitialized()) return;
    if (sound) sound("button_click");
    const int current = CurrentStage();
    GlideTo(CentringOffset(current, current));
}

void StageItemManager::GlideTo(float offset)
{
    // A long way off, the glide starts a screen short of its end: quick, and still seen to travel.
    const float reach = m_gridView->ViewportHeight();
    if (std::fabs(m_gridView->ScrollOffset() - offset) > 2.0f * reach)
        m_gridView->SetScrollOffset(offset + (m_gridView->ScrollOffset() < offset ? -reach : reach));
    m_gridView->ScrollTo(offset, kGlideSeconds);
}

void StageItemManager::LateUpdate(const eng::FrameTime&) { ShowJumpButton(); }

void StageItemManager::ShowJumpButton()
{
    eng::Object* button = jumpButton ? GetScene().Get(jumpButton) : nullptr;
    if (!button || !m_gridView) return;
    const int current = CurrentStage();
    const bool gliding = m_gridView->IsGliding();
    // A map standing still asks nothing more of the button.
    const float offset = m_gridView->ScrollOffset(), view = m_gridView->ViewportHeight();
    if (offset == m_jumpOffset && view == m_jumpView && current == m_jumpCurrent && gliding == m_jumpGliding &&
        m_gridView->IsInitialized() == m_jumpReady)
        return;
    m_jumpCurrent = current;
    m_jumpOffset = offset;
    m_jumpView = view;
    m_jumpGliding = gliding;
    m_jumpReady = m_gridView->IsInitialized();
    const bool show = m_jumpReady && !gliding && !IsStageInView(current);
    if (button->ActiveSelf() != show) button->SetActive(show);
    if (!show)
    {
        m_jumpShownFor = -1; // the label is written again when it shows
        return;
    }
    // The arrow points the way to the stage: down the map when it lies below the view, up when above.
    const bool below = m_gridView->ItemCentreY(current - 1) > m_gridView->ScrollOffset();
    if (eng::Object* arrow = button->FindChild("Arrow"))
    {
        const float z = below ? 0.0f : 180.0f;
        if (arrow->LocalEuler().z != z) arrow->SetLocalEuler({0.0f, 0.0f, z});
    }
    if (m_jumpShownFor != current)
    {
        m_jumpShownFor = current;
        if (eng::Object* label = button->FindChild("Label"))
            if (auto* text = label->Get<eng::UiText>()) text->SetText(std::to_string(current));
    }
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
