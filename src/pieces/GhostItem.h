#pragma once
#include <vector>

#include "pieces/Item.h"

namespace eng
{
class FrameAnimator;
}

namespace m3
{

// A ghost that combines with any piece. At rest it now and then plays its animation slowly.
class GhostItem final : public eng::ComponentT<GhostItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Ghost; }
    static constexpr float kBurstFramerate = 30.0f;
    static constexpr float kIdleFramerate = 8.0f;

    bool IsIdle = false;                       // the idle routine runs
    eng::FrameAnimator* m_animation = nullptr; // borrowed: the first frame animation below; may be null
    eng::SpriteRenderer* m_shadow = nullptr;   // borrowed: on the child "shadow", shown on copies; may be null
    eng::Object* m_Effect = nullptr;           // borrowed: the child "effect" (burst effect); may be null
    std::vector<eng::Object*> m_startPos;      // borrowed: children of "startPos", launch points of its shot

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override; // true for every piece
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    Item* CreateShadow() override; // null without a shadow picture
    void PlayBrust();              // the fast animation and the burst effect
    void Stop();                   // rewound, paused, effect off

private:
    eng::Routine Idle();
    eng::RoutineId m_idle;
};

} // namespace m3
