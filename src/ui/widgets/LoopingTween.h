#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace m3
{

// Base of the four looping tween components (alpha, colour, rotation, scale): the tween is made on the first
// play and replayed after, runs from the first frame, pauses while the object is hidden and goes on when it is
// shown again. The component steps its own tween so it can also play it backwards. A finished tween (a finite
// loop count) is made anew by the next play.
class LoopingTween : public eng::Component
{
public:
    LoopingTween();
    LoopingTween(const LoopingTween& other); // the settings; the copy makes its own tween
    LoopingTween& operator=(const LoopingTween&) = delete;

    eng::Curve<float> m_animationCurve; // easing over one pass; a straight line unless set
    float m_duration = 0.5f;            // seconds of one pass
    float m_delay = 0.0f;               // seconds before the first pass
    int m_loop = -1;                    // passes; -1 = endless
    eng::LoopType m_loopType = eng::LoopType::Yoyo;
    // These are idle looks (a button's pulse, a glow's fade): they look the same at a third of the frame rate and
    // cost a third of the drawing. They show a new value on every kLookFrames-th frame of the game, the same frames
    // for all of them, so a screen whose only motion is such loops changes 20 times a second and may rest (see
    // WindowLoop). Their time still runs every frame; a pass that ends shows its end at once.
    static constexpr std::uint64_t kLookFrames = 3;

    void PlayForward();
    void PlayBackwards();
    void Pause();
    virtual void ResetToBeginning(); // back to the start (before its delay), paused
    [[nodiscard]] bool HasTween() const { return m_tween != nullptr; }
    [[nodiscard]] bool IsPlaying() const { return m_tween && m_direction != 0; }
    [[nodiscard]] float Elapsed() const { return m_elapsed; } // seconds into the tween, delay included

    void Update(const eng::FrameTime& t) override;
    void OnActivated() override;
    void OnDeactivated() override { Pause(); }

    // The curve the layouts get by default: keys (0, 0) and (1, 1) with slope 1, a straight line.
    [[nodiscard]] static eng::Curve<float> DefaultCurve();

protected:
    // Puts the start value on the target and returns the tween to the end value over one pass (its loops,
    // delay and curve are set by the base).
    virtual eng::Tween MakeTween() = 0;

private:
    void SetTween();

    std::unique_ptr<eng::TweenNode> m_tween;
    float m_elapsed = 0.0f;
    int m_direction = 0; // 1 forwards, -1 backwards, 0 paused
    bool m_finished = false;
    bool m_started = false; // the first frame has played it
};

} // namespace m3
