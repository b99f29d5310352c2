#pragma once
#include <optional>
#include <string_view>

#include "stage/ConveyerBeltDir.h"
#include "stage/ConveyerBeltType.h"

namespace m3
{

// The belt record of a belt cell, stored as JSON text in the cell's PanelData.addData.
struct ConveyerBeltInfo
{
    ConveyerBeltType Type = ConveyerBeltType::Start;
    ConveyerBeltDir Dir_In = ConveyerBeltDir::Left;
    ConveyerBeltDir Dir_Out = ConveyerBeltDir::Right;
    int WaropIndex = 0;

    // nullopt for text that is not such a record (unknown names included).
    [[nodiscard]] static std::optional<ConveyerBeltInfo> Parse(std::string_view text);
};

} // namespace m3
