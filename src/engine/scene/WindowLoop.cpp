#include "engine/scene/WindowLoop.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace eng
{

WindowLoop::WindowLoop(const RealClock& clock, float frameDt, int maxSteps)
    : m_clock(clock), m_frameDt(frameDt > 0.0f ? frameDt : kFrameDt), m_maxSteps(std::max(1, maxSteps)),
      m_last(clock.Seconds())
{
}

double WindowLoop::Earned(double now, double& repay) const
{
    const double real = std::max(0.0, now - m_last); // a clock that steps back adds nothing
    repay = std::min(m_ahead, real * kRepayShare);
    return real - repay;
}

void WindowLoop::Advance()
{
    const double now = m_clock.Seconds();
    double repay = 0.0;
    m_pending += Earned(now, repay);
    m_ahead -= repay;
    m_last = now;
}

double WindowLoop::Elapsed() const
{
    double repay = 0.0;
    return m_pending + Earned(m_clock.Seconds(), repay);
}

int WindowLoop::RunPass(const std::function<bool(bool draw)>& step, long long limit)
{
    Advance();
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

void WindowLoop::NotePass(bool changed, std::uint64_t drawnPixels)
{
    if (m_resting)
    {
        // More than the idle looks drew, and by a margin: something new moves, and it gets every frame.
        if (changed && drawnPixels > 2 * m_restDrawn + 4096) Wake();
        return;
    }
    m_changedBits = (m_changedBits << 1) | (changed ? 1u : 0u);
    m_idleDrawn[m_next] = changed ? drawnPixels : 0;
    m_next = (m_next + 1) % kRestPasses;
    m_watched = std::min(m_watched + 1, kRestPasses);
    const std::uint32_t window = (1u << kRestPasses) - 1u;
    if (m_watched < kRestPasses || std::popcount(m_changedBits & window) * kRestFrames > kRestPasses) return;
    m_resting = true;
    m_restDrawn = *std::max_element(std::begin(m_idleDrawn), std::end(m_idleDrawn));
}

void WindowLoop::Wake()
{
    m_resting = false;
    m_changedBits = 0;
    m_watched = 0;
}

bool WindowLoop::InputArrived()
{
    Wake();
    Advance();
    const double gap = m_frameDt - m_pending;
    if (gap <= 0.0) return true; // a frame is due anyway
    if (m_ahead + gap > kMaxAheadFrames * m_frameDt) return false;
    m_pending = m_frameDt;
    m_ahead += gap;
    return true;
}

double WindowLoop::SecondsToNextPass() const
{
    // While a lead is paid back, a frame of game time takes a little more real time.
    const int frames = Resting() ? std::min(kRestFrames, m_maxSteps) : 1; // a rest never drops a frame
    const double share = m_ahead > 0.0 ? 1.0 - kRepayShare : 1.0;
    return std::max(0.0, m_frameDt * frames - Elapsed()) / share;
}

} // namespace eng
