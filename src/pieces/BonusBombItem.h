#pragma once
#include "pieces/BonusItem.h"

namespace m3
{

// A bonus-time bomb piece: it hits its four neighbours.
class BonusBombItem final : public eng::ComponentT<BonusBombItem, BonusItem>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::BonusBomb; }

    void Brust(ItemCallback Complete) override; // completes when the ability does
};

} // namespace m3
