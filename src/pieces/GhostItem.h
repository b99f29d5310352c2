#pragma once
#include "pieces/Item.h"

namespace m3 {

// A ghost that combines with any piece.
class GhostItem final : public eng::ComponentT<GhostItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Ghost; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
