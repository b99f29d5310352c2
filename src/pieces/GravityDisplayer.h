#pragma once
#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "stage/DROP_DIR.h"

namespace eng
{
class SpriteRenderer;
}

namespace m3
{

class Board;
class Item;

// The fading arrow of a cell's fall side; it passes the arrow on to the cells its pieces fall into, so a wave
// runs along the gravity chain. Lives on a child of the cell.
class GravityDisplayer final : public eng::ComponentT<GravityDisplayer>
{
public:
    static constexpr float kPlaySeconds = 0.8f;
    static constexpr float kFadeSeconds = 0.3f;
    // Behind the pieces (at 0) and in front of every layer under them (the nearest lies at 0.19).
    static constexpr float kArrowDepth = 0.1f;

    std::array<std::string, 4> m_dropDirections; // arrow sprite per DROP_DIR, U, D, L, R
    eng::SpriteRenderer* m_target = nullptr;     // borrowed: the arrow; looked up on first use
    eng::Curve<float> alphaCurve;                // alpha over normalised time
    eng::Curve<float> positionCurve = eng::Linear01Curve();
    eng::Vec3 offset{0.0f, 0.0f, kArrowDepth};
    Board* m_Board = nullptr; // borrowed: the cell (the parent's Board)
    eng::RoutineId AnimationRoutine;
    eng::RoutineId m_fadeRoutine; // one fade at a time: every accepted press asks for one

    GravityDisplayer();
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

    void Play();
    void Disable();
    static void ClearData(); // UseDefaultGravity = true; at every stage start
    [[nodiscard]] static bool UseDefaultGravity();
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] float Alpha() const;

private:
    eng::Routine PlayRoutine(DROP_DIR dir);
    eng::Routine FadeRoutine(float from);
    void Bind();
    void SetAlpha(float a);
    eng::Event<Item*>::Token m_clickToken = 0;
};

} // namespace m3
