#pragma once
#include "pieces/LineItem.h"

namespace m3
{

// The cross line piece that clears both diagonals through its cell.
class LineCItem final : public eng::ComponentT<LineCItem, LineItem>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_C; }

protected:
    void Shoot(AbilityManager& abilities) override;
};

} // namespace m3
