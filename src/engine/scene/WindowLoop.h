#pragma once
#include <functional>

#include "engine/core/Clock.h"

namespace eng
{

// Paces the window: the real time read from a RealClock becomes whole frames of `frameDt`, at most `maxSteps`
// in one pass (a longer stall is dropped, not caught up), and only the last frame of a pass draws, so a late
// pass costs more steps but never more rasterising or presenting. Headless runs and tests step the engine
// themselves and need none of this.
//
// A picture that stays the same needs no new frame every 1/60 s: after kRestPasses passes in a row whose drawn
// frame changed nothing, the loop rests, and the caller waits until kRestFrames frames are due (or input comes,
// which ends the rest at once). The game still steps every frame, only in small batches, so its clock and every
// timer keep real time; what would start moving by itself shows at most a rest's frames late.
class WindowLoop
{
public:
    // `clock` is borrowed and must outlive the loop; time starts when the loop is made.
    explicit WindowLoop(const RealClock& clock, float frameDt = kFrameDt, int maxSteps = 4);

    // Runs the frames that are due, at most `limit` of them (negative: no limit): step(draw) with draw true on
    // the last one. A step that returns false ends the pass at once (the game is quitting). Returns the frames run.
    int RunPass(const std::function<bool(bool draw)>& step, long long limit = -1);
    [[nodiscard]] double SecondsToNextFrame() const; // how long the caller may sleep; 0 when a frame is due

    static constexpr int kRestPasses = 30; // still passes in a row before the loop rests (half a second)
    static constexpr int kRestFrames = 3;  // frames per pass while it rests (a picture checked 20 times a second)
    void NoteStill(bool still); // after a pass that ran frames: whether its drawn frame changed nothing on screen
    void Wake();                // input came: frames are run as they fall due again
    [[nodiscard]] bool Resting() const { return m_stillPasses >= kRestPasses; }
    [[nodiscard]] double SecondsToNextPass() const; // how long the caller may wait for input before the next pass

private:
    const RealClock& m_clock;
    double m_frameDt;
    int m_maxSteps;
    double m_last;
    double m_pending = 0.0; // real seconds not yet stepped
    int m_stillPasses = 0;
};

} // namespace eng
