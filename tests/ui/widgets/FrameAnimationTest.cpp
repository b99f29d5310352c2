/*
 * Checks the frame animation widgets by stepping a real engine and reading which sprite is shown
 * after a given number of frames. The first two tests cover the choice of frame, looping, the end
 * callback and replay on a sprite renderer. The last one covers the variant that also copies each
 * frame into a sprite mask. Changes made by a call such as Play or Stop are read at once, without
 * a step between.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/FrameAnimator.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiImage.h"
#include "ui/widgets/UI2DSpriteAnimationEx.h"
#include "ui/widgets/UI2DSpriteAnimationWithMask.h"

namespace
{

// A fresh engine with one object, so no animation time carries over from one case to the next.
struct Stage
{
    eng::Engine engine;
    eng::Object& o = engine.GetScene().Create("food");
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
};

// At 20 frames a second a frame lasts 3 engine frames; the shown frame at each step count.
TEST(UI2DSpriteAnimationEx, FrameChoiceLoopAndOnce)
{
    struct Case
    {
        const char* name;
        float framerate;
        bool loop;
        int steps;         // engine frames after Play
        const char* shown; // sprite on the renderer
        bool running;
        int callbacks;
    };
    // With 3 engine frames to a sprite, 4 steps give index 1, 10 give index 3, and 13 give 4,
    // which wraps to 0 or, without looping, stays at 3. The counts lie one step past a change, so
    // rounding of the frame time cannot tip the result. A negative rate counts down from 3, so 4
    // steps give index 2. Rate 0 never advances, yet still counts as playing.
    const Case cases[] = {
        {"first frame at once", 20.0f, true, 0, "f0", true, 0},
        {"second frame after 1/20 s", 20.0f, true, 4, "f1", true, 0},
        {"last frame", 20.0f, true, 10, "f3", true, 0},
        {"looped: wraps to the first", 20.0f, true, 13, "f0", true, 0},
        {"once: stays on the last frame and calls back", 20.0f, false, 13, "f3", false, 1},
        {"once, much later: still one call", 20.0f, false, 120, "f3", false, 1},
        {"backwards: starts at the last", -20.0f, true, 0, "f3", true, 0},
        {"backwards: steps down", -20.0f, true, 4, "f2", true, 0},
        {"backwards once: ends on the first", -20.0f, false, 30, "f0", false, 1},
        {"framerate 0 holds", 0.0f, true, 30, "f0", true, 0},
    };
    for (const Case& c : cases)
    {
        Stage s;
        s.o.Add<eng::SpriteRenderer>();
        auto& ex = s.o.Add<m3::UI2DSpriteAnimationEx>();
        eng::FrameAnimator& a = ex.Animator();
        a.frames = {"f0", "f1", "f2", "f3"};
        a.framerate = c.framerate;
        a.loop = c.loop;
        a.ResetToBeginning();
        int calls = 0;
        ex.Play([&calls] { ++calls; });
        s.Frames(c.steps);
        // The sprite is read back from the renderer, so this also covers the way from the animator
        // to what is drawn.
        EXPECT_EQ(s.o.Get<eng::SpriteRenderer>()->sprite, c.shown) << c.name;
        EXPECT_EQ(a.IsPlaying(), c.running) << c.name;
        EXPECT_EQ(calls, c.callbacks) << c.name;
    }
}

TEST(UI2DSpriteAnimationEx, ReplayAfterTheEndRestartsAndKeepsTheCallbackUntilItFires)
{
    Stage s;
    s.o.Add<eng::SpriteRenderer>();
    auto& ex = s.o.Add<m3::UI2DSpriteAnimationEx>();
    eng::FrameAnimator& a = ex.Animator();
    a.frames = {"f0", "f1", "f2"};
    a.loop = false;
    int first = 0;
    ex.Play([&first] { ++first; });
    s.Frames(4);
    ex.Play(); // no new callback: the one given before stays
    s.Frames(30);
    // One call proves both points: the second Play did not drop the callback, and the end did not
    // fire it twice.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(s.o.Get<eng::SpriteRenderer>()->sprite, "f2");

    ex.Play(); // ended, not looping: from frame 0 again, without the spent callback
    // No engine step lies between Play and this check, so Play itself must show frame 0.
    EXPECT_EQ(s.o.Get<eng::SpriteRenderer>()->sprite, "f0");
    s.Frames(30);
    EXPECT_EQ(first, 1);

    // Paused on the last frame (not ended): a play starts over too.
    a.SetFrameIndex(2);
    a.Pause();
    ex.Play();
    EXPECT_EQ(s.o.Get<eng::SpriteRenderer>()->sprite, "f0");

    int stopped = 0;
    ex.Play([&stopped] { ++stopped; });
    ex.Stop(); // the callback is dropped and the sprite cleared
    EXPECT_TRUE(s.o.Get<eng::SpriteRenderer>()->sprite.empty());
    // Long enough for the run to have ended, so a callback merely delayed by Stop would show up
    // here.
    s.Frames(30);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(a.IsPlaying());
}

TEST(UI2DSpriteAnimationWithMask, TheMaskFollowsEachFrameAndPauseClearsIt)
{
    Stage s;
    s.o.Add<eng::UiImage>();
    auto& mask = s.o.Add<eng::SpriteMask>();
    auto& anim = s.o.Add<m3::UI2DSpriteAnimationWithMask>();
    eng::FrameAnimator& a = anim.Animator();
    a.frames = {"m0", "m1", "m2"};
    a.loop = false;
    anim.Play();
    EXPECT_EQ(mask.sprite, "m0");
    s.Frames(4);
    EXPECT_EQ(mask.sprite, "m1");
    EXPECT_EQ(s.o.Get<eng::UiImage>()->sprite, "m1");
    anim.Pause();
    EXPECT_TRUE(mask.sprite.empty());
    // The mask must stay empty while paused; later frames may not fill it again.
    s.Frames(10);
    EXPECT_TRUE(mask.sprite.empty());
    // Rewinding fills the mask again by itself, before Play is called.
    anim.ResetToBeginning();
    EXPECT_EQ(mask.sprite, "m0");
    anim.Play();
    s.Frames(30); // a run that is not looped just stops on its end
    EXPECT_EQ(mask.sprite, "m2");
    EXPECT_FALSE(a.IsPlaying());
}

} // namespace
