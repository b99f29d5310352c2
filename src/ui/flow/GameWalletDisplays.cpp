/*
 * Passes each wallet refresh on to whichever display is attached at that moment, so a bar, stage
 * display or window manager that is not set simply drops the refresh.
 */
#include "ui/flow/GameWalletDisplays.h"

#include "core/GameManager.h"
#include "ui/flow/WorldMapUI.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/windows/GameResultWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

bool GameWalletDisplays::IsWorldMapState() const { return m_game.GetGameState() == GAMESTATE::WorldMap; }

void GameWalletDisplays::UpdateAssets()
{
    if (bar) bar->UpdateAssets();
}

void GameWalletDisplays::GoldSetting(int amount)
{
    if (bar) bar->GoldSetting(amount);
}

void GameWalletDisplays::UpdateAdRemoveBtn()
{
    if (bar) bar->UpdateAdRemoveBtn();
}

void GameWalletDisplays::CashItemUpdate(int idx)
{
    if (hud) hud->CashItemUpdate(idx);
}

void GameWalletDisplays::UpdateReservesCoin()
{
    // A result window that is not active is skipped before it is looked up; the second test covers
    // a lookup that yields no window.
    if (!windows || !windows->IsActive(WindowIds::game_result_window)) return;
    if (auto* result = windows->GetWindow<GameResultWindow>(WindowIds::game_result_window))
        result->UpdateReservesCoin();
}

} // namespace m3
