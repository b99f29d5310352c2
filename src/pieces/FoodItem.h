#pragma once
#include "pieces/Item.h"
#include "pieces/ItemKind.h"

namespace m3
{

// A food piece carried to the food exits.
class FoodItem final : public eng::ComponentT<FoodItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return IsFoodType(type); }
    void Brust(ItemCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
