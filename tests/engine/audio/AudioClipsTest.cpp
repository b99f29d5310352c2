/*
 * Checks the clip store: a name is looked up in the cache, then read through a callback or from a
 * folder, decoded and kept. Counting reads and log lines shows that failures are remembered as
 * well as successes. Clips are compared by pointer, because callers hold on to the pointer they
 * were given.
 */
#include "engine/audio/AudioClips.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AudioTestClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng
{
namespace
{

namespace fs = std::filesystem;

struct LogCapture
{
    // Declared before the sink, so it is built first and destroyed last; the sink writes into it
    // for as long as it exists.
    std::vector<std::string> lines;
    ScopedLogSink sink{[this](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); }};
};

fs::path FreshDir(const std::string& name)
{
    // Emptied first, so files from an earlier run cannot satisfy a lookup. Each test needs its own
    // name, or it would delete another's files.
    const fs::path dir = fs::path(M3_BINARY_DIR) / "test-output" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// An Ogg Vorbis file made with libsndfile itself, so the decoder is checked against a real encoder.
bool WriteOgg(const fs::path& path, int sampleRate, float seconds)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    // This call counts frames, which equals the number of samples because the file is mono.
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing finishes the file, so it must happen before anything reads it.
    sf_close(f);
    return true;
}

TEST(AudioClips, LoadsByNameOnceAndCaches)
{
    int reads = 0;
    AudioClips clips(
        [&](std::string_view name) -> std::optional<std::string>
        {
            ++reads;
            if (name != "coin") return std::nullopt;
            return test::MakeWav(22050, 1, std::vector<std::int16_t>(2205, 5));
        });
    const AudioClip* first = clips.Get("coin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "coin");
    EXPECT_EQ(clips.Get("coin"), first);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(clips.LoadedCount(), 1u);
}

TEST(AudioClips, MissingOrBrokenClipIsNullWithOneWarning)
{
    int reads = 0;
    AudioClips clips(
        [&](std::string_view name) -> std::optional<std::string>
        {
            ++reads;
            if (name == "broken") return std::string("RIFF....garbage");
            return std::nullopt;
        });
    LogCapture log;
    // Six failing lookups may cause only two reads and two warnings, one for each name, so a
    // missing sound asked for every frame neither floods the log nor reads again.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(clips.Get("nope"), nullptr);
        EXPECT_EQ(clips.Get("broken"), nullptr);
    }
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("nope"), std::string::npos);
    EXPECT_NE(log.lines[1].find("broken"), std::string::npos);
    EXPECT_EQ(reads, 2);
}

TEST(AudioClips, NamesThatLeaveTheFolderAreRefusedUnread)
{
    int reads = 0;
    AudioClips clips(
        [&](std::string_view) -> std::optional<std::string>
        {
            ++reads;
            // Any name that got this far would yield a valid clip, so a null result can only come
            // from the check on the name.
            return test::MakeWav(22050, 1, {1, 2, 3});
        });
    LogCapture log;
    for (const char* name : {"../settings", "a/b", "a\\b", "", ".."})
        EXPECT_EQ(clips.Get(name), nullptr) << name;
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST(AudioClips, ReadsWavThenOggFromTheFolder)
{
    const fs::path dir = FreshDir("AudioClips_Folder");
    WriteFile(dir / "drop.wav", test::MakeWav(22050, 1, std::vector<std::int16_t>(11025, 3)));
    // There is no WAV of this name, so the lookup has to go on to the Ogg file.
    ASSERT_TRUE(WriteOgg(dir / "intro_bgm.ogg", 22050, 0.25f));
    WriteFile(dir / "compose_follow me.wav", test::MakeWav(22050, 1, std::vector<std::int16_t>(220, 3)));

    AudioClips clips(dir);
    const AudioClip* drop = clips.Get("drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_FLOAT_EQ(drop->Length(), 0.5f);
    const AudioClip* music = clips.Get("intro_bgm");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->Length(), 0.25f, 0.01f);
    EXPECT_NE(clips.Get("compose_follow me"), nullptr); // clip names may hold a space
}

TEST(AudioClips, AddKeepsTheClipAlreadyHandedOut)
{
    // With an empty reader, a clip can come only from Add.
    AudioClips clips(AudioClips::Reader{});
    ASSERT_TRUE(clips.Add(AudioClip::FromSamples("tone", {1, 2}, 22050, 1)));
    const AudioClip* tone = clips.Get("tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_FALSE(clips.Add(AudioClip::FromSamples("tone", {9}, 22050, 1)));
    EXPECT_EQ(clips.Get("tone"), tone);
    // Two frames prove that the one-frame clip did not replace the first.
    EXPECT_EQ(tone->FrameCount(), 2u);
}

} // namespace
} // namespace eng
