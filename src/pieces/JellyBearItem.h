#pragma once
#include "board/LiveCounted.h"
#include "engine/routine/Routine.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace eng
{
class ParticleEmitter;
class SkeletonRenderer;
} // namespace eng

namespace m3
{

// A jelly bear: a collectable the bear steps move up the board and a Bear goal counts when it bursts. Its body is
// a skeleton that now and then waves, wobbles or tilts its head; a template without one draws plain sprites.
class JellyBearItem final : public eng::ComponentT<JellyBearItem, LiveCounted<Item, LiveKindOf(ItemType::JellyBear)>>
{
public:
    bool IsIdle = false;
    eng::SkeletonRenderer* m_animation = nullptr; // the body; may be null
    eng::ParticleEmitter* AnimEffect = nullptr;   // played with each idle animation; may be null
    eng::ParticleEmitter* Effect = nullptr;       // played by PlayEffect; may be null

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::JellyBear; }
    void OnCreated() override;
    void Brust(ItemCallback Complete) override;
    void MissionApply() override; // once: the Bear goal
    void PlayIdle();
    void PlayJump();
    void PlayEffect() override; // restarts Effect
    void SetSprite(int index) override;
    void ResetSprite() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    eng::Routine Idle();
};

} // namespace m3
