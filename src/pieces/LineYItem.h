#pragma once
#include "pieces/Item.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// The line piece that clears its column.
class LineYItem final : public eng::ComponentT<LineYItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Line_Y; }

    eng::ParticleEmitter* Light = nullptr; // borrowed: the glow on the child "Light"; may be null

    void OnCreated() override;
    void Brust(ItemCallback Complete) override; // starts the shot and completes at once
    [[nodiscard]] bool CheckCombine(ItemType type) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    void MissionApply() override;
    void SetColor(ColorType color) override; // also tints the glow and picks its colour frame
    Item* CreateShadow() override;           // the shadow shows no glow
};

} // namespace m3
