#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Clock.h"

namespace eng
{

// Paces the window: the real time read from a RealClock becomes whole frames of `frameDt`, at most `maxSteps`
// in one pass (a longer stall is dropped, not caught up), and only the last frame of a pass draws, so a late
// pass costs more steps but never more rasterising or presenting. Headless runs and tests step the engine
// themselves and need none of this.
//
// A picture that stays the same, or changes only at an idle look's rate (a pulse, a glow shown 20 times a
// second), needs no new frame every 1/60 s: when at most one pass in kRestFrames changed the picture over the
// last kRestPasses, the loop rests, and the caller waits until kRestFrames frames are due (or input comes, which
// ends the rest at once). The game still steps every frame, only in small batches, so its clock and every timer
// keep real time. A resting pass that changes more of the screen than the idle looks did (a window opening, a
// glide) ends the rest too, so what starts moving by itself is late by one rest at most.
//
// Input that arrives between frames is answered at once: InputArrived() brings the next frame forward to now
// rather than letting the event wait up to a frame for its tick. The frame is still a whole `frameDt`, so the
// game plays exactly as it would; only the real time it runs at moves. The time so taken from the future
// (at most kMaxAheadFrames frames) is paid back by running the following frames a little slower, so that over
// a drag full of motion events the game neither speeds up nor drifts from real time.
class WindowLoop
{
public:
    // `clock` is borrowed and must outlive the loop; time starts when the loop is made.
    explicit WindowLoop(const RealClock& clock, float frameDt = kFrameDt, int maxSteps = 4);

    // Runs the frames that are due, at most `limit` of them (negative: no limit): step(draw) with draw true on
    // the last one. A step that returns false ends the pass at once (the game is quitting). Returns the frames run.
    int RunPass(const std::function<bool(bool draw)>& step, long long limit = -1);

    static constexpr int kRestPasses = 30; // passes watched before the loop rests (half a second)
    static constexpr int kRestFrames = 3;  // frames per pass while it rests (a picture checked 20 times a second)
    // After a pass that ran frames: whether its drawn frame changed the picture, and how many pixels it drew.
    void NotePass(bool changed, std::uint64_t drawnPixels);
    void Wake(); // input came: frames are run as they fall due again
    // Input came while waiting: Wake(), and make the next frame due now when the time borrowed allows it.
    // Returns whether it did.
    bool InputArrived();
    static constexpr int kMaxAheadFrames = 2;    // how far the game may run ahead of real time
    static constexpr double kRepayShare = 0.125; // share of real time that pays the lead back
    [[nodiscard]] double SecondsAhead() const { return m_ahead; }
    [[nodiscard]] bool Resting() const { return m_resting; }
    // How long the caller may wait for input before the next pass; 0 when a frame is due.
    [[nodiscard]] double SecondsToNextPass() const;

private:
    // Real seconds since m_last, less what pays back the lead; Advance() takes them in.
    [[nodiscard]] double Earned(double now, double& repay) const;
    void Advance();
    [[nodiscard]] double Elapsed() const; // time towards the next frame, counting what Advance() would add

    const RealClock& m_clock;
    double m_frameDt;
    int m_maxSteps;
    double m_last;
    double m_pending = 0.0;                   // real seconds not yet stepped
    double m_ahead = 0.0;                     // seconds the game was brought forward and has not paid back
    std::uint32_t m_changedBits = 0;          // the watched passes, newest lowest: 1 = the picture changed
    int m_watched = 0;                        // passes in m_changedBits
    std::uint64_t m_idleDrawn[kRestPasses]{}; // pixels each watched pass drew (a ring)
    int m_next = 0;                           // where the next pass goes in it
    std::uint64_t m_restDrawn = 0;            // the most any of them drew, when the rest began
    bool m_resting = false;
};

} // namespace eng
