#pragma once
#include "pieces/Item.h"

namespace m3 {

// The bomb that clears the cells around it.
class BombItem final : public eng::ComponentT<BombItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Bomb; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
