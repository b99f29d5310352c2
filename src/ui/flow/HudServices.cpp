/*
 * Answers the stage display's questions from the game's wallet and save data, and turns its
 * requests into windows opened through the window manager. The wallet is fetched anew in each call
 * that needs it; without one, a count reads 0 and spending fails. A window's content is set only
 * after its typed open call has returned a window.
 */
#include "ui/flow/HudServices.h"

#include <utility>

#include "core/GameManager.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/ItemBuyWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

int HudServices::GetItemCount(int item) const
{
    const std::optional<PlayerAssetManager> wallet = m_game.Wallet();
    return wallet ? wallet->GetItemCount(item) : 0;
}

// False covers both a missing wallet and a wallet that refused; the caller cannot tell the two
// apart.
bool HudServices::SubItem(int item, int n)
{
    std::optional<PlayerAssetManager> wallet = m_game.Wallet();
    return wallet && wallet->SubItem(item, n);
}

bool HudServices::IsCovered(int item) const
{
    // Reads the save data directly, so it answers without a wallet. The sign test comes before the
    // cast, which would turn -1 into a huge index; with 4 covers, items -1 and 4 both read as not
    // covered.
    const auto& covers = m_game.m_GameData.gameAsset.CashItemCover;
    return item >= 0 && static_cast<std::size_t>(item) < covers.size() && covers[static_cast<std::size_t>(item)];
}

void HudServices::SetItemCover(int item, bool covered)
{
    std::optional<PlayerAssetManager> wallet = m_game.Wallet();
    if (wallet) wallet->SetItemCover(item, covered);
}

bool HudServices::IsAdFree() const { return m_game.m_GameData.IsAdFree(); }

IAdManager* HudServices::Ads() const { return m_windows.ads; }

bool HudServices::WindowLocksTouch() const { return m_windows.TouchLocked(); }

void HudServices::OpenPauseWindow() { m_windows.Open(WindowIds::pause_window); }

void HudServices::OpenItemBuyWindow(int item)
{
    if (auto* w = m_windows.Open<ItemBuyWindow>(WindowIds::item_buy_window, true)) w->SetItem(item);
}

void HudServices::OpenNotice(int textId)
{
    if (auto* w = m_windows.Open<NoticeWindow>(WindowIds::notice_window, true))
        w->notice_setting(m_windows.LocalizeText(textId), {});
}

void HudServices::OpenTwoButton(int titleId, int bodyId, int count, const std::string& icon, std::function<void()> ok)
{
    if (auto* w = m_windows.Open<TwoButtonWindow>(WindowIds::two_button_window, true))
        w->SetUI(titleId, bodyId, count, icon, std::move(ok), {});
}

void HudServices::OpenOneButton(int titleId, int bodyId, int count, const std::string& icon, std::function<void()> ok)
{
    if (auto* w = m_windows.Open<OneButtonWindow>(WindowIds::one_button_window, true))
        w->SetUI(titleId, bodyId, count, icon, std::move(ok));
}

std::vector<FreeBox>* HudServices::FreeBoxRows()
{
    // Tables set on the game win over the global instance. The rows go out by pointer, so a
    // caller's edits change the loaded table itself.
    TableDataManager* tables = m_game.tables ? m_game.tables : TableDataManager::Instance();
    return tables ? &tables->m_FreeBoxlist : nullptr;
}

void HudServices::OpenRewardBox(int coins, const FreeBoxPrize& prize)
{
    if (!AdRewardWindow::OpenRewardBox(m_windows, coins, prize))
        eng::LogWarn("ui", "the reward box's window did not open; its gift is lost with the box");
}

} // namespace m3
