#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// The fixture's animations: "idle" loops over 1 s with "flap" at 0.5 s; "play" runs 0.5 s with "start" at 0,
// "hit" at 0.25 and "end" at 0.5; "hop" holds the body 1 up for 0.5 s; "full" keys slot colour and attachment.
class AnimationStateTest : public ::testing::Test
{
protected:
    AnimationStateTest() : data(test::LoadCreature()), state(data)
    {
        state.onComplete.Subscribe([this](int track, std::string_view name)
                                   { log.push_back("complete " + std::to_string(track) + " " + std::string(name)); });
        state.onEvent.Subscribe([this](int track, const eng::SkeletonEventData& e)
                                { log.push_back("event " + std::to_string(track) + " " + e.name); });
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            state.Update(kDt);
    }

    eng::SkeletonData data;
    eng::AnimationState state;
    std::vector<std::string> log;
};

TEST_F(AnimationStateTest, UnknownNamesAndTracksAreRefused)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    EXPECT_FALSE(state.SetAnimation(0, "walk", true));
    EXPECT_FALSE(state.AddAnimation(0, "walk", true, 0.0f));
    EXPECT_FALSE(state.SetAnimation(-1, "idle", true));
    EXPECT_FALSE(state.SetAnimation(eng::AnimationState::kMaxTracks, "idle", true));
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_FALSE(state.HasAnimation(0));
    EXPECT_EQ(state.CurrentAnimationName(0), "");
    EXPECT_FALSE(state.IsComplete(0));
}

TEST_F(AnimationStateTest, QueuedAnimationFollowsAOneShot)
{
    ASSERT_TRUE(state.SetAnimation(0, "play", false));
    ASSERT_TRUE(state.AddAnimation(0, "idle", true, 0.0f));
    Step(15);
    EXPECT_EQ(state.CurrentAnimationName(0), "play");
    EXPECT_FALSE(state.IsComplete(0));
    Step(16); // 0.5167 s: play ended, idle runs with the time left over
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
    EXPECT_NEAR(state.TrackTime(0), 1.0f / 60.0f, 1e-4f);
    EXPECT_FALSE(state.IsComplete(0));
    Step(180); // a loop stays on its track
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
    EXPECT_TRUE(state.IsComplete(0));
}

TEST_F(AnimationStateTest, QueueAfterALoopWaitsForTheEndOfItsPass)
{
    ASSERT_TRUE(state.SetAnimation(0, "idle", true));
    state.Update(1.3f);
    ASSERT_TRUE(state.AddAnimation(0, "play", false, 0.0f));
    state.Update(0.6f);
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
    state.Update(0.2f);
    EXPECT_EQ(state.CurrentAnimationName(0), "play");
    EXPECT_NEAR(state.TrackTime(0), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, QueueDelaysAndEmptyTracks)
{
    // A positive delay counts from the start of the entry before it.
    ASSERT_TRUE(state.SetAnimation(0, "idle", true));
    ASSERT_TRUE(state.AddAnimation(0, "play", false, 0.3f));
    ASSERT_TRUE(state.AddAnimation(0, "hop", false, 0.0f)); // after play's end
    state.Update(0.29f);
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
    state.Update(0.02f);
    EXPECT_EQ(state.CurrentAnimationName(0), "play");
    state.Update(0.5f);
    EXPECT_EQ(state.CurrentAnimationName(0), "hop");

    // Added to a finished one-shot, it starts at once and from its beginning.
    ASSERT_TRUE(state.SetAnimation(1, "play", false));
    state.Update(2.0f);
    ASSERT_TRUE(state.AddAnimation(1, "hop", false, 0.0f));
    state.Update(0.1f);
    EXPECT_EQ(state.CurrentAnimationName(1), "hop");
    EXPECT_NEAR(state.TrackTime(1), 0.1f, 1e-5f);

    // On an empty track the entry is current at once but waits out its delay before it poses anything.
    ASSERT_TRUE(state.AddAnimation(2, "hop", false, 0.2f));
    EXPECT_EQ(state.CurrentAnimationName(2), "hop");
    state.ClearTrack(0);
    state.ClearTrack(1);
    eng::Skeleton sk(data);
    const int body = sk.FindBone("body");
    state.Update(0.1f);
    state.Apply(sk);
    EXPECT_FLOAT_EQ(sk.Bone(body).y, 0.5f);
    state.Update(0.15f);
    state.Apply(sk);
    EXPECT_FLOAT_EQ(sk.Bone(body).y, 1.5f);
}

TEST_F(AnimationStateTest, CompletionFiresOncePerEndEvenWithLargeSteps)
{
    ASSERT_TRUE(state.SetAnimation(0, "play", false));
    Step(120);
    state.Update(10.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete 0 play"), 1);

    log.clear();
    ASSERT_TRUE(state.SetAnimation(0, "play", false)); // a new entry completes again
    state.Update(10.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete 0 play"), 1);

    log.clear();
    ASSERT_TRUE(state.SetAnimation(0, "idle", true));
    Step(185); // three whole passes
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete 0 idle"), 3);
}

TEST_F(AnimationStateTest, EventsFireOnceInOrderWhateverTheStep)
{
    ASSERT_TRUE(state.SetAnimation(0, "play", false));
    state.Update(5.0f);
    state.Update(5.0f);
    const std::vector<std::string> expected{"event 0 start", "event 0 hit", "event 0 end", "complete 0 play"};
    EXPECT_EQ(log, expected);

    log.clear();
    ASSERT_TRUE(state.SetAnimation(0, "play", false));
    Step(60);
    EXPECT_EQ(log, expected);

    // Across the wrap of a loop: flap at 0.5 of the second pass, after the first pass's completion.
    log.clear();
    ASSERT_TRUE(state.SetAnimation(3, "idle", true));
    state.Update(0.6f);
    state.Update(0.3f);
    state.Update(0.7f);
    EXPECT_EQ(log, (std::vector<std::string>{"event 3 flap", "complete 3 idle", "event 3 flap"}));
}

TEST_F(AnimationStateTest, HandlersMayChangeTheStateTheyAreCalledFrom)
{
    state.onComplete.Subscribe(
        [this](int track, std::string_view name)
        {
            if (name == "play") state.SetAnimation(track, "idle", true);
        });
    ASSERT_TRUE(state.SetAnimation(0, "play", false));
    state.Update(0.6f);
    EXPECT_EQ(state.CurrentAnimationName(0), "idle");
    state.Update(0.5f);
    EXPECT_EQ(log.back(), "event 0 flap");
}

TEST_F(AnimationStateTest, TimeScalesMultiply)
{
    state.SetTimeScale(2.0f);
    ASSERT_TRUE(state.SetAnimation(0, "play", false, 2.0f));
    state.Update(0.12f);
    EXPECT_FALSE(state.IsComplete(0));
    state.Update(0.01f);
    EXPECT_TRUE(state.IsComplete(0));
    EXPECT_FLOAT_EQ(state.TrackTimeScale(0), 2.0f);

    ASSERT_TRUE(state.SetAnimation(0, "play", false)); // a new entry starts at its own default
    EXPECT_FLOAT_EQ(state.TrackTimeScale(0), 1.0f);
    state.SetTrackTimeScale(0, 0.0f);
    state.Update(1.0f);
    EXPECT_FLOAT_EQ(state.TrackTime(0), 0.0f);
}

TEST_F(AnimationStateTest, ClearTrackAndClearTracks)
{
    ASSERT_TRUE(state.SetAnimation(0, "idle", true));
    ASSERT_TRUE(state.AddAnimation(0, "play", false, 0.0f));
    ASSERT_TRUE(state.SetAnimation(2, "hop", false));
    state.ClearTrack(0);
    EXPECT_FALSE(state.HasAnimation(0));
    EXPECT_TRUE(state.HasAnimation(2));
    state.Update(2.0f);
    EXPECT_FALSE(state.HasAnimation(0)) << "the queue went with the track";
    EXPECT_EQ(log, std::vector<std::string>{"complete 2 hop"});
    state.ClearTracks();
    EXPECT_FALSE(state.HasAnimation(2));
    state.ClearTrack(9); // harmless on an unused track
}

TEST_F(AnimationStateTest, ApplyPosesFromTheSetupPoseTrackByTrack)
{
    eng::Skeleton sk(data);
    ASSERT_TRUE(sk.SetSkin("line_x"));
    const int body = sk.FindBone("body");
    const int wing = sk.FindBone("wingL");

    ASSERT_TRUE(state.SetAnimation(0, "idle", true));
    state.Update(0.25f);
    state.Apply(sk);
    EXPECT_NEAR(sk.Bone(body).y, 0.6f, 1e-5f);         // setup 0.5 + half way to 0.2
    EXPECT_NEAR(sk.Bone(wing).rotation, 35.0f, 1e-4f); // setup 20 + 15

    ASSERT_TRUE(state.SetAnimation(1, "hop", false)); // the higher track wins on the body, idle keeps the wing
    ASSERT_TRUE(state.SetAnimation(2, "play", false));
    state.Update(0.25f);
    state.Apply(sk);
    EXPECT_NEAR(sk.Bone(body).y, 1.5f, 1e-5f);
    EXPECT_NEAR(sk.Bone(wing).rotation, 50.0f, 1e-4f);
    EXPECT_NEAR(sk.Bone(body).scaleX, 1.5f, 1e-5f);
    EXPECT_NEAR(sk.Bone(body).scaleY, 0.75f, 1e-5f);

    // Slot keys: a stepped colour, and an attachment hidden and shown again; before the first key, the setup one.
    state.ClearTracks();
    const int bodySlot = sk.FindSlot("body");
    const int mark = sk.FindSlot("mark");
    ASSERT_TRUE(state.SetAnimation(0, "full", true));
    struct Case
    {
        float step;
        float green;
        const char* attachment;
    };
    const Case cases[] = {{0.1f, 1.0f, "mark"}, {0.2f, 1.0f, ""}, {0.2f, 0.5f, ""}, {0.2f, 0.5f, "mark"}};
    for (const Case& c : cases)
    {
        state.Update(c.step);
        state.Apply(sk);
        EXPECT_FLOAT_EQ(sk.Slot(bodySlot).color.g, c.green) << state.TrackTime(0);
        EXPECT_EQ(sk.Slot(mark).attachment, c.attachment) << state.TrackTime(0);
    }
    eng::DrawList list;
    sk.Draw(list, {}, 0.0f);
    EXPECT_EQ(list.Commands().size(), 2u); // the default skin's body and the mark, shown again

    state.ClearTracks();
    state.Apply(sk);
    EXPECT_FLOAT_EQ(sk.Bone(body).y, 0.5f);
    EXPECT_FLOAT_EQ(sk.Bone(body).scaleX, 1.0f);
    EXPECT_FLOAT_EQ(sk.Slot(bodySlot).color.g, 1.0f);
}

} // namespace
