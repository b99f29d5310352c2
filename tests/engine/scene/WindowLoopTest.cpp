#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/scene/WindowLoop.h"

namespace
{

// A loop on a fake clock that records, for each pass, which of its steps drew.
struct Paced
{
    double now = 100.0;
    eng::RealClock clock{[this] { return now; }};
    eng::WindowLoop loop{clock, 0.25f, 4}; // quarter-second frames keep the arithmetic exact

    std::vector<bool> Pass(double advance, long long limit = -1)
    {
        now += advance;
        std::vector<bool> draws;
        loop.RunPass(
            [&](bool draw)
            {
                draws.push_back(draw);
                return true;
            },
            limit);
        return draws;
    }
};

TEST(WindowLoop, StepsTheFramesDueAndDrawsOnlyTheLast)
{
    struct Case
    {
        const char* what;
        double advance;
        std::vector<bool> draws;
    };
    const Case cases[] = {
        {"less than a frame", 0.1, {}},
        {"one frame", 0.25, {true}},
        {"three frames late", 0.75, {false, false, true}},
        {"a stall caps at four", 5.0, {false, false, false, true}},
    };
    for (const Case& c : cases)
    {
        Paced p;
        EXPECT_EQ(p.Pass(c.advance), c.draws) << c.what;
    }
}

TEST(WindowLoop, KeepsTheRemainderButDropsAStall)
{
    Paced p;
    EXPECT_EQ(p.Pass(0.6).size(), 2u); // 0.1 s left over
    EXPECT_NEAR(p.loop.SecondsToNextPass(), 0.15, 1e-9);
    EXPECT_EQ(p.Pass(0.15).size(), 1u); // the remainder completes a frame
    EXPECT_EQ(p.Pass(5.0).size(), 4u);
    EXPECT_TRUE(p.Pass(0.0).empty()); // the rest of the stall is gone, not stepped now
    EXPECT_NEAR(p.loop.SecondsToNextPass(), 0.25, 1e-9);
    EXPECT_TRUE(p.Pass(-3.0).empty()); // a clock that steps back adds no time
}

TEST(WindowLoop, ALimitEndsThePassOnADrawnFrame)
{
    Paced p;
    EXPECT_EQ(p.Pass(0.75, 2), (std::vector<bool>{false, true})); // the last allowed frame is the one drawn
    EXPECT_EQ(p.Pass(0.0), (std::vector<bool>{true}));            // the frame held back still runs later

    int steps = 0;
    p.now += 1.0;
    EXPECT_EQ(p.loop.RunPass(
                  [&](bool)
                  {
                      ++steps;
                      return false; // quitting
                  }),
              1);
    EXPECT_EQ(steps, 1);
}

// Passes of one frame each; `changedEvery` n: the picture changes on every nth pass (0: never), drawing `pixels`.
void Watch(Paced& p, int passes, int changedEvery, std::uint64_t pixels = 1000)
{
    for (int i = 1; i <= passes; ++i)
    {
        EXPECT_EQ(p.Pass(0.25).size(), 1u);
        const bool changed = changedEvery > 0 && i % changedEvery == 0;
        p.loop.NotePass(changed, changed ? pixels : 0);
    }
}

TEST(WindowLoop, RestsWhenThePictureChangesAtMostAtAnIdleLooksRate)
{
    const struct
    {
        const char* what;
        int changedEvery;
        bool rests;
    } cases[] = {
        {"a still picture", 0, true},
        {"an idle look, one frame in three", eng::WindowLoop::kRestFrames, true},
        {"a change every other frame", 2, false},
        {"a change every frame", 1, false},
    };
    for (const auto& c : cases)
    {
        Paced p;
        Watch(p, eng::WindowLoop::kRestPasses - 1, c.changedEvery);
        EXPECT_FALSE(p.loop.Resting()) << c.what << ": watched long enough only after a whole window";
        EXPECT_EQ(p.Pass(0.25).size(), 1u);
        p.loop.NotePass(false, 0); // the window's last pass
        EXPECT_EQ(p.loop.Resting(), c.rests) << c.what;
    }
}

TEST(WindowLoop, ARestStepsEveryFrameAndEndsOnInputOrANewMotion)
{
    constexpr double kFrame = 0.25;
    Paced p;
    Watch(p, eng::WindowLoop::kRestPasses, eng::WindowLoop::kRestFrames, 1000);
    ASSERT_TRUE(p.loop.Resting());
    EXPECT_NEAR(p.loop.SecondsToNextPass(), kFrame * eng::WindowLoop::kRestFrames, 1e-9);
    // Resting, the frames due are all stepped in one pass: none is lost, only the last draws.
    std::vector<bool> batch(eng::WindowLoop::kRestFrames, false);
    batch.back() = true;
    EXPECT_EQ(p.Pass(kFrame * eng::WindowLoop::kRestFrames), batch);

    p.loop.NotePass(true, 1000); // the idle look's next value
    EXPECT_TRUE(p.loop.Resting());
    p.loop.NotePass(true, 1000000); // a window opens
    EXPECT_FALSE(p.loop.Resting());
    EXPECT_NEAR(p.loop.SecondsToNextPass(), kFrame, 1e-9);

    Watch(p, eng::WindowLoop::kRestPasses, 0);
    ASSERT_TRUE(p.loop.Resting());
    p.now += kFrame * 0.5; // input halfway through a frame: the next pass comes when that frame is due
    p.loop.Wake();
    EXPECT_FALSE(p.loop.Resting());
    EXPECT_NEAR(p.loop.SecondsToNextPass(), kFrame * 0.5, 1e-9);
    Watch(p, eng::WindowLoop::kRestPasses - 1, 0);
    EXPECT_FALSE(p.loop.Resting()) << "after input, a whole window is watched again";
}

TEST(WindowLoop, ARestNeverOutlastsTheStepsAPassMayRun)
{
    double now = 0.0;
    const eng::RealClock clock{[&now] { return now; }};
    eng::WindowLoop loop{clock, 0.25f, 2}; // fewer steps a pass than a rest's frames
    for (int i = 0; i < eng::WindowLoop::kRestPasses; ++i)
        loop.NotePass(false, 0);
    ASSERT_TRUE(loop.Resting());
    EXPECT_NEAR(loop.SecondsToNextPass(), 0.5, 1e-9); // waiting longer would drop frames as a stall
}

// Input between ticks runs a frame at once; the lead it takes is paid back by slower frames, never by a skipped
// or doubled one, so the frames stepped over a long stretch still match real time.
TEST(WindowLoop, InputBetweenTicksRunsAFrameAtOnceAndPaysTheLeadBack)
{
    constexpr double kFrame = 0.25;
    Paced p;
    EXPECT_EQ(p.Pass(kFrame).size(), 1u);
    p.now += kFrame * 0.25; // the press comes a quarter into the frame
    EXPECT_TRUE(p.loop.InputArrived());
    EXPECT_EQ(p.Pass(0.0), (std::vector<bool>{true})) << "the pressed frame waits for its tick";
    EXPECT_NEAR(p.loop.SecondsAhead(), kFrame * 0.75, 1e-9);

    p.now += kFrame * 0.5; // the drag's next move, before the lead is paid: the budget still has room
    EXPECT_TRUE(p.loop.InputArrived());
    EXPECT_EQ(p.Pass(0.0).size(), 1u);
    p.now += 0.01; // a move right after: the lead would pass the budget, so it waits for its tick
    EXPECT_FALSE(p.loop.InputArrived());
    EXPECT_TRUE(p.Pass(0.0).empty());
    EXPECT_LE(p.loop.SecondsAhead(), eng::WindowLoop::kMaxAheadFrames * kFrame + 1e-9);
    EXPECT_GT(p.loop.SecondsToNextPass(), kFrame - 0.01) << "while paying back, a frame takes longer";

    // Over a long stretch the game has stepped real time plus at most the budget, and the lead is gone.
    const double start = p.now - (kFrame * 1.75 + 0.01);
    int frames = 3;
    for (int i = 0; i < 400; ++i)
        frames += static_cast<int>(p.Pass(kFrame * 0.5).size());
    EXPECT_DOUBLE_EQ(p.loop.SecondsAhead(), 0.0);
    EXPECT_NEAR(frames * kFrame, p.now - start, kFrame * (eng::WindowLoop::kMaxAheadFrames + 1));
}

TEST(WindowLoop, InputEndsARestAndADueFrameNeedsNoLead)
{
    Paced p;
    Watch(p, eng::WindowLoop::kRestPasses, 0);
    ASSERT_TRUE(p.loop.Resting());
    p.now += 0.3; // more than a frame already due
    EXPECT_TRUE(p.loop.InputArrived());
    EXPECT_FALSE(p.loop.Resting());
    EXPECT_DOUBLE_EQ(p.loop.SecondsAhead(), 0.0);
    EXPECT_EQ(p.Pass(0.0).size(), 1u);
}

} // namespace
