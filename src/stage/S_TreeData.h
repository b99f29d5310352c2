#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "stage/S_TreeItemType.h"
#include "stage/S_TreeSettingType.h"

namespace m3
{

// Weights of the pieces a tree obstacle drops: one row per S_TreeSettingType, one column per S_TreeItemType.
struct S_TreeData
{
    static constexpr std::size_t kRows = 5;
    static constexpr std::size_t kColumns = static_cast<std::size_t>(S_TreeItemType::Last);
    static_assert(kRows == kS_TreeSettingTypeNames.size());
    using Row = std::array<int, kColumns>;

    std::vector<Row> List_Prob = std::vector<Row>(kRows, Row{}); // stored: the only key of the file
    std::vector<int> total;                                      // not stored: per row the sum of its weights

    // Fills total, one entry per row of List_Prob.
    void InitTotal();

    friend bool operator==(const S_TreeData&, const S_TreeData&) = default;
};

} // namespace m3
