/*
 * Changes the player's coins, stars, piggy-bank coins and booster counts in the save root's
 * gameAsset. A change runs in a fixed order: check the amount or index, write the new value, save
 * where asked, and call the displays last, so a display that reads back through the getters finds
 * the new total. A refused change returns before the write and so neither saves nor redraws. With
 * no displays set, only the redraw step drops out.
 */
#include "core/PlayerAssetManager.h"

#include <algorithm>
#include <limits>

#include "core/GameData.h"
#include "core/IWalletDisplays.h"
#include "core/NumberFormat.h"
#include "engine/core/Log.h"

namespace m3
{

namespace
{

constexpr std::string_view kTag = "wallet";

// a + b for b >= 0, held at the largest int instead of wrapping.
int AddCapped(int a, int b)
{
    // Compares with max - b because a + b itself could overflow. With a = 2147483600 and b = 100
    // the limit is 2147483547, so the result is held at 2147483647. A negative b would overflow
    // the subtraction, so callers run RefuseNegative first.
    return a > std::numeric_limits<int>::max() - b ? std::numeric_limits<int>::max() : a + b;
}

// True means refused, so callers use it as an early exit. Zero passes: adding 0 changes no amount
// but still goes through the save and refresh steps.
bool RefuseNegative(int amount, std::string_view operation)
{
    if (amount >= 0) return false;
    eng::LogWarn(kTag, std::string(operation) + " with a negative amount refused");
    return true;
}

} // namespace

PlayerAssetManager::PlayerAssetManager(GameData& data, SecurityPlayerPrefs& prefs, IWalletDisplays* displays)
    : m_data(data), m_prefs(prefs), m_displays(displays)
{
}

// The bool results of the public methods tell whether a change was accepted, not whether it
// reached the store.
void PlayerAssetManager::Save() { (void)m_data.SaveData(m_prefs); }

void PlayerAssetManager::Refresh()
{
    if (m_displays) m_displays->UpdateAssets();
}

void PlayerAssetManager::RefreshItem(int idx)
{
    if (m_displays) m_displays->CashItemUpdate(idx);
}

// --- coins ---------------------------------------------------------------------------------------------------------

int PlayerAssetManager::GetCoin() const { return m_data.gameAsset.MyGold; }
std::string PlayerAssetManager::GetCoinSting() const { return FormatN0(GetCoin()); }
bool PlayerAssetManager::IsCoin(int amount) const { return GetCoin() >= amount; }

void PlayerAssetManager::AddCoin(int amount, bool isSave)
{
    if (RefuseNegative(amount, "AddCoin")) return;
    m_data.gameAsset.MyGold = AddCapped(m_data.gameAsset.MyGold, amount);
    if (isSave) Save();
    // MyGold already holds the new total here, so the world map's display is handed the gain and
    // not the balance. This path replaces Refresh.
    if (m_displays && m_displays->IsWorldMapState())
        m_displays->GoldSetting(amount); // the bar counts the gain up from the old total
    else
        Refresh();
}

bool PlayerAssetManager::SubCoin(int amount, bool isSave)
{
    // A negative amount would pass the stock check and raise the balance when subtracted, so it is
    // refused first. Only that case is logged; too large a spend just returns false.
    if (RefuseNegative(amount, "SubCoin") || amount > m_data.gameAsset.MyGold) return false;
    m_data.gameAsset.MyGold -= amount;
    if (isSave) Save();
    Refresh();
    return true;
}

// --- stars ---------------------------------------------------------------------------------------------------------

int PlayerAssetManager::GetStar() const { return m_data.gameAsset.MyStar; }
std::string PlayerAssetManager::GetStarSting() const { return FormatN0(GetStar()); }
bool PlayerAssetManager::IsStar(int amount) const { return GetStar() >= amount; }

void PlayerAssetManager::AddStar(int amount, bool isSave)
{
    if (RefuseNegative(amount, "AddStar")) return;
    m_data.gameAsset.MyStar = AddCapped(m_data.gameAsset.MyStar, amount);
    if (isSave) Save();
    Refresh();
}

bool PlayerAssetManager::SubStar(int amount, bool uiUpdate, bool isSave)
{
    if (RefuseNegative(amount, "SubStar") || amount > m_data.gameAsset.MyStar) return false;
    m_data.gameAsset.MyStar -= amount;
    if (isSave) Save();
    // With uiUpdate false the displays keep the old count until something else refreshes them.
    if (uiUpdate) Refresh();
    return true;
}

int PlayerAssetManager::GetExchangesStar() const { return m_data.gameAsset.ExchangesStar; }

// Only counts the exchange; the stars are taken separately through SubStar. The count also sets
// the next price, so check IsExchangesStar before this call: after two exchanges the price is 15,
// and counting the third makes it 30.
void PlayerAssetManager::AddExchangesStar(int amount, bool uiUpdate)
{
    if (RefuseNegative(amount, "AddExchangesStar")) return;
    m_data.gameAsset.ExchangesStar = AddCapped(m_data.gameAsset.ExchangesStar, amount);
    Save();
    if (uiUpdate) Refresh();
}

int PlayerAssetManager::GetMaxExchangesStar() const
{
    static constexpr int kNeeded[] = {5, 7, 15, 30};
    const int done = GetExchangesStar();
    // Indexed by the exchanges already made: 0 gives 5 and 3 gives 30. From the fourth on, and for
    // a negative count, the price is 70.
    if (done >= 0 && done < static_cast<int>(std::size(kNeeded))) return kNeeded[done];
    return 70;
}

bool PlayerAssetManager::IsExchangesStar() const { return GetStar() >= GetMaxExchangesStar(); }

// --- piggy bank ----------------------------------------------------------------------------------------------------

int PlayerAssetManager::GetReservesCoin() const { return m_data.gameAsset.MyReservesGold; }
std::string PlayerAssetManager::GetReservesCoinSting() const { return FormatN0(GetReservesCoin()); }
bool PlayerAssetManager::IsMaxReservesCoin() const { return GetReservesCoin() >= RESERVES_COIN_MAX; }

void PlayerAssetManager::AddReservesCoin(int amount, bool isSave)
{
    if (RefuseNegative(amount, "AddReservesCoin")) return;
    // The sum is capped at the largest int before the piggy-bank limit applies, since a wrapped
    // negative sum would win the min. For example 2950 + 100 gives 3050, stored as 3000.
    m_data.gameAsset.MyReservesGold = std::min(AddCapped(m_data.gameAsset.MyReservesGold, amount), RESERVES_COIN_MAX);
    if (isSave) Save();
    Refresh();
}

bool PlayerAssetManager::SubReservesCoin(int amount, bool isSave)
{
    if (RefuseNegative(amount, "SubReservesCoin") || amount > m_data.gameAsset.MyReservesGold) return false;
    m_data.gameAsset.MyReservesGold -= amount;
    if (isSave) Save();
    Refresh();
    return true;
}

// Sets the amount outright instead of adding to it. A value above the limit is still accepted and
// returns true: 5000 is stored as 3000.
bool PlayerAssetManager::UpdateReservesCoin(int value, bool isSave)
{
    if (RefuseNegative(value, "UpdateReservesCoin")) return false;
    m_data.gameAsset.MyReservesGold = std::min(value, RESERVES_COIN_MAX);
    if (isSave) Save();
    Refresh();
    if (m_displays) m_displays->UpdateReservesCoin();
    return true;
}

// --- boosters ------------------------------------------------------------------------------------------------------

bool PlayerAssetManager::IsItemIndex(int idx) const
{
    // The saved list is repaired to three counts on load, but a record built in code may hold fewer.
    return idx >= ITEM_IDX_MIN && idx < ITEM_IDX_MAX && idx < static_cast<int>(m_data.gameAsset.MyItemCnt.size());
}

// A reference to the live list, not a snapshot: later booster changes show through it.
const std::vector<int>& PlayerAssetManager::GetItemCountList() const { return m_data.gameAsset.MyItemCnt; }

int PlayerAssetManager::GetItemCount(int idx) const
{
    return IsItemIndex(idx) ? m_data.gameAsset.MyItemCnt[static_cast<std::size_t>(idx)] : -1;
}

bool PlayerAssetManager::GetItemCount(int idx, int& count) const
{
    // Set before the index check so that a refused index leaves 0 and not the caller's old value.
    count = 0;
    if (!IsItemIndex(idx)) return false;
    count = m_data.gameAsset.MyItemCnt[static_cast<std::size_t>(idx)];
    return true;
}

bool PlayerAssetManager::AddItem(int idx, int n)
{
    if (!IsItemIndex(idx) || RefuseNegative(n, "AddItem")) return false;
    int& count = m_data.gameAsset.MyItemCnt[static_cast<std::size_t>(idx)];
    count = AddCapped(count, n);
    Save();
    RefreshItem(idx);
    return true;
}

bool PlayerAssetManager::SubItem(int idx, int n)
{
    if (!IsItemIndex(idx) || RefuseNegative(n, "SubItem")) return false;
    int& count = m_data.gameAsset.MyItemCnt[static_cast<std::size_t>(idx)];
    // Checked before the subtraction, so a refusal leaves the count as it was and skips the save.
    if (n > count) return false;
    count -= n;
    Save();
    RefreshItem(idx);
    return true;
}

// Unlike the count changes, this calls no display after saving.
void PlayerAssetManager::SetItemCover(int idx, bool isCover)
{
    if (!IsItemIndex(idx)) return;
    m_data.gameAsset.SetItemCover(idx, isCover);
    Save();
}

bool PlayerAssetManager::UpdateItem(int idx, int n)
{
    if (!IsItemIndex(idx) || RefuseNegative(n, "UpdateItem")) return false;
    m_data.gameAsset.MyItemCnt[static_cast<std::size_t>(idx)] = n;
    Save();
    RefreshItem(idx);
    return true;
}

// The index check is needed besides the count: GetItemCount gives -1 for a bad index, which would
// satisfy n = -1.
bool PlayerAssetManager::IsItem(int idx, int n) const { return IsItemIndex(idx) && GetItemCount(idx) >= n; }

} // namespace m3
