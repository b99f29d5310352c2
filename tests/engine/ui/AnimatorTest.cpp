/*
 * Plays animation states on an Animator and records which events fire, in what order and on which
 * frame. Events reach the test in two ways, through handlers set by name and through a receiver
 * component on the same object, and both write to one list of calls. Most tests start a state with
 * Play and then move time forward with Engine::Step, where one long step must give the same events
 * as many short ones. The last test works without an Engine and checks the values that tracks
 * write to a child object.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiImage.h"

namespace
{

using Calls = std::vector<std::string>;

eng::AnimationClip Clip(float length, bool loop, std::vector<eng::AnimationEvent> events)
{
    eng::AnimationClip c;
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
}

// Takes events by receiver interface, as a result-window component would.
class StarEvents final : public eng::ComponentT<StarEvents>, public eng::IAnimationEventReceiver
{
public:
    Calls* calls = nullptr;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override
    {
        // Returning false tells the animator that this receiver does not know the event. The calls
        // pointer must be set before a known event arrives, as the fixture does.
        if (function != "NextStar" && function != "Gold") return false;
        calls->push_back(std::string(function) + "(" + std::string(argument) + ")");
        return true;
    }
};

class AnimatorFixture : public ::testing::Test
{
protected:
    AnimatorFixture()
    {
        // The tests start states themselves, so no event is recorded before the test body plays
        // something.
        anim.playOnEnable = false;
        anim.states.push_back(
            {"Show",
             Clip(1.0f, false,
                  {{0.0f, "Begin", ""}, {0.25f, "NextStar", "1"}, {0.5f, "Gold", "false"}, {1.0f, "End", ""}}),
             1.0f});
        anim.states.push_back({"Idle", Clip(0.5f, true, {{0.0f, "Tick", ""}}), 1.0f});
        anim.states.push_back({"Out", Clip(0.2f, false, {{0.1f, "Gone", ""}}), 1.0f});
        anim.parameters = {{"TO_BOTTOM", false}};
        for (const char* name : {"Begin", "End", "Tick", "Gone"})
            anim.SetHandler(name, [this, name](std::string_view) { calls.push_back(name); });
        obj.Add<StarEvents>().calls = &calls;
    }
    // The order matters: each reference below is initialised from the member above it, so the
    // engine must come first.
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    eng::Object& obj = scene.Create("Star");
    eng::Animator& anim = obj.Add<eng::Animator>();
    Calls calls;
};

TEST_F(AnimatorFixture, EventsFireOnceAtTheirTime)
{
    ASSERT_TRUE(anim.Play("Show"));
    EXPECT_FLOAT_EQ(anim.CurrentStateLength(), 1.0f);
    int frames = 0;
    std::vector<int> firedAt;
    // 90 frames are 1.5 seconds, half a second past the end of the clip, so an event that fired
    // again after the end would show up.
    while (frames < 90)
    {
        const std::size_t before = calls.size();
        engine.Step();
        ++frames;
        for (std::size_t i = before; i < calls.size(); ++i)
            firedAt.push_back(frames);
    }
    EXPECT_EQ(calls, (Calls{"Begin", "NextStar(1)", "Gold(false)", "End"}));
    // 0.25 s is frame 15, 0.5 s frame 30, 1 s frame 60 (a step ending on the time fires it).
    EXPECT_EQ(firedAt, (std::vector<int>{1, 15, 30, 60}));
    EXPECT_TRUE(anim.HasEnded());
}

TEST_F(AnimatorFixture, OneLargeStepFiresEveryEventItPassesInOrder)
{
    anim.Play("Show");
    engine.Step(5.0f);
    EXPECT_EQ(calls, (Calls{"Begin", "NextStar(1)", "Gold(false)", "End"}));
    // The clip does not loop, so time after its end brings no further events.
    engine.Step(5.0f);
    EXPECT_EQ(calls.size(), 4u);

    // A looping clip fires once per pass the step covers.
    calls.clear();
    anim.Play("Idle");
    engine.Step(1.2f); // passes starting at 0, 0.5 and 1.0
    EXPECT_EQ(calls, (Calls{"Tick", "Tick", "Tick"}));
}

TEST_F(AnimatorFixture, TransitionsCarryTheRestOfTheStepIntoTheNextState)
{
    anim.transitions.push_back({"Show", "Idle", {}, 1.0f});              // at the end of Show
    anim.transitions.push_back({"*", "Out", {{"TO_BOTTOM", true}}, {}}); // whenever the flag is set
    anim.Play("Show");
    engine.Step(1.6f); // Show to its end, then 0.6 s of Idle: passes at 0 and 0.5
    EXPECT_EQ(calls, (Calls{"Begin", "NextStar(1)", "Gold(false)", "End", "Tick", "Tick"}));
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_NEAR(anim.StateTime(), 0.6f, 1e-4f);

    calls.clear();
    // The step that follows is one frame, enough to enter Out but short of its event at 0.1. The
    // next 0.5 seconds pass it. Idle would not tick again before 1.0, so only Gone is expected.
    anim.SetBool("TO_BOTTOM", true);
    engine.Step();
    EXPECT_TRUE(anim.IsInState("Out"));
    engine.Step(0.5f);
    EXPECT_EQ(calls, (Calls{"Gone"}));
}

TEST_F(AnimatorFixture, AHandlerThatPlaysAnotherStateEndsTheStep)
{
    anim.SetHandler("NextStar",
                    [this](std::string_view)
                    {
                        calls.push_back("switch");
                        anim.Play("Out");
                    });
    anim.Play("Show");
    engine.Step(5.0f);
    // The handler replaced the receiver; Show's later events are dropped; Out starts with the next step.
    EXPECT_EQ(calls, (Calls{"Begin", "switch"}));
    EXPECT_TRUE(anim.IsInState("Out"));
    // The rest of the five seconds is dropped and not carried into Out, unlike in a transition.
    // Otherwise Gone would already have fired.
    EXPECT_FLOAT_EQ(anim.StateTime(), 0.0f);
    engine.Step(0.15f);
    EXPECT_EQ(calls.back(), "Gone");
}

TEST_F(AnimatorFixture, DeactivatingTheObjectFromAnEventStopsTheRest)
{
    // This replaces the fixture's handler for Begin, so Begin itself leaves no entry. An empty
    // list then means that no later event got through after the object was switched off.
    anim.SetHandler("Begin", [this](std::string_view) { obj.SetActive(false); });
    anim.Play("Show");
    engine.Step(5.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimatorFixture, UnhandledEventsAreLoggedOnceAndPlayGoesOn)
{
    int warnings = 0;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning && msg.find("Mystery") != std::string_view::npos) ++warnings;
        });
    anim.states.push_back({"Loop", Clip(0.1f, true, {{0.05f, "Mystery", ""}}), 1.0f});
    anim.Play("Loop");
    // One second covers ten passes of the 0.1 second clip, so the unhandled event comes up ten
    // times for a single warning. StateTime counts on across the passes and does not return to 0
    // with each one.
    engine.Step(1.0f);
    EXPECT_EQ(warnings, 1);
    EXPECT_NEAR(anim.StateTime(), 1.0f, 1e-4f);
    EXPECT_FALSE(anim.Play("Nowhere"));
    EXPECT_TRUE(anim.IsInState("Loop"));
}

TEST(AnimatorTracks, SampleThePoseAndPlayTheDefaultStateOnEnable)
{
    eng::Scene scene;
    eng::Object& root = scene.Create("Root");
    // The root stays inactive while it is built, so switching it on later finds the states and the
    // default state already set.
    root.SetActive(false);
    eng::Object& star = scene.Create("Star", &root);
    auto& image = star.Add<eng::UiImage>();
    auto& anim = root.Add<eng::Animator>();
    eng::AnimationClip clip;
    clip.length = 1.0f;
    // A track finds its target by the child's name. Each key holds a time and four numbers: Scale
    // reads x and y from the first two, while Alpha and Active use the first alone.
    clip.tracks.push_back({"Star", eng::AnimProperty::Scale, {{0.0f, {1, 1, 1, 0}}, {1.0f, {2, 3, 1, 0}}}});
    clip.tracks.push_back({"Star", eng::AnimProperty::Alpha, {{0.0f, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}}});
    clip.tracks.push_back({"Star", eng::AnimProperty::Active, {{0.0f, {0, 0, 0, 0}}, {0.75f, {1, 0, 0, 0}}}});
    anim.states.push_back({"Pop", clip, 2.0f});
    anim.defaultState = "Pop";

    root.SetActive(true); // plays Pop from its start
    EXPECT_TRUE(anim.IsInState("Pop"));
    // The pose at time 0 is applied as soon as the state starts, before any Advance.
    EXPECT_FALSE(star.ActiveSelf());
    anim.Advance(0.125f); // speed 2: clip time 0.25
    // A quarter of the way from 1 to 2 is 1.25, and from 1 to 3 it is 1.5. Alpha is halfway to its
    // key at 0.5. The scale is written although the star is still inactive.
    EXPECT_FLOAT_EQ(star.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(star.LocalScale().y, 1.5f);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_FALSE(star.ActiveSelf()); // switches, does not blend
    // At speed 2 this adds 0.5, so the clip reaches 0.75, exactly the time of the key that
    // activates the star.
    anim.Advance(0.25f);
    EXPECT_TRUE(star.ActiveSelf());
    anim.Advance(10.0f);
    EXPECT_FLOAT_EQ(star.LocalScale().y, 3.0f); // held at the last key
}

} // namespace
