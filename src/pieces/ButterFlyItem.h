#pragma once
#include "pieces/Item.h"

namespace m3
{

// The butterfly made by a 2 × 2 square. Its burst sends it off on its own and completes at once.
class ButterFlyItem final : public eng::ComponentT<ButterFlyItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Butterfly; }
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override; // only with another butterfly
    void CombineBrust(ItemType type, ItemCallback Complete) override;
};

} // namespace m3
