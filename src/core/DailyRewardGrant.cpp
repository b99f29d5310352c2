/*
 * Draws one table row for a due gift, checks it by type, pays it through the wallet and returns
 * what was drawn and whether it was paid.
 */
#include "core/DailyRewardGrant.h"

#include <string>

#include "core/PlayerAssetManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace m3
{

DailyRewardGrant GrantDailyReward(bool due, const std::vector<DailyReward>& rows, eng::IRandom& random,
                                  PlayerAssetManager& wallet)
{
    DailyRewardGrant grant;
    // Leaves before the draw, so the random source does not advance and type stays -1.
    if (!due) return grant;
    if (rows.empty())
    {
        eng::LogWarn("table", "daily reward: the table has no rows, nothing to give");
        return grant;
    }
    // Needs the empty check above: without rows there is no valid index.
    const DailyReward& row = rows[static_cast<std::size_t>(random.Range(0, static_cast<int>(rows.size())))];
    // Filled in before the checks, so a refused row still reports its type and reward; only
    // granted tells whether it paid.
    grant.type = row.type;
    grant.reward = row.reward;
    const std::string where = "daily reward row " + std::to_string(row.index);
    if (row.type == 1)
    {
        // The upper bound is exclusive: a reward equal to ITEM_IDX_MAX is refused.
        if (row.reward < PlayerAssetManager::ITEM_IDX_MIN || row.reward >= PlayerAssetManager::ITEM_IDX_MAX)
        {
            eng::LogWarn("table", where + ": booster " + std::to_string(row.reward) + " does not exist, no prize");
            return grant;
        }
        // Here the wallet's answer decides granted; the coin branch sets it unconditionally.
        grant.granted = wallet.AddItem(row.reward, 1);
    }
    else if (row.type == 0)
    {
        if (row.reward <= 0)
        {
            eng::LogWarn("table", where + ": " + std::to_string(row.reward) + " coins, no prize");
            return grant;
        }
        wallet.AddCoin(row.reward, true);
        grant.granted = true;
    }
    else
        eng::LogWarn("table", where + ": unknown type " + std::to_string(row.type) + ", no prize");
    return grant;
}

} // namespace m3
