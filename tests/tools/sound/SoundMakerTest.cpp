/*
 * Tests the sound maker on small recipes written out in the tests. Most go from JSON text through
 * SoundBuild::Make to wav bytes or an error text, and good ones are then loaded as an AudioClip so
 * that frame counts and peaks can be measured on the samples. The last two tests work on real
 * files instead: SoundFolder gives each of them an emptied folder, where they check when a wav
 * counts as out of date and what a folder build reports.
 */
#include "SoundBuild.h"
#include "SoundRecipe.h"
#include "SoundSynth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

// Returns null after a failure instead of stopping the test, because ASSERT can't be used in a
// function that returns a value. Callers therefore assert on the result before they use the clip.
std::unique_ptr<eng::AudioClip> MakeClip(const std::string& json)
{
    std::string error;
    const std::optional<std::string> wav = SoundBuild::Make("test", json, error);
    EXPECT_TRUE(wav) << error;
    if (!wav) return nullptr;
    auto clip = eng::AudioClip::FromBytes("test", *wav);
    EXPECT_TRUE(clip.Ok());
    return clip.Ok() ? std::move(clip.Value()) : nullptr;
}

// Largest absolute sample in [from, to), scaled so that 32767 becomes 1.0. The default end is cut
// to the sample count, and an empty range gives 0. The indices count samples, which equal frames
// only because these clips have one channel.
float Peak(const eng::AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    to = std::min(to, clip.Samples().size());
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(clip.Samples()[i] / 32767.0f));
    return peak;
}

TEST(SoundMaker, TinyRecipesBecomeWavsOfTheExpectedLength)
{
    // Expected frames are seconds times the rate, rounded to a whole frame: 0.2 s at 22050 Hz
    // gives 4410, and 0.15 s gives 3307.5, so 3308. The last case sets its own rate, 44100, and
    // gets 22050 frames for half a second.
    const struct
    {
        const char* json;
        std::size_t frames;
    } cases[] = {
        // a fixed length wins over the notes
        {R"({"length": 0.2, "voices": [{"wave": "sine", "note": "A4", "duration": 0.5}]})", 4410},
        // else the last note plus its release: 0.1 + 0.05 s
        {R"({"voices": [{"wave": "square", "freq": 330, "duration": 0.1, "release": 0.05}]})", 3308},
        // plus the echo's tail: echoes at 0.1 s (0.5) and 0.2 s (0.05), each sounding 0.1 s
        {R"({"voices": [{"wave": "saw", "note": "C5", "duration": 0.1, "release": 0}],
             "echo": {"delay": 0.1, "feedback": 0.1, "mix": 0.5}})",
         8820},
        // a loop of sequences lasts whole steps, rests included: 8 eighths at 120 bpm = 2 s
        {R"({"loop": true, "voices": [{"wave": "triangle", "notes": "C4 E4 G4 - . C5 . .", "bpm": 120}]})", 44100},
        {R"({"rate": 44100, "voices": [{"wave": "noise", "duration": 0.5, "release": 0}]})", 22050},
    };
    for (const auto& c : cases)
    {
        auto clip = MakeClip(c.json);
        ASSERT_NE(clip, nullptr) << c.json;
        EXPECT_EQ(clip->Channels(), 1) << c.json;
        EXPECT_EQ(clip->FrameCount(), c.frames) << c.json;
        EXPECT_NEAR(Peak(*clip), 0.8f, 0.01f) << c.json; // normalised to the default peak
    }
}

TEST(SoundMaker, SequenceNotesLandOnTheirSteps)
{
    // 4 quarter notes at 60 bpm with rests between: sound only in seconds 0 and 2.
    auto clip = MakeClip(R"({"length": 4, "voices": [{"wave": "sine", "note": "A4", "notes": "x . x .",
        "step": 1, "bpm": 60, "legato": 0.5, "release": 0.01}]})");
    ASSERT_NE(clip, nullptr);
    // One second in samples at the default rate. Each step lasts 1 s and legato 0.5 sounds half of
    // it, so with the 0.01 s release a note is over at 0.51 s. The silence checks start at 0.6 s,
    // sample 13230, and can ask for exactly zero.
    const std::size_t s = 22050;
    EXPECT_GT(Peak(*clip, 0, s / 2), 0.5f);
    EXPECT_EQ(Peak(*clip, s * 6 / 10, s * 2), 0.0f);
    EXPECT_GT(Peak(*clip, 2 * s, 2 * s + s / 2), 0.5f);
    EXPECT_EQ(Peak(*clip, 2 * s + s * 6 / 10, 4 * s), 0.0f);
}

TEST(SoundMaker, LoopFoldsWhatRingsPastTheEndOntoTheStart)
{
    // The note runs from 0.8 to 1.0 s and its release to 1.3 s, 0.3 s past the fixed length. The
    // text is a printf format whose %s takes the loop flag, so any other percent sign in it would
    // have to be doubled.
    const char* tail = R"({"length": 1.0, "loop": %s, "voices": [{"wave": "sine", "note": "A4", "start": 0.8,
        "duration": 0.2, "release": 0.3}]})";
    char loop[512], once[512];
    std::snprintf(loop, sizeof loop, tail, "true");
    std::snprintf(once, sizeof once, tail, "false");
    auto looped = MakeClip(loop);
    auto cut = MakeClip(once);
    ASSERT_TRUE(looped && cut);
    EXPECT_GT(Peak(*looped, 0, 2205), 0.05f); // the release sounds again in the first 0.1 s
    // The same recipe without loop drops the tail, so the start stays silent until the note at 0.8
    // s.
    EXPECT_EQ(Peak(*cut, 0, 2205), 0.0f);
    EXPECT_EQ(cut->Samples().back(), 0); // a cut-off one-shot fades instead of clicking
}

TEST(SoundMaker, SameRecipeSameBytesAndTheSeedMatters)
{
    const std::string a = R"({"voices": [{"wave": "noise", "duration": 0.1, "seed": 7}]})";
    const std::string b = R"({"voices": [{"wave": "noise", "duration": 0.1, "seed": 8}]})";
    std::string error;
    const auto first = SoundBuild::Make("n", a, error);
    ASSERT_TRUE(first) << error;
    // Compares the whole optional, so a second build that failed would count as a difference too.
    EXPECT_EQ(SoundBuild::Make("n", a, error), first);
    EXPECT_NE(SoundBuild::Make("n", b, error), first);
}

TEST(SoundMaker, BrokenRecipesAreRefusedWithTheReason)
{
    // Each reason is only a part of the expected message, so the wording around it may change
    // freely. Voices are numbered from 1 in messages: the misspelt key in the first voice is
    // reported under "voice 1".
    const struct
    {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"([1, 2])", "JSON object"},
        {R"({"voices": []})", "voices"},
        {R"({"volume": 1, "voices": [{"wave": "sine", "note": "A4", "duration": 1}]})", "unknown key \"volume\""},
        {R"({"voices": [{"wave": "sine", "note": "A4", "duration": 1, "atack": 0.1}]})", "voice 1: unknown key"},
        {R"({"voices": [{"wave": "pulse", "note": "A4", "duration": 1}]})", "unknown wave \"pulse\""},
        {R"({"voices": [{"wave": "sine", "note": "H4", "duration": 1}]})", "unknown note \"H4\""},
        {R"({"voices": [{"wave": "sine", "note": "A4"}]})", "duration is missing"},
        {R"({"voices": [{"wave": "sine", "duration": 1}]})", "freq or note is missing"},
        {R"({"voices": [{"wave": "sine", "notes": "- C4"}]})", "holds nothing"},
        {R"({"voices": [{"wave": "sine", "notes": "C4 Q4"}]})", "unknown note \"Q4\""},
        {R"({"voices": [{"wave": "sine", "notes": "x"}]})", "needs the voice's freq"},
        {R"({"voices": [{"wave": "sine", "notes": "C4", "duration": 1}]})", "no duration"},
        {R"({"rate": 48000, "voices": [{"wave": "sine", "note": "A4", "duration": 1}]})", "rate must be"},
        {R"({"voices": [{"wave": "sine", "note": "A4", "duration": 1, "sustain": 2}]})", "sustain must lie"},
        {R"({"voices": [{"wave": "sine", "note": "A4", "duration": 1, "gain": 0}]})", "silence"},
        {R"({"echo": {"feedback": 1.5}, "voices": [{"wave": "sine", "note": "A4", "duration": 1}]})", "echo: "},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(SoundBuild::Make("bad", c.json, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

// The octave number changes at C, not at A, which is why Cb4 is the same pitch as B3 and not B4.
// The refused names show that letter and octave are both required, that letters must be capitals
// and that octave 9 is out of range.
TEST(SoundMaker, NoteNames)
{
    EXPECT_DOUBLE_EQ(*NoteFrequency("A4"), 440.0);
    EXPECT_DOUBLE_EQ(*NoteFrequency("A5"), 880.0);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.626, 1e-3);
    EXPECT_DOUBLE_EQ(*NoteFrequency("C#4"), *NoteFrequency("Db4"));
    EXPECT_DOUBLE_EQ(*NoteFrequency("Cb4"), *NoteFrequency("B3"));
    for (const char* bad : {"", "A", "H4", "A9", "Ab", "a4", "A#"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

// Gives each test a folder named after it, emptied before the run, so files from an earlier run
// can't affect the result. The folder is left in place afterwards. Only recipes is created; out
// stays absent because both tests start from a state without output.
struct SoundFolder : ::testing::Test
{
    // Must be declared before recipes and out, since members are initialised in declaration order
    // and both build on it.
    fs::path dir =
        fs::path(M3_BINARY_DIR) / "test-output" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path recipes = dir / "recipes";
    fs::path out = dir / "out";
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(recipes);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and its
    // time and content can be read at once. The parent folder must already exist.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(SoundFolder, RebuildsOnlyWhatIsMissingOrOlderThanRecipeOrTool)
{
    const fs::path recipe = recipes / "a.json";
    const fs::path wav = out / "a.wav";
    Write(recipe, "{}");
    // Times are set by hand relative to the recipe's, so the test needs no waiting and doesn't
    // depend on how finely the file system stores them. The wav gets t0 + 1 min: newer than recipe
    // and tool at first, then older than a tool at t0 + 2 min, and last older than a recipe at t0
    // + 3 min.
    const auto t0 = fs::last_write_time(recipe);
    const auto old = t0 - std::chrono::hours(1);
    EXPECT_TRUE(SoundBuild::NeedsRebuild(recipe, wav, old)); // no output yet

    fs::create_directories(out);
    Write(wav, "x");
    fs::last_write_time(wav, t0 + std::chrono::minutes(1));
    EXPECT_FALSE(SoundBuild::NeedsRebuild(recipe, wav, old));
    EXPECT_TRUE(SoundBuild::NeedsRebuild(recipe, wav, t0 + std::chrono::minutes(2))); // a newer tool
    fs::last_write_time(recipe, t0 + std::chrono::minutes(3));
    EXPECT_TRUE(SoundBuild::NeedsRebuild(recipe, wav, old)); // an edited recipe
}

TEST_F(SoundFolder, BuildsGoodRecipesAndNamesTheBadOnes)
{
    Write(recipes / "compose_follow me.json", R"({"voices": [{"wave": "sine", "note": "A4", "duration": 0.1}]})");
    Write(recipes / "broken.json", R"({"voices": [{"wave": "sine"}]})");
    Write(recipes / "notes.txt", "not a recipe");
    // A tool time older than any file, so only the recipe's time can make a wav out of date here.
    const auto old = fs::file_time_type::min();

    SoundBuildReport first = SoundBuild::BuildFolder(recipes, out, old, false);
    // One bad recipe doesn't stop the others, and notes.txt counts neither as built nor as an
    // error.
    EXPECT_EQ(first.built, 1);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_NE(first.errors[0].find("broken.json"), std::string::npos);
    ASSERT_TRUE(fs::exists(out / "compose_follow me.wav"));
    EXPECT_FALSE(fs::exists(out / "broken.wav"));
    // No partial file may remain beside a finished wav.
    EXPECT_FALSE(fs::exists(out / "compose_follow me.wav.partial"));

    SoundBuildReport second = SoundBuild::BuildFolder(recipes, out, old, false);
    // The broken recipe is in neither count: built is 0 and upToDate is 1, for the good one alone.
    EXPECT_EQ(second.built, 0);
    EXPECT_EQ(second.upToDate, 1);
    EXPECT_EQ(SoundBuild::BuildFolder(recipes, out, old, true).built, 1); // forced

    // A missing recipe folder must come back as an entry in errors; an exception would fail the
    // test.
    EXPECT_FALSE(SoundBuild::BuildFolder(dir / "absent", out, old, false).errors.empty());
}

} // namespace
} // namespace m3
