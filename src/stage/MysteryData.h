#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "stage/MysteryItemType.h"
#include "stage/MysterySettingType.h"

namespace m3
{

// Weights of the mystery outcomes: one row per MysterySettingType, one column per MysteryItemType.
struct MysteryData
{
    static constexpr std::size_t kRows = 10;
    static constexpr std::size_t kColumns = static_cast<std::size_t>(MysteryItemType::Last);
    static_assert(kRows == kMysterySettingTypeNames.size());
    using Row = std::array<int, kColumns>;

    std::vector<Row> List_Prob = std::vector<Row>(kRows, Row{}); // stored: the only key of the file
    std::vector<int> total;                                      // not stored: per row the sum of its weights
    std::vector<int> totalonlyItem;                              // not stored: per row the sum over plain pieces

    // Fills total and totalonlyItem, one entry per row of List_Prob.
    void InitTotal();
    // Whether a column is an outcome that is a plain piece (no layer), the ones a conveyor belt cell may get.
    [[nodiscard]] static constexpr bool IsItemOnlyColumn(std::size_t column)
    {
        return column <= 4 || (column >= 16 && column <= 18) || column == 20 || column == 21;
    }

    friend bool operator==(const MysteryData&, const MysteryData&) = default;
};

} // namespace m3
