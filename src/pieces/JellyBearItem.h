#pragma once
#include "pieces/Item.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// A jelly bear: a collectable the bear steps move up the board and a Bear goal counts when it bursts. This bear
// is drawn with plain sprites; its jump is the bear-jump step's squash and stretch.
class JellyBearItem final : public eng::ComponentT<JellyBearItem, Item>
{
public:
    bool IsIdle = false;
    eng::ParticleEmitter* AnimEffect = nullptr; // played with each idle animation; may be null
    eng::ParticleEmitter* Effect = nullptr;     // played by PlayEffect; may be null

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::JellyBear; }
    void OnCreated() override;
    void Brust(ItemCallback Complete) override;
    void MissionApply() override; // once: the Bear goal
    void PlayIdle();
    void PlayJump();
    void PlayEffect() override; // restarts Effect
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
