#pragma once
#include "pieces/Item.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

class AbilityManager;

// What the three line pieces (row, column, cross) share: the glow, the combinations, the goal report and the
// shadow without glow. Each kind only says which shot its burst starts.
class LineItem : public Item
{
public:
    eng::ParticleEmitter* Light = nullptr; // borrowed: the glow on the child "Light"; may be null

    void OnCreated() override;
    void Brust(ItemCallback Complete) override; // starts the shot and completes at once
    [[nodiscard]] bool CheckCombine(ItemType type) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    void MissionApply() override;
    void SetColor(ColorType color) override; // also tints the glow and picks its colour frame
    Item* CreateShadow() override;           // the shadow shows no glow

protected:
    virtual void Shoot(AbilityManager& abilities) = 0;
};

} // namespace m3
