#pragma once
#include "pieces/Item.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// The bomb that clears the cells around it.
class BombItem final : public eng::ComponentT<BombItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Bomb; }

    eng::ParticleEmitter* Light = nullptr; // borrowed: the glow on the child "Light"; may be null

    void OnCreated() override;
    void Brust(ItemCallback Complete) override; // completes when the blast goes off
    [[nodiscard]] bool CheckCombine(ItemType type) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    void MissionApply() override;
    void SetColor(ColorType color) override; // also tints the glow
};

} // namespace m3
