#pragma once
#include "pieces/LineItem.h"

namespace m3
{

// The line piece that clears its column.
class LineYItem final : public eng::ComponentT<LineYItem, LineItem>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_Y; }

protected:
    void Shoot(AbilityManager& abilities) override;
};

} // namespace m3
