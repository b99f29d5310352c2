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

// A creature that eats the pieces matched with it. Once full the player selects it and taps a cell: it jumps
// there, bursts the cells around and is reborn empty on that cell in a new colour. It never bursts itself.
// Its selection and the flight flag live in the scene's PlayContext (m_BrustJellyMon, JellyMon_Fly).
class JellyMon final : public eng::ComponentT<JellyMon, Item>
{
public:
    static constexpr float kThrowSeconds = 1.0f;

    eng::SkeletonRenderer* m_animation = nullptr; // the body, under m_Actor; may be null
    eng::SkeletonRenderer* m_shadow = nullptr;    // the shadow body of shadow copies; may be null
    eng::ParticleEmitter* TouchEffect = nullptr;  // shown while full; may be null
    eng::Object* TutorialEffect = nullptr;        // highlight shown while full; may be null
    int m_EatCnt = 0;
    int m_MaxEatCnt = 11;
    bool IsIdle = false;
    bool ani_play = false; // the eating animation was just started
    bool ani_fly = false;  // the flying animation runs

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::JellyMon; }
    [[nodiscard]] bool IsFull() const { return m_EatCnt >= m_MaxEatCnt; }
    [[nodiscard]] bool IsFullShown() const { return m_fullShown; } // the full look (effects on) is up
    void EatCount() { ++m_EatCnt; }
    void FullCheck();

    void OnCreated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void Copy(Item* item) override;
    void SetSprite(int index) override;
    void ResetSprite() override;
    void PlayIdle();
    void SetFullSprite();
    void Animation_Play(); // eating
    void Animation_Fly();
    void Animation_Stop();
    void Brust(ItemCallback Complete) override; // a JellyMon is never burst: logged, completes at once
    void Update(const eng::FrameTime& time) override;
    void OnPressEnd(const eng::PointerInfo& info) override;
    void OnActivated() override;
    void OnDeactivated() override;
    Item* CreateShadow() override; // none without a shadow body

    // The selected JellyMon of the current scene; null when none.
    [[nodiscard]] static JellyMon* Selected();
    // Throws the selected JellyMon onto the cell. Refused for a slid press, while a throw flies, onto a cell
    // holding a JellyMon and over the user interface; the selection then stays.
    static void JellyMonDrop(Board* board, bool overUi = false);

private:
    void SetEffects(bool on);
    eng::Routine Idle();
    void RestartIdle();
    void EndIdle();
    eng::RoutineId m_idle;
    bool m_fullShown = false;
};

} // namespace m3
