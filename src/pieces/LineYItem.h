#pragma once
#include "pieces/Item.h"

namespace m3 {

// The line piece that clears its column.
class LineYItem final : public eng::ComponentT<LineYItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_Y; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
