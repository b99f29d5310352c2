#pragma once
#include "pieces/Item.h"

namespace m3 {

// The line piece that clears its row.
class LineXItem final : public eng::ComponentT<LineXItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_X; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
