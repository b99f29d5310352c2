#pragma once
#include <string>

#include "board/LiveCounted.h"
#include "engine/core/Event.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace eng
{
class ParticleEmitter;
class SpriteRenderer;
} // namespace eng

namespace m3
{

// A piece that counts down one per spent move; the time-bomb step fails the stage when one stands at 0. At 4 and 5
// it ticks once, at 3 it warns with a larger pulse and then pulses until it bursts or its count rises above 3.
class TimeBombItem final : public eng::ComponentT<TimeBombItem, LiveCounted<Item, LiveKindOf(ItemType::TimeBomb)>>
{
public:
    static constexpr int kWarnAt = 3; // counts at or below pulse continuously

    std::string m_Text;                      // the remaining moves as shown
    bool m_TextColor = true;                 // the number takes the piece colour
    eng::ParticleEmitter* m_Light = nullptr; // glow; may be null
    int m_Value = 0;
    bool m_Firstset = true;
    eng::TweenId m_Seq; // the running warning pulse

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::TimeBomb; }
    [[nodiscard]] int TimeBombCnt() const { return m_Value; }
    void TimeBombCnt(int value); // shows the count and starts or stops the pulses it calls for
    [[nodiscard]] bool IsPulsing() const { return m_pulseOn; } // the continuous pulse runs
    [[nodiscard]] eng::Color TextColor() const { return m_textTint; }

    void OnCreated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void Copy(Item* item) override; // keeps the other bomb's count, as a first setting
    void Brust(ItemCallback Complete) override;
    void MissionApply() override;
    void SetColor(ColorType color) override;
    void SwitchingApply(); // one spent move
    Item* CreateShadow() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void ShowNumber(bool shown); // the digits of m_Value, or none
    void PulseOn();
    void PulseOff();
    void KillWarning();
    [[nodiscard]] eng::Object* PulseObject() const; // the picture; the piece itself without one
    eng::SpriteRenderer* m_tens = nullptr;          // digit sprites on the dial; may be null
    eng::SpriteRenderer* m_ones = nullptr;
    eng::Event<>::Token m_moveToken = 0;
    eng::TweenId m_pulse;
    bool m_pulseOn = false;
    eng::Color m_textTint{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace m3
