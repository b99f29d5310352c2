#pragma once
#include "pieces/Item.h"

namespace m3 {

// The cross line piece that clears its row and column.
class LineCItem final : public eng::ComponentT<LineCItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_C; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
