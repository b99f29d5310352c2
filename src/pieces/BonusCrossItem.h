#pragma once
#include "pieces/Item.h"

namespace m3 {

// A bonus-time cross piece.
class BonusCrossItem final : public eng::ComponentT<BonusCrossItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::BonusCross; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
