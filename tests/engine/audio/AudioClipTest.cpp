/*
 * Checks how AudioClip turns encoded bytes or raw samples into a clip, and which input it refuses.
 * The encoded input is made in memory by MakeWav, so the expected samples are known exactly.
 * FromBytes reports a failure as an error code, while FromSamples returns null.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "AudioTestClips.h"

namespace eng
{
namespace
{

TEST(AudioClip, DecodesMonoWavBytes)
{
    std::vector<std::int16_t> samples(11025);
    // A ramp from -1000 to 999 that repeats, so lost signs or swapped samples would show in the
    // comparison.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 2000 - 1000);
    auto clip = AudioClip::FromBytes("beep", test::MakeWav(22050, 1, samples));
    ASSERT_TRUE(clip.Ok());
    const AudioClip& c = *clip.Value();
    EXPECT_EQ(c.Name(), "beep");
    EXPECT_EQ(c.SampleRate(), 22050);
    EXPECT_EQ(c.Channels(), 1);
    EXPECT_EQ(c.FrameCount(), 11025u);
    EXPECT_FLOAT_EQ(c.Length(), 0.5f);
    EXPECT_EQ(c.Samples(), samples);
}

TEST(AudioClip, StereoLengthCountsFramesNotSamples)
{
    // 8820 samples are 4410 stereo frames, and 4410 / 44100 = 0.1 s; counting samples would give
    // 0.2 s.
    const std::vector<std::int16_t> samples(2 * 4410, 7);
    auto clip = AudioClip::FromBytes("st", test::MakeWav(44100, 2, samples));
    ASSERT_TRUE(clip.Ok());
    EXPECT_EQ(clip.Value()->Channels(), 2);
    EXPECT_EQ(clip.Value()->FrameCount(), 4410u);
    EXPECT_FLOAT_EQ(clip.Value()->Length(), 0.1f);
}

TEST(AudioClip, MixesMoreThanTwoChannelsDownToMono)
{
    // Two frames of four channels, each averaged: 1000 / 4 = 250 and -800 / 4 = -200.
    auto clip = AudioClip::FromBytes("quad", test::MakeWav(8000, 4, {100, 200, 300, 400, -400, -400, 0, 0}));
    ASSERT_TRUE(clip.Ok());
    EXPECT_EQ(clip.Value()->Channels(), 1);
    EXPECT_EQ(clip.Value()->Samples(), (std::vector<std::int16_t>{250, -200}));
}

TEST(AudioClip, RefusesBytesThatAreNoSound)
{
    const std::string wav = test::MakeWav(22050, 1, std::vector<std::int16_t>(100, 1));
    const struct
    {
        std::string bytes;
        AudioClipError error;
    } cases[] = {
        {"", AudioClipError::Empty},
        {"this is not a sound file at all, just text", AudioClipError::Unreadable},
        {wav.substr(0, 20), AudioClipError::Unreadable}, // header cut short
    };
    for (const auto& c : cases)
    {
        auto clip = AudioClip::FromBytes("bad", c.bytes);
        ASSERT_FALSE(clip.Ok()) << c.bytes.size();
        // The size identifies the case, as the bytes themselves may be binary.
        EXPECT_EQ(clip.Error(), c.error) << c.bytes.size();
    }
}

TEST(AudioClip, FromSamplesRefusesImpossibleLayouts)
{
    EXPECT_EQ(AudioClip::FromSamples("a", {1, 2}, 22050, 0), nullptr);
    // Three samples would fill one frame of three channels, so it is the channel count that is
    // refused.
    EXPECT_EQ(AudioClip::FromSamples("a", {1, 2, 3}, 22050, 3), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", {1, 2}, 0, 1), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("a", {1, 2, 3}, 22050, 2), nullptr); // half a stereo frame
    auto ok = AudioClip::FromSamples("a", {1, 2, 3, 4}, 22050, 2);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->FrameCount(), 2u);
    EXPECT_NE(ok->Serial(), AudioClip::FromSamples("b", {1}, 22050, 1)->Serial());
}

} // namespace
} // namespace eng
