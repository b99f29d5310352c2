/*
 * Checks the looping alpha, colour, rotation and scale tweens against the values they must show at
 * given times. A stage steps a real engine to an absolute time, and the tests then read the result
 * from the object itself, not from the tween. Beyond the plain periods they cover the rate at
 * which idle loops show new values, pausing by hiding, playing backwards, and rewinding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "ui/widgets/AlphaAnimator.h"
#include "ui/widgets/ColorAnimator.h"
#include "ui/widgets/RotateAnimator.h"
#include "ui/widgets/ScaleAnimator.h"

namespace
{

// An object in a fresh engine, stepped in whole 60 Hz frames to a time since the start.
struct Stage
{
    eng::Engine engine;
    eng::Object& o = engine.GetScene().Create("o");
    // Steps taken so far; it makes the times given to To absolute, so To(0.5) after To(0.25) runs
    // 15 more frames, not 30.
    int frames = 0;
    void To(float seconds)
    {
        // Adding a half before the cut rounds to the nearest frame, so a product that falls just
        // under a whole number does not lose one. A time already reached steps nothing.
        const int target = static_cast<int>(seconds * 60.0f + 0.5f);
        for (; frames < target; ++frames)
            engine.Step();
    }
};

struct Sample
{
    float t;
    float value;
};

// One tween to try: how to set it up, how to read its value, and what it must show when. The
// samples must be in rising order of time, because the stage cannot go back.
struct Case
{
    const char* name;
    std::function<void(eng::Object&)> setUp; // adds the component
    std::function<float(const eng::Object&)> read;
    std::vector<Sample> samples;
};

// Each tween starts on the first frame; samples fall where a pass of the duration (after the delay) puts it.
TEST(LoopingTween, PeriodsOfTheFourKinds)
{
    const Case cases[] = {
        {"alpha yoyo 0.5 s, endless: there and back every second",
         [](eng::Object& o)
         {
             // Duration and loop kind are left at their defaults, so this case also pins those: a
             // pass of 0.5 s, there and back without end.
             o.Add<eng::UiImage>();
             auto& a = o.Add<m3::AlphaAnimator>();
             a.from = 1.0f;
             a.to = 0.0f;
         },
         [](const eng::Object& o) { return o.Get<eng::UiImage>()->color.a; },
         {{0.25f, 0.5f}, {0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {1.25f, 0.5f}, {2.5f, 0.0f}}},
        {"alpha on a sprite renderer before the UI graphic",
         [](eng::Object& o)
         {
             o.Add<eng::SpriteRenderer>();
             auto& a = o.Add<m3::AlphaAnimator>();
             a.from = 0.0f;
             a.to = 1.0f;
             a.m_duration = 1.0f;
         },
         [](const eng::Object& o) { return o.Get<eng::SpriteRenderer>()->color.a; },
         {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}}},
        {"colour, its green channel, with a 0.5 s delay",
         [](eng::Object& o)
         {
             o.Add<eng::UiImage>();
             auto& c = o.Add<m3::ColorAnimator>();
             c.from = {1.0f, 0.0f, 0.0f, 1.0f};
             c.to = {1.0f, 1.0f, 0.0f, 1.0f};
             // The delay counts once, before the first pass: 0.75 s is 0.25 s into the way out,
             // and the way back starts at 1.0 s without another wait. Only green differs between
             // the two colours, so it alone shows the progress.
             c.m_delay = 0.5f;
         },
         [](const eng::Object& o) { return o.Get<eng::UiImage>()->color.g; },
         {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}, {1.25f, 0.5f}, {1.5f, 0.0f}}},
        {"rotation restarts: 0 -> 360 every 0.5 s, the whole way round",
         [](eng::Object& o)
         {
             auto& r = o.Add<m3::RotateAnimator>();
             // 0.15 s of a 0.5 s pass is 0.3 of 360, or 108 degrees, and 0.65 s shows the same
             // again one pass later. A turn by the shortest way would not move at all, as 0 and
             // 360 are the same direction.
             r.m_to = {0.0f, 0.0f, 360.0f};
         },
         [](const eng::Object& o) { return o.LocalEuler().z; },
         {{0.15f, 108.0f}, {0.25f, 180.0f}, {0.35f, 252.0f}, {0.65f, 108.0f}, {1.15f, 108.0f}}},
        {"scale incremental: every pass goes on from the last one",
         [](eng::Object& o)
         {
             auto& s = o.Add<m3::ScaleAnimator>();
             s.m_from = {1.0f, 1.0f, 1.0f};
             s.m_to = {2.0f, 2.0f, 2.0f};
             // The second pass starts from 2 and adds the same step of 1, so halfway through it,
             // at 0.75 s, the scale is 2.5.
             s.m_loopType = eng::LoopType::Incremental;
         },
         [](const eng::Object& o) { return o.LocalScale().x; },
         {{0.25f, 1.5f}, {0.5f, 2.0f}, {0.75f, 2.5f}, {1.0f, 3.0f}}},
        {"scale twice there and back, then it holds at the start",
         [](eng::Object& o)
         {
             auto& s = o.Add<m3::ScaleAnimator>();
             s.m_from = {1.0f, 1.0f, 1.0f};
             s.m_to = {3.0f, 3.0f, 3.0f};
             // The count is of single passes: one out to 3 and one back to 1, finished at 1.0 s.
             // The sample at 2.0 s shows that no third pass begins.
             s.m_loop = 2;
         },
         [](const eng::Object& o) { return o.LocalScale().y; },
         {{0.25f, 2.0f}, {0.5f, 3.0f}, {0.75f, 2.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}}},
    };
    for (const Case& c : cases)
    {
        Stage s;
        c.setUp(s.o);
        for (const Sample& sample : c.samples)
        {
            s.To(sample.t);
            // The rotation turns 12 degrees a frame, so this tolerance holds its samples to the
            // exact frame.
            EXPECT_NEAR(c.read(s.o), sample.value, 0.02f) << c.name << " at " << sample.t << " s";
        }
    }
}

// An idle loop shows a new value at its look rate, not every frame, and still reaches both ends of each pass;
// loops started on different frames change on the same frames.
TEST(LoopingTween, IdleLoopsShowNewValuesAtTheirLookRateOnSharedFrames)
{
    Stage s;
    auto pulse = [](eng::Object& o)
    {
        auto& a = o.Add<m3::ScaleAnimator>();
        a.m_to = {2.0f, 2.0f, 2.0f};
        a.m_duration = 0.5f;
    };
    pulse(s.o);
    // One step, so that the first loop is already running when the second is added.
    s.To(1.0f / 60.0f);
    eng::Object& late = s.engine.GetScene().Create("late"); // starts a frame after the first
    pulse(late);
    std::vector<int> changedFirst;
    std::vector<int> changedLate;
    float lastFirst = s.o.LocalScale().x;
    float lastLate = late.LocalScale().x;
    float lo = lastFirst;
    float hi = lastFirst;
    // 120 frames, the two seconds on which the expected counts below are based.
    for (int frame = 2; frame <= 121; ++frame)
    {
        s.To(static_cast<float>(frame) / 60.0f);
        const float first = s.o.LocalScale().x;
        const float other = late.LocalScale().x;
        // Exact comparison works because a frame without a new value leaves the scale untouched.
        if (first != lastFirst) changedFirst.push_back(frame);
        if (other != lastLate) changedLate.push_back(frame);
        lastFirst = first;
        lastLate = other;
        lo = std::min(lo, first);
        hi = std::max(hi, first);
    }
    // Were kLookFrames 3, this would be 20 a second, and 38 to 40 changes would pass.
    const int perSecond = 60 / static_cast<int>(m3::ScaleAnimator::kLookFrames);
    EXPECT_GE(changedFirst.size(), static_cast<std::size_t>(2 * perSecond - 2)); // two seconds
    EXPECT_LE(changedFirst.size(), static_cast<std::size_t>(2 * perSecond));
    // Compares the frame numbers themselves, not just how many there are, so loops with equal
    // rates but shifted frames would fail.
    EXPECT_EQ(changedFirst, changedLate);
    // The lowest and highest values seen must be the true ends; a look rate that skipped the
    // turning points would miss them.
    EXPECT_NEAR(lo, 1.0f, 1e-4f);
    EXPECT_NEAR(hi, 2.0f, 1e-4f);
}

TEST(LoopingTween, HidingPausesShowingGoesOnAndBackwardsReturnsToTheStart)
{
    Stage s;
    s.o.Add<eng::UiImage>();
    auto& a = s.o.Add<m3::AlphaAnimator>();
    a.from = 0.0f;
    a.to = 1.0f;
    a.m_duration = 1.0f;
    a.m_loop = 1;
    s.To(0.25f);
    s.o.SetActive(false);
    s.To(1.0f);
    s.o.SetActive(true); // picks up where it was
    s.To(1.25f);
    // The stage's clock ran on while the object was hidden, but the tween played only 0.25 s
    // before and 0.25 s after, which makes 0.5.
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 0.5f, 0.02f);

    // Turns round from where it stands: 0.25 s back from 0.5 gives 0.25, and the start is reached
    // well before 2.5 s.
    a.PlayBackwards();
    s.To(1.5f);
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 0.25f, 0.02f);
    s.To(2.5f);
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 0.0f, 0.02f);
    EXPECT_FALSE(a.IsPlaying()); // it stays at the start

    a.PlayForward();
    s.To(3.5f);
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 1.0f, 0.02f);
    EXPECT_FALSE(a.IsPlaying()); // one pass, finished

    // A value the tween would not leave here, so the 0 read next can only come from PlayForward,
    // with no step between.
    s.o.Get<eng::UiImage>()->color.a = 0.3f;
    a.PlayForward(); // a finished tween is made anew: from `from` again
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 0.0f, 1e-6f);
    s.To(4.0f);
    EXPECT_NEAR(s.o.Get<eng::UiImage>()->color.a, 0.5f, 0.02f);
}

TEST(LoopingTween, ScaleResetPutsTheRememberedScaleBack)
{
    Stage s;
    // Hidden before the tween is added, so it cannot start before the first reset has remembered
    // 0.7.
    s.o.SetActive(false);
    s.o.SetLocalScale({0.7f, 0.7f, 1.0f});
    auto& scale = s.o.Add<m3::ScaleAnimator>();
    scale.m_from = {1.0f, 1.0f, 1.0f};
    scale.m_to = {2.0f, 2.0f, 2.0f};
    scale.ResetToBeginning(); // before any play: remembers the current scale and keeps it
    EXPECT_FLOAT_EQ(s.o.LocalScale().x, 0.7f);
    s.o.SetActive(true);
    s.To(0.25f);
    // Showing the object starts the tween without a call to play, and it runs from m_from, not
    // from the remembered 0.7: half of the default 0.5 s pass from 1 to 2.
    EXPECT_NEAR(s.o.LocalScale().x, 1.5f, 0.02f);
    scale.ResetToBeginning();
    // The remembered scale comes back, not m_from, which would be 1.
    EXPECT_FLOAT_EQ(s.o.LocalScale().x, 0.7f);
    EXPECT_FALSE(scale.IsPlaying());
    s.To(1.0f);
    EXPECT_FLOAT_EQ(s.o.LocalScale().x, 0.7f); // rewound tweens stay paused
}

} // namespace
