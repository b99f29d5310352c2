#include "engine/scene/WindowLoop.h"

#include <algorithm>
#include <cmath>

namespace eng
{

WindowLoop::WindowLoop(const RealClock& clock, float frameDt, int maxSteps)
    : m_clock(clock), m_frameDt(frameDt > 0.0f ? frameDt : kFrameDt), m_maxSteps(std::max(1, maxSteps)),
      m_last(clock.Seconds())
{
}

int WindowLoop::RunPass(const std::function<bool(bool draw)>& step, long long limit)
{
    const double now = m_clock.Seconds();
    m_pending += std::max(0.0, now - m_last); // a clock that steps back adds nothing
    m_last = now;
    // A tiny tolerance so that exactly one frame of time counts as one frame despite rounding.
    const double due = std::floor(m_pending / m_frameDt + 1e-9);
    long long steps = static_cast<long long>(std::min(due, static_cast<double>(m_maxSteps)));
    if (limit >= 0) steps = std::min(steps, limit);
    int run = 0;
    while (run < steps)
    {
        const bool last = run + 1 == steps;
        ++run;
        m_pending = std::max(0.0, m_pending - m_frameDt);
        if (!step(last)) return run;
    }
    // Too far behind: forget the rest rather than racing to catch up.
    if (steps == m_maxSteps && m_pending >= m_frameDt) m_pending = 0.0;
    return run;
}

double WindowLoop::SecondsToNextFrame() const
{
    const double elapsed = m_pending + std::max(0.0, m_clock.Seconds() - m_last);
    return std::max(0.0, m_frameDt - elapsed);
}

void WindowLoop::NoteStill(bool still) { m_stillPasses = still ? std::min(m_stillPasses + 1, kRestPasses) : 0; }

void WindowLoop::Wake() { m_stillPasses = 0; }

double WindowLoop::SecondsToNextPass() const
{
    const double elapsed = m_pending + std::max(0.0, m_clock.Seconds() - m_last);
    const int frames = Resting() ? std::min(kRestFrames, m_maxSteps) : 1; // a rest never drops a frame
    return std::max(0.0, m_frameDt * frames - elapsed);
}

} // namespace eng
