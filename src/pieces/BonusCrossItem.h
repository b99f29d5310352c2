#pragma once
#include "pieces/BonusItem.h"

namespace m3
{

// A bonus-time cross piece: it hits its four diagonal neighbours.
class BonusCrossItem final : public eng::ComponentT<BonusCrossItem, BonusItem>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::BonusCross; }

    void Brust(ItemCallback Complete) override; // completes when the ability does
};

} // namespace m3
