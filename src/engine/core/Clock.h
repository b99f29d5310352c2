#pragma once
#include <cstdint>
#include <functional>

namespace eng
{

inline constexpr float kFrameDt = 1.0f / 60.0f; // the game's frame; some motions add acceleration per frame
inline constexpr float kFixedDt = 1.0f / 50.0f; // the fixed-rate step

// What game code knows of time: read only from here.
struct FrameTime
{
    float dt = 0.0f;         // seconds of this frame
    double time = 0.0;       // engine seconds since start, including this frame
    std::uint64_t frame = 0; // frames stepped so far, including this one
};

// Engine time, advanced once per frame by the loop.
class Clock
{
public:
    const FrameTime& Advance(float dt)
    {
        m_now.dt = dt;
        m_now.time += dt;
        ++m_now.frame;
        return m_now;
    }
    [[nodiscard]] const FrameTime& Now() const { return m_now; }

private:
    FrameTime m_now;
};

// Wall-clock seconds (for the window loop's accumulator and the time service); fakeable in tests.
class RealClock
{
public:
    using Source = std::function<double()>;
    RealClock(); // the system's monotonic clock
    explicit RealClock(Source fake) : m_source(std::move(fake)), m_faked(true) {}
    [[nodiscard]] double Seconds() const { return m_source(); }
    [[nodiscard]] std::int64_t UnixSeconds() const; // system wall clock; the fake's value when faked

private:
    Source m_source;
    bool m_faked = false;
};

} // namespace eng
