#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace m3
{

// A colourless obstacle piece collected for goals.
class SpiralItem final : public eng::ComponentT<SpiralItem, LiveCounted<Item, LiveKindOf(ItemType::Spiral)>>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Spiral; }
    void Brust(ItemCallback Complete) override; // always with its effect and sound
    void MissionApply() override;
};

} // namespace m3
