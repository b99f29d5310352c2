#pragma once
#include "engine/routine/Routine.h"
#include "pieces/Item.h"

namespace eng
{
class ParticleEmitter;
class SkeletonRenderer;
} // namespace eng

namespace m3
{

// The butterfly made by a 2 × 2 square. Its burst sends it off on its own and completes at once. Its body is a
// skeleton (wings on bones, a skin per colour); a template without one draws the plain sprite.
class ButterFlyItem final : public eng::ComponentT<ButterFlyItem, Item>
{
public:
    eng::SkeletonRenderer* m_animation = nullptr; // the body; may be null
    eng::SkeletonRenderer* m_shadow = nullptr;    // the shadow body, shown while flying; may be null
    eng::ParticleEmitter* Light = nullptr;        // glow in the piece colour; may be null
    eng::ParticleEmitter* Effect = nullptr;       // trail while flying; may be null
    float ImageAngle = -90.0f;                    // the picture faces up: added so it faces its motion
    bool IsIdle = false;
    bool IsFly = false;

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Butterfly; }
    void OnCreated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void SetColor(ColorType color) override;
    void SetSprite(int index) override;
    void ResetSprite() override;
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override; // only with another butterfly
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    Item* CreateShadow() override; // none without a shadow body
    void OnActivated() override;
    void OnDeactivated() override;

    void AnimationIdle();
    void Animation_Fly();
    void Animation_Stop();
    void SetLineSprite(ItemType kind); // the carried line's mark on the body

private:
    eng::Routine Idle();
    eng::RoutineId m_idle;
};

} // namespace m3
