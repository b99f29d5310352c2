/*
 * Derives the per-row weight sums from scratch, so a repeated call never double-counts.
 */
#include "stage/S_TreeData.h"

namespace m3
{

void S_TreeData::InitTotal()
{
    total.assign(List_Prob.size(), 0);
    for (std::size_t row = 0; row < List_Prob.size(); ++row)
        for (const int weight : List_Prob[row])
            total[row] += weight;
}

} // namespace m3
