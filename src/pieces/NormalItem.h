#pragma once
#include "pieces/Item.h"

namespace m3
{

// The plain coloured piece: it scores with the combo, counts for its colour's goal and combines with nothing.
class NormalItem final : public eng::ComponentT<NormalItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Normal; }
    [[nodiscard]] int GetDestoryScore(bool combo) override;
    void Brust(ItemCallback Complete) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    void MissionApply() override;
};

} // namespace m3
