#include "engine/platform/ScreenFacts.h"

#include <gtest/gtest.h>

namespace
{

TEST(ScreenFacts, ThePortraitPictureFillsTheLargestCentredPartOfTheWindow)
{
    const struct
    {
        int w, h;
        int screenW, screenH;
    } cases[] = {
        {540, 960, 540, 960},                               // the size the game is made for
        {1080, 1920, 1080, 1920}, {1080, 2400, 1080, 1920}, // a taller window: bars above and below
        {1920, 1080, 608, 1080},                            // landscape: bars at the sides
        {1000, 1000, 563, 1000},  {0, 960, 0, 0},           // minimised
    };
    for (const auto& c : cases)
    {
        const eng::ScreenFacts f = eng::ScreenFacts::Letterboxed(c.w, c.h, 540.0f, 960.0f);
        EXPECT_EQ(f.resolutionWidth, c.w) << c.w << "x" << c.h;
        EXPECT_EQ(f.resolutionHeight, c.h) << c.w << "x" << c.h;
        EXPECT_EQ(f.screenWidth, c.screenW) << c.w << "x" << c.h;
        EXPECT_EQ(f.screenHeight, c.screenH) << c.w << "x" << c.h;
    }
}

} // namespace
