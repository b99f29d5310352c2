/*
 * Steps a tween by hand along its own clock, forwards or backwards. The play calls create the
 * tween when needed and set m_direction, Update moves m_elapsed by it, and Goto puts the resulting
 * value on the target. Direction 0 means paused, whether by Pause, by a reset or by reaching an
 * end.
 */
#include "ui/widgets/LoopingTween.h"

#include <cmath>

#include "engine/tween/Ease.h"

namespace m3
{

eng::Curve<float> LoopingTween::DefaultCurve()
{
    return eng::EaseCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
}

LoopingTween::LoopingTween() : m_animationCurve(DefaultCurve()) {}

LoopingTween::LoopingTween(const LoopingTween& other)
    : eng::Component(other), m_animationCurve(other.m_animationCurve), m_duration(other.m_duration),
      m_delay(other.m_delay), m_loop(other.m_loop), m_loopType(other.m_loopType)
{
}

void LoopingTween::SetTween()
{
    eng::Tween t = MakeTween();
    // Zero loops are played as one pass.
    t.SetEase(m_animationCurve).SetDelay(m_delay).SetLoops(m_loop == 0 ? 1 : m_loop, m_loopType);
    m_tween = t.Release();
    m_elapsed = 0.0f;
    m_finished = false;
}

void LoopingTween::PlayForward()
{
    if (!m_tween || m_finished) SetTween();
    m_direction = 1;
}

void LoopingTween::PlayBackwards()
{
    if (!m_tween || m_finished) SetTween();
    m_direction = -1;
}

void LoopingTween::Pause()
{
    if (m_tween) m_direction = 0;
}

void LoopingTween::ResetToBeginning()
{
    if (!m_tween) return;
    m_direction = 0;
    m_elapsed = 0.0f;
    // Cleared so the next play reuses this tween instead of making a new one.
    m_finished = false;
    m_tween->Goto(0.0f);
}

void LoopingTween::OnActivated()
{
    // The very first play belongs to Update; a later showing always continues forwards, even after
    // a backwards run.
    if (m_started && m_tween) PlayForward();
}

void LoopingTween::Update(const eng::FrameTime& t)
{
    if (!m_started)
    {
        m_started = true;
        PlayForward();
    }
    if (!m_tween || m_direction == 0) return;
    m_elapsed += static_cast<float>(m_direction) * t.dt;
    if (m_elapsed <= 0.0f && m_direction < 0)
    {
        m_elapsed = 0.0f;
        m_direction = 0; // back at the start: it stays there, still to be replayed
    }
    // Frame times are float sums: 60 steps of 1/60 may fall a hair short of 1 s.
    const float total = m_tween->TotalDuration();
    // A tween with an infinite total never finishes here.
    if (std::isfinite(total) && m_elapsed + 1e-5f >= total && m_direction > 0)
    {
        m_elapsed = total;
        m_direction = 0;
        m_finished = true;
    }
    if (t.frame % kLookFrames == 0 || m_direction == 0) m_tween->Goto(m_elapsed);
}

} // namespace m3
