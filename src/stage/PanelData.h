#pragma once
#include <optional>
#include <string>

#include "stage/PanelType.h"

namespace m3
{

// One layer of a cell as the stage file gives it.
struct PanelData
{
    PanelType paneltype = PanelType{0}; // kind of layer; 0 has no name and is never written by the editor
    int defence = 0;                    // kind-specific strength; on a Stele its shape
    int value = 0;                      // kind-specific number; warp pair id; a Stele's origin cell index
    std::optional<std::string> addData; // kind-specific text (a belt's record as JSON); none when absent

    friend bool operator==(const PanelData&, const PanelData&) = default;
};

} // namespace m3
