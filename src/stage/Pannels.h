#pragma once
#include <vector>

#include "stage/PanelData.h"

namespace m3
{

// The layers of one cell, in the order in which they are created on it.
struct Pannels
{
    std::vector<PanelData> listinfo;

    friend bool operator==(const Pannels&, const Pannels&) = default;
};

} // namespace m3
