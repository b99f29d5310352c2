#pragma once
#include <functional>

#include "engine/core/Clock.h"

namespace eng
{

// Paces the window: the real time read from a RealClock becomes whole frames of `frameDt`, at most `maxSteps`
// in one pass (a longer stall is dropped, not caught up), and only the last frame of a pass draws, so a late
// pass costs more steps but never more rasterising or presenting. Headless runs and tests step the engine
// themselves and need none of this.
class WindowLoop
{
public:
    // `clock` is borrowed and must outlive the loop; time starts when the loop is made.
    explicit WindowLoop(const RealClock& clock, float frameDt = kFrameDt, int maxSteps = 4);

    // Runs the frames that are due, at most `limit` of them (negative: no limit): step(draw) with draw true on
    // the last one. A step that returns false ends the pass at once (the game is quitting). Returns the frames run.
    int RunPass(const std::function<bool(bool draw)>& step, long long limit = -1);
    [[nodiscard]] double SecondsToNextFrame() const; // how long the caller may sleep; 0 when a frame is due

private:
    const RealClock& m_clock;
    double m_frameDt;
    int m_maxSteps;
    double m_last;
    double m_pending = 0.0; // real seconds not yet stepped
};

} // namespace eng
