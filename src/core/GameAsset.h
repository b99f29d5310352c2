#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

// The wallet as saved. Read and change it through PlayerAssetManager, which keeps its limits.
struct GameAsset
{
    static constexpr int kBoosterCount = 3;       // hammer, bomb, lightning
    static constexpr int kReservesGoldMax = 3000; // cap of the piggy bank

    int MyGold = 0;                                                  // coins
    int MyStar = 0;                                                  // stars available for exchange
    int MyReservesGold = 0;                                          // piggy-bank coins, at most kReservesGoldMax
    int ExchangesStar = 0;                                           // star exchanges done so far
    std::vector<int> MyItemCnt{2, 2, 2};                             // booster counts by booster index
    std::array<bool, kBoosterCount> CashItemCover{true, true, true}; // slot still locked until its tutorial
    int FreeRewardnowindex = 0;                                      // kept in the record; nothing reads it

    // Sets entry idx of CashItemCover; an index outside the array changes nothing.
    void SetItemCover(int idx, bool isCover);

    void ToJson(nlohmann::ordered_json& out) const;
    // Besides the type checks, repairs what no wallet operation could have produced (negative amounts, a reserve
    // above its cap, fewer than three booster counts), with a warning, instead of rejecting the whole save.
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    friend bool operator==(const GameAsset&, const GameAsset&) = default;
};

} // namespace m3
