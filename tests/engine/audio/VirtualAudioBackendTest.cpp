/*
 * Drives the virtual audio backend by hand, with no sound device and no real time: playback moves
 * only when a test calls Update with a frame step. Most tests attach a clip to a source, start it,
 * step frames and compare the frame on which it stops with the clip length. Clips are handed over
 * as raw pointers, so the fixture or the test keeps them alive while a source uses them. The later
 * tests build their own backend to check source limits, id reuse, the bounded record of started
 * clips and device changes.
 */
#include "engine/audio/null/VirtualAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Clock.h"

namespace eng
{
namespace
{

// Builds a silent mono clip whose length comes from its sample count alone: 0.5 s at 22050 Hz
// gives 11025 zero samples. A fractional count is cut down to a whole sample.
std::unique_ptr<AudioClip> Clip(const std::string& name, float seconds, int rate = 22050)
{
    return AudioClip::FromSamples(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * static_cast<float>(rate))), rate, 1);
}

// The initializer of src calls audio, so audio has to stay declared before it.
struct VirtualAudio : ::testing::Test
{
    VirtualAudioBackend audio;
    std::unique_ptr<AudioClip> halfSecond = Clip("half", 0.5f);
    std::unique_ptr<AudioClip> other = Clip("other", 1.0f);
    AudioSourceId src = audio.CreateSource();

    // Frames of 1/60 s until the source stops; -1 when it still plays after the cap.
    int FramesUntilStopped(int cap = 1000)
    {
        for (int frame = 1; frame <= cap; ++frame)
        {
            audio.Update(kFrameDt);
            if (!audio.IsPlaying(src)) return frame;
        }
        return -1;
    }
};

TEST_F(VirtualAudio, OneShotEndsOnTheFrameItsLengthIsReachedScaledByPitch)
{
    // Pitch scales how much clip time one frame uses up: 0.5 s is 30 frames at pitch 1, 15 at
    // pitch 2 and 60 at pitch 0.5.
    const struct
    {
        float pitch;
        int frames;
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const auto& c : cases)
    {
        audio.SetClip(src, halfSecond.get());
        audio.SetPitch(src, c.pitch);
        ASSERT_TRUE(audio.Play(src));
        EXPECT_EQ(FramesUntilStopped(), c.frames) << "pitch " << c.pitch;
        // A clip that ran out leaves the time at 0, not at the clip's length, so the next round
        // can play from the start without a SetTime.
        EXPECT_EQ(audio.Time(src), 0.0f);
    }
}

TEST_F(VirtualAudio, LoopKeepsPlayingAndWrapsItsTime)
{
    audio.SetClip(src, halfSecond.get());
    audio.SetLoop(src, true);
    ASSERT_TRUE(audio.Play(src));
    for (int i = 0; i < 40; ++i)
        audio.Update(kFrameDt); // 0.667 s: one wrap
    EXPECT_TRUE(audio.IsPlaying(src));
    EXPECT_NEAR(audio.Time(src), 40.0f / 60.0f - 0.5f, 1e-4f);
    // 600 more frames are 10 s, or 20 further passes; -1 means the cap was reached with the loop
    // still running.
    EXPECT_EQ(FramesUntilStopped(600), -1);

    audio.SetLoop(src, false); // the current pass then ends the clip
    // 640 frames have passed by now, which is 21 passes of 30 frames and 10 more, so about 20
    // remain. The bounds accept anything within one pass, which keeps rounding built up over the
    // wraps from failing the test.
    const int left = FramesUntilStopped();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 30);
}

TEST_F(VirtualAudio, GainChangesApplyWhilePlayingAndAreClamped)
{
    audio.SetClip(src, halfSecond.get());
    ASSERT_TRUE(audio.Play(src));
    audio.Update(kFrameDt);
    audio.SetGain(src, 0.3f);
    EXPECT_TRUE(audio.IsPlaying(src));
    EXPECT_FLOAT_EQ(audio.Gain(src), 0.3f);
    EXPECT_EQ(FramesUntilStopped(), 29); // the gain change neither restarts nor stops the clip

    // Gain is held to 0..1 and pitch has a lower bound; values outside are moved to the nearest
    // bound instead of being refused. The clip has ended by now, so this also shows that a stopped
    // source accepts settings.
    audio.SetGain(src, -1.0f);
    EXPECT_EQ(audio.Gain(src), 0.0f);
    audio.SetGain(src, 2.5f);
    EXPECT_EQ(audio.Gain(src), 1.0f);
    audio.SetPitch(src, 0.0f);
    EXPECT_EQ(audio.Pitch(src), kMinAudioPitch);
}

TEST_F(VirtualAudio, NewClipStopsTheOneBeforeAndBothAreRecorded)
{
    audio.SetClip(src, halfSecond.get());
    ASSERT_TRUE(audio.Play(src));
    audio.Update(kFrameDt);
    audio.SetClip(src, other.get());
    EXPECT_FALSE(audio.IsPlaying(src));
    EXPECT_EQ(audio.Clip(src), other.get());
    EXPECT_EQ(audio.Time(src), 0.0f);
    ASSERT_TRUE(audio.Play(src));
    EXPECT_EQ(FramesUntilStopped(), 60);
    // A clip enters the record when it starts, not when it finishes: "half" was cut off after one
    // frame and is still listed.
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"half", "other"}));
}

TEST_F(VirtualAudio, StopPauseRestartAndTime)
{
    audio.SetClip(src, halfSecond.get());
    ASSERT_TRUE(audio.Play(src));
    for (int i = 0; i < 10; ++i)
        audio.Update(kFrameDt);

    audio.Pause(src);
    EXPECT_EQ(audio.State(src), AudioSourceState::Paused);
    // A paused source must not advance, so this frame leaves the time at 10/60 s and 20 of the 30
    // frames remain after resuming.
    audio.Update(kFrameDt);
    EXPECT_NEAR(audio.Time(src), 10.0f / 60.0f, 1e-5f);
    ASSERT_TRUE(audio.Play(src)); // resumes where it paused
    EXPECT_EQ(FramesUntilStopped(), 20);

    ASSERT_TRUE(audio.Play(src));
    for (int i = 0; i < 10; ++i)
        audio.Update(kFrameDt);
    ASSERT_TRUE(audio.Play(src)); // already playing: from the start again
    EXPECT_EQ(audio.Time(src), 0.0f);

    audio.Stop(src);
    EXPECT_EQ(audio.State(src), AudioSourceState::Stopped);
    EXPECT_EQ(audio.Time(src), 0.0f);

    audio.SetTime(src, 0.25f); // a stopped source starts from the time it was given
    ASSERT_TRUE(audio.Play(src));
    EXPECT_EQ(FramesUntilStopped(), 15);
    // A time past the end is clamped to the clip's length, here 0.5 s.
    audio.SetTime(src, 9.0f);
    EXPECT_FLOAT_EQ(audio.Time(src), 0.5f);
}

TEST_F(VirtualAudio, NothingPlaysWithoutAClipOrOnAnUnknownSource)
{
    EXPECT_FALSE(audio.Play(src));
    // An id this backend never gave out. Setters ignore it and getters answer with defaults, a
    // null clip and gain 1, so callers need no check of their own.
    const AudioSourceId unknown{42, 1};
    audio.SetClip(unknown, halfSecond.get());
    EXPECT_FALSE(audio.Play(unknown));
    EXPECT_FALSE(audio.Play(AudioSourceId{}));
    EXPECT_EQ(audio.Clip(unknown), nullptr);
    EXPECT_EQ(audio.Gain(unknown), 1.0f);
    EXPECT_TRUE(audio.PlayedClips().empty());
}

// A clip of length zero has nothing to wrap around, so looping must not keep it alive. Play still
// succeeds and the first Update ends it.
TEST_F(VirtualAudio, EmptyClipEndsEvenWhenLooping)
{
    auto empty = AudioClip::FromSamples("empty", {}, 22050, 1);
    audio.SetClip(src, empty.get());
    audio.SetLoop(src, true);
    ASSERT_TRUE(audio.Play(src));
    EXPECT_EQ(FramesUntilStopped(), 1);
}

// Both sources share one clip but keep their own position: src ends after 15 + 15 frames, when
// second is only halfway. The record lists both starts, without merging equal names.
TEST_F(VirtualAudio, SourcesAreIndependent)
{
    const AudioSourceId second = audio.CreateSource();
    audio.SetClip(src, halfSecond.get());
    audio.SetClip(second, halfSecond.get());
    ASSERT_TRUE(audio.Play(src));
    for (int i = 0; i < 15; ++i)
        audio.Update(kFrameDt);
    ASSERT_TRUE(audio.Play(second));
    EXPECT_EQ(FramesUntilStopped(), 15);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"half", "half"}));
}

TEST(VirtualAudioBackend, CreatesSourcesUpToItsLimit)
{
    VirtualAudioBackend audio(3);
    // Asking for more than fits gives as many sources as there is room for, here 3 of 5. A single
    // request at the limit gives an id that tests false.
    EXPECT_EQ(audio.CreateSources(5).size(), 3u);
    EXPECT_FALSE(audio.CreateSource());
    EXPECT_EQ(audio.SourceCount(), 3u);
}

TEST(VirtualAudioBackend, ADestroyedSourceIsFreedAndItsIdNeverReachesTheSourceMadeInItsPlace)
{
    VirtualAudioBackend audio(2);
    auto clip = AudioClip::FromSamples("hit", std::vector<std::int16_t>(22050), 22050, 1);
    const AudioSourceId a = audio.CreateSource();
    const AudioSourceId b = audio.CreateSource();
    EXPECT_FALSE(audio.CreateSource()); // at the limit
    audio.SetClip(a, clip.get());
    audio.SetGain(a, 0.3f);
    ASSERT_TRUE(audio.Play(a));

    // The source is destroyed while playing. From here its id reads like an unknown one: not
    // playing, with no clip.
    audio.DestroySource(a);
    EXPECT_EQ(audio.SourceCount(), 1u);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_EQ(audio.Clip(a), nullptr);
    audio.DestroySource(a); // twice, and a null id: ignored
    audio.DestroySource({});
    EXPECT_EQ(audio.SourceCount(), 1u);

    const AudioSourceId c = audio.CreateSource(); // the freed place is given again, under a new id
    ASSERT_TRUE(c);
    EXPECT_NE(c, a);
    EXPECT_EQ(audio.SourceCount(), 2u);
    EXPECT_FLOAT_EQ(audio.Gain(c), 1.0f); // fresh settings, nothing left of the old source
    EXPECT_EQ(audio.Clip(c), nullptr);
    audio.SetClip(c, clip.get());
    ASSERT_TRUE(audio.Play(c));
    audio.Stop(a); // the stale id must not stop the new source
    audio.SetGain(a, 0.0f);
    EXPECT_TRUE(audio.IsPlaying(c));
    EXPECT_FLOAT_EQ(audio.Gain(c), 1.0f);
    EXPECT_FALSE(audio.Play(a));
    EXPECT_FALSE(audio.Play(b)); // b never had a clip; it is untouched by all of this
}

// A long headless run starts clips for hours; the record keeps the recent ones in order and stays bounded.
TEST(VirtualAudioBackend, TheRecordOfClipsPlayedIsBoundedAndKeepsTheMostRecentInOrder)
{
    VirtualAudioBackend audio;
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int i = 0; i < 7; ++i)
        clips.push_back(AudioClip::FromSamples("clip" + std::to_string(i), std::vector<std::int16_t>(100), 22050, 1));
    const AudioSourceId src = audio.CreateSource();
    constexpr std::size_t kLimit = VirtualAudioBackend::kPlayedLimit;
    // The record may grow past kPlayedLimit by up to kPlayedTrim entries before old ones are
    // dropped, so its size is checked against a range, not one value.
    constexpr std::size_t kMost = kLimit + VirtualAudioBackend::kPlayedTrim;
    // Seven clips take turns, so the name of start n is "clip" plus n % 7. Entries lost or swapped
    // in the record then show up as a break in that cycle.
    const auto playNumber = [&](std::size_t n)
    {
        audio.SetClip(src, clips[n % clips.size()].get());
        ASSERT_TRUE(audio.Play(src));
    };
    for (std::size_t n = 0; n < kLimit; ++n) // a normal run: everything is kept
        playNumber(n);
    ASSERT_EQ(audio.PlayedClips().size(), kLimit);
    EXPECT_EQ(audio.PlayedClips().front(), "clip0");

    constexpr std::size_t kTotal = 20 * kLimit + 3;
    for (std::size_t n = kLimit; n < kTotal; ++n)
    {
        playNumber(n);
        ASSERT_LE(audio.PlayedClips().size(), kMost) << "after " << n + 1 << " starts";
    }
    // The total counts every start, including those whose names were dropped from the record.
    EXPECT_EQ(audio.PlayedClipTotal(), kTotal);
    const std::vector<std::string>& kept = audio.PlayedClips();
    ASSERT_GE(kept.size(), kLimit);
    // Entry i belongs to start number kTotal - kept.size() + i. With 23 starts and 10 kept, the
    // first entry would be start 13, which is "clip6".
    for (std::size_t i = 0; i < kept.size(); ++i) // the tail of the run, in start order
        ASSERT_EQ(kept[i], "clip" + std::to_string((kTotal - kept.size() + i) % clips.size())) << i;
    audio.ClearPlayedClips();
    EXPECT_TRUE(audio.PlayedClips().empty());
    EXPECT_EQ(audio.PlayedClipTotal(), 0u);
}

TEST(VirtualAudioBackend, DeviceChangeStopsSourcesAndIsAnnounced)
{
    VirtualAudioBackend audio;
    auto music = AudioClip::FromSamples("intro_bgm", std::vector<std::int16_t>(22050 * 4), 22050, 1);
    const AudioSourceId src = audio.CreateSource();
    audio.SetClip(src, music.get());
    audio.SetLoop(src, true);
    ASSERT_TRUE(audio.Play(src));

    std::vector<bool> seen;
    // Handlers run inside SimulateConfigurationChange, so the checks after each call already see
    // what the handler did.
    audio.ConfigurationChanged().Subscribe(
        [&](bool deviceChanged)
        {
            seen.push_back(deviceChanged);
            if (!deviceChanged) return;
            EXPECT_FALSE(audio.IsPlaying(src)); // handlers see the stopped source and may restart it
            EXPECT_TRUE(audio.ResetOutput(512));
            // The time is set between the stop and Play, because a stopped source starts from the
            // time it was given. No Update follows, so the final check still reads 1.5.
            audio.SetTime(src, 1.5f);
            EXPECT_TRUE(audio.Play(src));
        });
    audio.SimulateConfigurationChange(false);
    EXPECT_TRUE(audio.IsPlaying(src));
    audio.SimulateConfigurationChange(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(audio.IsPlaying(src));
    EXPECT_FLOAT_EQ(audio.Time(src), 1.5f);
    EXPECT_TRUE(audio.Loop(src));
    EXPECT_EQ(audio.LastResetBufferFrames(), 512);
    // A buffer of zero frames is refused and not counted, so the count stays at the one reset made
    // by the handler.
    EXPECT_FALSE(audio.ResetOutput(0));
    EXPECT_EQ(audio.ResetCount(), 1);
}

} // namespace
} // namespace eng
