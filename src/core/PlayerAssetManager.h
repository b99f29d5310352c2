#pragma once
#include <string>
#include <vector>

namespace m3
{

class IWalletDisplays;
class SecurityPlayerPrefs;
struct GameData;

// The one place where coins, stars, star exchanges, piggy-bank coins and booster counts are read and changed. It
// holds no wallet data itself: it acts on the save root's gameAsset, saves it and refreshes the displays.
// No amount ever goes below 0: a spend larger than the stock, or a negative amount, is refused and changes nothing.
class PlayerAssetManager
{
public:
    static constexpr int ITEM_IDX_MIN = 0;
    static constexpr int ITEM_IDX_MAX = 3;    // booster indexes are below this
    static constexpr int RESERVES_COIN = 100; // piggy-bank coins per newly earned star
    static constexpr int RESERVES_COIN_MAX = 3000;
    static constexpr int SHOP_AD_COIN = 200;
    static constexpr int HOT_TIME_COIN = 500;
    static constexpr int RESULT_StAR_COIN1 = 5;
    static constexpr int RESULT_StAR_COIN2 = 10;
    static constexpr int RESULT_StAR_COIN3 = 15;
    static constexpr int RESULT_AD_COIN = 150;
    static constexpr int REWARD_BOX_COIN = 5; // upper bound of the reward box's coin draw

    // Both borrowed; they must outlive the manager. displays may be null (headless, or before the UI exists).
    PlayerAssetManager(GameData& data, SecurityPlayerPrefs& prefs, IWalletDisplays* displays = nullptr);
    void SetDisplays(IWalletDisplays* displays) { m_displays = displays; } // borrowed, may be null

    [[nodiscard]] int GetCoin() const;
    [[nodiscard]] std::string GetCoinSting() const; // "N0": 12,345
    void AddCoin(int amount, bool isSave);          // capped at the largest int
    [[nodiscard]] bool SubCoin(int amount, bool isSave);
    [[nodiscard]] bool IsCoin(int amount) const;

    [[nodiscard]] int GetStar() const;
    [[nodiscard]] std::string GetStarSting() const;
    void AddStar(int amount, bool isSave);
    [[nodiscard]] bool SubStar(int amount, bool uiUpdate, bool isSave);
    [[nodiscard]] bool IsStar(int amount) const;

    [[nodiscard]] int GetExchangesStar() const;
    void AddExchangesStar(int amount, bool uiUpdate); // always saved
    [[nodiscard]] int GetMaxExchangesStar() const;    // stars the next exchange needs
    [[nodiscard]] bool IsExchangesStar() const;

    [[nodiscard]] int GetReservesCoin() const;
    [[nodiscard]] std::string GetReservesCoinSting() const;
    [[nodiscard]] bool IsMaxReservesCoin() const;
    void AddReservesCoin(int amount, bool isSave); // at most RESERVES_COIN_MAX
    [[nodiscard]] bool SubReservesCoin(int amount, bool isSave);
    [[nodiscard]] bool UpdateReservesCoin(int value, bool isSave); // value in [0, cap]; above the cap is capped

    [[nodiscard]] const std::vector<int>& GetItemCountList() const;
    [[nodiscard]] int GetItemCount(int idx) const;              // -1 for an index outside [0, 3)
    [[nodiscard]] bool GetItemCount(int idx, int& count) const; // false and 0 outside
    // Booster changes are always saved and refresh the stage display's slot.
    [[nodiscard]] bool AddItem(int idx, int n);
    [[nodiscard]] bool SubItem(int idx, int n); // false also when n exceeds the count
    [[nodiscard]] bool UpdateItem(int idx, int n);
    [[nodiscard]] bool IsItem(int idx, int n) const;
    // Locks or unlocks booster slot idx (a tutorial unlocks it for good); saved. Outside [0, 3) nothing changes.
    void SetItemCover(int idx, bool isCover);

private:
    [[nodiscard]] bool IsItemIndex(int idx) const;
    void Save();
    void Refresh();
    void RefreshItem(int idx);

    GameData& m_data;
    SecurityPlayerPrefs& m_prefs;
    IWalletDisplays* m_displays = nullptr;
};

} // namespace m3
