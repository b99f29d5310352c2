#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace m3
{

// A colourless obstacle piece collected for goals.
class DonutItem final : public eng::ComponentT<DonutItem, LiveCounted<Item, LiveKindOf(ItemType::Donut)>>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Donut; }
    void Brust(ItemCallback Complete) override; // always with its effect and sound
    void MissionApply() override;
};

} // namespace m3
