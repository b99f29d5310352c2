#include <gtest/gtest.h>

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
    EXPECT_NEAR(p.loop.SecondsToNextFrame(), 0.15, 1e-9);
    EXPECT_EQ(p.Pass(0.15).size(), 1u); // the remainder completes a frame
    EXPECT_EQ(p.Pass(5.0).size(), 4u);
    EXPECT_TRUE(p.Pass(0.0).empty()); // the rest of the stall is gone, not stepped now
    EXPECT_NEAR(p.loop.SecondsToNextFrame(), 0.25, 1e-9);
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

} // namespace
