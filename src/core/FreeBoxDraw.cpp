/*
 * Turns the reward box's rows into a prize in two separate steps: a draw weighted by rate1 picks a
 * row, then a conversion reads that row as coins, a booster index or nothing. The pointer from the
 * draw leads into the caller's vector, so it must be used before the vector is resized.
 */
#include "core/FreeBoxDraw.h"

#include <cctype>
#include <string>

#include "core/PlayerAssetManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace m3
{

const FreeBox* DrawFreeBox(std::vector<FreeBox>& rows, eng::IRandom& random)
{
    if (rows.empty()) return nullptr;
    int total = 0;
    for (FreeBox& row : rows)
    {
        total += row.rate1 > 0 ? row.rate1 : 0;
        row.accumulateRate1 = total;
    }
    const int r = random.Range(0, total);
    // With rates 50, 0 and 30 the sums are 50, 50 and 80: a draw of 50 passes the first two rows
    // and takes the third, so a row of rate 0 adds no chance of its own.
    for (const FreeBox& row : rows)
        if (r < row.accumulateRate1) return &row;
    return &rows.back();
}

FreeBoxPrize FreeBoxPrizeOf(const FreeBox& row)
{
    const std::string where = "free box row " + std::to_string(row.index);
    if (row.type == 0) return {FreeBoxPrize::kPrizeCoins, row.reward};
    if (row.type != 1)
    {
        eng::LogWarn("table", where + ": unknown type " + std::to_string(row.type) + ", no prize");
        return {};
    }
    std::string digits;
    for (const char c : row.kind)
        if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
    // More than a few digits cannot be a booster number, and would not fit an int either.
    const int number = digits.empty() || digits.size() > 2 ? 0 : std::stoi(digits);
    if (number < 1 || number > PlayerAssetManager::ITEM_IDX_MAX)
    {
        eng::LogWarn("table", where + ": \"" + row.kind + "\" names no booster 1-3, no prize");
        return {};
    }
    return {number - 1, row.reward};
}

} // namespace m3
