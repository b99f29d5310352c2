#pragma once
#include "pieces/LineItem.h"

namespace m3
{

// The line piece that clears its row.
class LineXItem final : public eng::ComponentT<LineXItem, LineItem>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_X; }

protected:
    void Shoot(AbilityManager& abilities) override;
};

} // namespace m3
