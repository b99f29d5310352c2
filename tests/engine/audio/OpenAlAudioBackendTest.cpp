#include "engine/audio/openal/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng
{
namespace
{

std::unique_ptr<AudioClip> Tone(const std::string& name, float seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050.0f));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    return AudioClip::FromSamples(name, std::move(samples), 22050, 1);
}

// OpenAL mixes in real time, so this only checks that every call goes through on the null driver; timing is
// the virtual backend's business.
TEST(OpenAlAudioBackend, PlaysOnTheNullDriverAndSurvivesADeviceChange)
{
    setenv("ALSOFT_DRIVERS", "null", 0); // read once, at OpenAL's first call in the process
    auto audio = OpenAlAudioBackend::Open();
    if (!audio) GTEST_SKIP() << "OpenAL cannot open even its null device here";

    auto music = Tone("intro_bgm", 3.0f);
    auto click = Tone("button_click", 0.1f);
    std::vector<AudioSourceId> sources = audio->CreateSources(30);
    ASSERT_EQ(sources.size(), 30u);
    const AudioSourceId src = sources[0];

    audio->SetClip(src, music.get());
    audio->SetLoop(src, true);
    audio->SetGain(src, 0.5f);
    audio->SetPitch(src, 1.5f);
    audio->SetPosition(src, {1.0f, 2.0f, 0.0f});
    ASSERT_TRUE(audio->Play(src));
    EXPECT_EQ(audio->State(src), AudioSourceState::Playing);
    audio->SetGain(src, 0.2f);
    EXPECT_FLOAT_EQ(audio->Gain(src), 0.2f);
    EXPECT_TRUE(audio->IsPlaying(src));
    audio->Update(1.0f / 60.0f);

    audio->Pause(src);
    EXPECT_EQ(audio->State(src), AudioSourceState::Paused);
    ASSERT_TRUE(audio->Play(src));
    EXPECT_TRUE(audio->IsPlaying(src));
    audio->Stop(src);
    EXPECT_EQ(audio->State(src), AudioSourceState::Stopped);
    audio->SetTime(src, 1.25f);
    EXPECT_NEAR(audio->Time(src), 1.25f, 1e-3f);
    ASSERT_TRUE(audio->Play(src));
    EXPECT_GE(audio->Time(src), 1.2f); // started from the time it was given

    audio->SetClip(sources[1], click.get());
    ASSERT_TRUE(audio->Play(sources[1]));
    EXPECT_FALSE(audio->Play(sources[2])); // no clip

    std::vector<bool> changes;
    audio->ConfigurationChanged().Subscribe([&](bool deviceChanged) { changes.push_back(deviceChanged); });
    ASSERT_TRUE(audio->ReopenDevice());
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_EQ(audio->State(src), AudioSourceState::Stopped);
    EXPECT_EQ(audio->Clip(src), music.get());
    EXPECT_TRUE(audio->Loop(src));
    EXPECT_FLOAT_EQ(audio->Gain(src), 0.2f);
    EXPECT_FLOAT_EQ(audio->Pitch(src), 1.5f);
    EXPECT_EQ(audio->Position(src), (Vec3{1.0f, 2.0f, 0.0f}));
    (void)audio->ResetOutput(512); // may be unsupported; playback must work either way
    audio->SetTime(src, 2.0f);
    ASSERT_TRUE(audio->Play(src));
    EXPECT_TRUE(audio->IsPlaying(src));
    EXPECT_EQ(audio->SourceCount(), 30u);
}

TEST(AudioBackendFactory, AlwaysHandsOutABackend)
{
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    auto silent = CreateAudioBackend(AudioOutput::Silent);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->Kind(), AudioBackendKind::Virtual);
    EXPECT_TRUE(lines.empty());

    auto device = CreateAudioBackend(AudioOutput::Device);
    ASSERT_NE(device, nullptr);
    // Either OpenAL opened (quietly), or it fell back to silence with exactly one line.
    if (device->Kind() == AudioBackendKind::Virtual)
        EXPECT_EQ(lines.size(), 1u);
    else
        EXPECT_TRUE(lines.empty());
}

// Every scene build takes thirty sources and gives them back when it goes; the output has only a few hundred, so
// without the release the ninth build found none left.
TEST(OpenAlAudioBackend, DestroyedSourcesGoBackToTheOutputSoManyBuildsStillPlay)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto audio = OpenAlAudioBackend::Open();
    if (!audio) GTEST_SKIP() << "OpenAL cannot open even its null device here";
    auto click = Tone("button_click", 0.5f);
    AudioSourceId stale;
    for (int build = 0; build < 20; ++build)
    {
        std::vector<AudioSourceId> sources = audio->CreateSources(30);
        ASSERT_EQ(sources.size(), 30u) << "build " << build;
        audio->SetClip(sources.back(), click.get());
        ASSERT_TRUE(audio->Play(sources.back())) << "build " << build;
        EXPECT_TRUE(audio->IsPlaying(sources.back()));
        if (stale)
        {
            EXPECT_EQ(audio->Clip(stale), nullptr); // an id of an earlier build names nothing
        }
        for (AudioSourceId id : sources)
            audio->DestroySource(id);
        EXPECT_EQ(audio->SourceCount(), 0u);
        EXPECT_FALSE(audio->IsPlaying(sources.back()));
        stale = sources.back();
    }
}

} // namespace
} // namespace eng
