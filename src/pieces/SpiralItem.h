#pragma once
#include "pieces/Item.h"

namespace m3
{

// A colourless obstacle piece collected for goals.
class SpiralItem final : public eng::ComponentT<SpiralItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Spiral; }
    void Brust(ItemCallback Complete) override; // always with its effect and sound
    void MissionApply() override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
