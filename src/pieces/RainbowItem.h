#pragma once
#include "pieces/Item.h"

namespace m3
{

// The colourless rainbow that clears a colour.
class RainbowItem final : public eng::ComponentT<RainbowItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Rainbow; }
    static constexpr float kAuraRestSpeed = 100.0f; // degrees per second
    static constexpr float kAuraActionSpeed = 1800.0f;

    eng::Object* m_AuraEffect = nullptr; // borrowed: the child "aura"; may be null
    float m_AuraEffectSpeed = kAuraRestSpeed;
    eng::SpriteRenderer* m_spriteAni1 = nullptr; // borrowed: on the child "ani1"; may be null
    eng::SpriteRenderer* m_spriteAni2 = nullptr; // borrowed: on the child "ani2"; may be null
    eng::Object* m_Effect = nullptr;             // borrowed: the child "effect", shown in action; may be null

    void OnCreated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    // Holds the cell against falling pieces until the ability completes.
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override;
    void CombineBrust(ItemType type, ItemCallback Complete) override;
    void MissionApply() override;
    void PlayEffect() override; // the aura spins fast and the extra effect shows
    void StopEffect();
    Item* CreateShadow() override;                    // without the animated layers
    void Update(const eng::FrameTime& time) override; // spins the aura
};

} // namespace m3
