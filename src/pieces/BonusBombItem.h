#pragma once
#include "pieces/Item.h"

namespace m3 {

// A bonus-time bomb piece.
class BonusBombItem final : public eng::ComponentT<BonusBombItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::BonusBomb; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
