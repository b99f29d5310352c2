#pragma once
#include "pieces/Item.h"

namespace m3
{

// A colourless obstacle piece collected for goals.
class DonutItem final : public eng::ComponentT<DonutItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Donut; }
    void Brust(ItemCallback Complete) override; // always with its effect and sound
    void MissionApply() override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
