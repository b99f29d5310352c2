#pragma once
#include "pieces/Item.h"

namespace m3 {

// The colourless rainbow that clears a colour.
class RainbowItem final : public eng::ComponentT<RainbowItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Rainbow; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
