/*
 * Sums each weight row twice, over all columns and over plain pieces; run it again after List_Prob
 * changes.
 */
#include "stage/MysteryData.h"

namespace m3
{

void MysteryData::InitTotal()
{
    // Starts from zero, so repeated calls agree.
    total.assign(List_Prob.size(), 0);
    totalonlyItem.assign(List_Prob.size(), 0);
    for (std::size_t row = 0; row < List_Prob.size(); ++row)
    {
        for (std::size_t column = 0; column < kColumns; ++column)
        {
            const int weight = List_Prob[row][column];
            total[row] += weight;
            if (IsItemOnlyColumn(column)) totalonlyItem[row] += weight;
        }
    }
}

} // namespace m3
