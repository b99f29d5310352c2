#pragma once
#include "pieces/Item.h"

namespace m3 {

// The plain coloured piece.
class NormalItem final : public eng::ComponentT<NormalItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Normal; }
    void Brust(ItemCallback Complete) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
};

} // namespace m3
