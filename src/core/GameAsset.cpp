/*
 * Saves and restores the player's coins, stars, booster counts and cover flags as JSON. Reading
 * has two stages: a value that cannot be read fails the load, while one that reads but is out of
 * range is repaired with a log warning. Both methods must use the same keys.
 */
#include "core/GameAsset.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"
#include "engine/core/Log.h"

namespace m3
{

namespace
{

constexpr std::string_view kTag = "save";

// Raises a negative saved value to 0 in place and logs its name; other values pass untouched.
void NotBelowZero(int& value, std::string_view name)
{
    if (value >= 0) return;
    eng::LogWarn(kTag, std::string("saved ") + std::string(name) + " was negative; set to 0");
    value = 0;
}

} // namespace

void GameAsset::SetItemCover(int idx, bool isCover)
{
    // An index outside the array is ignored; the sign is checked first because the cast would turn
    // -1 into a huge number.
    if (idx >= 0 && idx < static_cast<int>(CashItemCover.size()))
        CashItemCover[static_cast<std::size_t>(idx)] = isCover;
}

void GameAsset::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["MyGold"] = MyGold;
    out["MyStar"] = MyStar;
    out["MyReservesGold"] = MyReservesGold;
    out["ExchangesStar"] = ExchangesStar;
    out["MyItemCnt"] = MyItemCnt;
    out["CashItemCover"] = CashItemCover;
    out["FreeRewardnowindex"] = FreeRewardnowindex;
}

bool GameAsset::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    // Reads straight into the members and stops at the first failure, so after a false result the
    // object may hold a mix of new and old values.
    const bool fits = SaveJson::ReadInt(in, "MyGold", MyGold, error) &&
                      SaveJson::ReadInt(in, "MyStar", MyStar, error) &&
                      SaveJson::ReadInt(in, "MyReservesGold", MyReservesGold, error) &&
                      SaveJson::ReadInt(in, "ExchangesStar", ExchangesStar, error) &&
                      SaveJson::ReadIntList(in, "MyItemCnt", MyItemCnt, error) &&
                      SaveJson::ReadBoolArray(in, "CashItemCover", CashItemCover.data(), CashItemCover.size(), error) &&
                      SaveJson::ReadInt(in, "FreeRewardnowindex", FreeRewardnowindex, error);
    if (!fits) return false;

    // Repairs start only once every read has succeeded, so a failed load logs none of these
    // warnings.
    NotBelowZero(MyGold, "MyGold");
    NotBelowZero(MyStar, "MyStar");
    NotBelowZero(MyReservesGold, "MyReservesGold");
    NotBelowZero(ExchangesStar, "ExchangesStar");
    // Together with the check above, this keeps the reserve between 0 and kReservesGoldMax.
    if (MyReservesGold > kReservesGoldMax)
    {
        eng::LogWarn(kTag, "saved MyReservesGold was above its cap; set to the cap");
        MyReservesGold = kReservesGoldMax;
    }
    for (int& count : MyItemCnt)
        NotBelowZero(count, "booster count");
    // Only a short list is changed: the saved counts stay in front and zeros are added behind
    // them, while a longer list keeps its extra entries.
    if (MyItemCnt.size() < static_cast<std::size_t>(kBoosterCount))
    {
        eng::LogWarn(kTag, "saved MyItemCnt had fewer than three counts; the missing ones are 0");
        MyItemCnt.resize(static_cast<std::size_t>(kBoosterCount), 0);
    }
    return true;
}

} // namespace m3
