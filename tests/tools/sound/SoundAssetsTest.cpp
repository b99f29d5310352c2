/*
 * Holds the recipe files on disk to the lists of clip names kept here. The first test compares
 * names in both directions, so a listed clip without a recipe and a recipe without a listed clip
 * both fail. The second takes the recipes one by one through parsing, rendering to wav bytes and
 * loading by the engine's AudioClip, and checks loop flag, length and sample rate on the way. The
 * lists also decide which limits a recipe must meet, so moving a name between them changes what is
 * asked of its sound.
 */
#include "SoundBuild.h"
#include "SoundRecipe.h"
#include "SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/AudioClip.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

const fs::path kRecipes = fs::path(M3_SOURCE_DIR) / "assets" / "Sound";

// Every clip the game plays by name. A name missing here is a silent gap in the game.
const std::set<std::string> kMusic{"intro_bgm", "play_bgm1", "play_bgm2", "clear_bgm"};
// A name here must also stand in kEffects, because the name test looks only at kMusic and
// kEffects; box_open is in both. Being listed here changes the expected loop flag alone: the
// length limits stay those of an effect.
const std::set<std::string> kLooped{"box_open"}; // effects started with loop on
// Names are file stems without .json and are compared exactly, blanks included, as in
// "compose_follow me". A new effect needs both its name here and its recipe file, or the first
// test fails.
const std::set<std::string> kEffects{"4m",
                                     "5m",
                                     "tm",
                                     "5move_reminder",
                                     "ad_box",
                                     "bear_destroy",
                                     "bear_goal",
                                     "bear_jump",
                                     "blockchange",
                                     "bomb",
                                     "bottle_destroy",
                                     "box_open",
                                     "bread_destroy",
                                     "butterfly_ready",
                                     "button_click",
                                     "buy",
                                     "cage_destroy",
                                     "ch_2",
                                     "chameleon_changed",
                                     "coin",
                                     "combo1",
                                     "combo2",
                                     "combo3",
                                     "combo4",
                                     "combo5",
                                     "compose_well_done",
                                     "compose_perfect",
                                     "compose_victory",
                                     "compose_fantastic",
                                     "compose_amazing",
                                     "compose_follow me",
                                     "cracker_destroy",
                                     "cre_candy2",
                                     "create_bonus",
                                     "crossbomb",
                                     "defense_destroy",
                                     "drop",
                                     "food_down",
                                     "ghost_sound",
                                     "ice_crush",
                                     "icecream_grows",
                                     "icecream_removed",
                                     "jellymon_eat",
                                     "jellymon_jump",
                                     "lightning",
                                     "line",
                                     "line_ready",
                                     "mcolor",
                                     "object_down",
                                     "play_click",
                                     "popup",
                                     "reward",
                                     "shuffle",
                                     "spiral_destroy",
                                     "star1",
                                     "star2",
                                     "star3",
                                     "star_c",
                                     "swish",
                                     "timebomb_destroy",
                                     "timebomb_explode",
                                     "timebomb_ticking",
                                     "w_crush"};

// A file that can't be opened gives an empty string, not an error; binary mode keeps the line ends
// as they are on disk.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundAssets, EveryClipTheGamePlaysHasARecipe)
{
    std::set<std::string> present;
    // The iterator doesn't enter subfolders, and it throws if the folder is missing, which fails
    // the test.
    for (const auto& e : fs::directory_iterator(kRecipes))
        if (e.path().extension() == ".json") present.insert(e.path().stem().string());
    for (const std::set<std::string>* names : {&kMusic, &kEffects})
        for (const std::string& name : *names)
            EXPECT_TRUE(present.contains(name)) << "no recipe for " << name;
    for (const std::string& name : present)
        EXPECT_TRUE(kMusic.contains(name) || kEffects.contains(name)) << name << " is played by nothing";
}

TEST(SoundAssets, EveryRecipeParsesRendersAndFitsItsUse)
{
    int checked = 0;
    for (const auto& e : fs::directory_iterator(kRecipes))
    {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        // Adds the recipe's name to each failure reported until the end of this loop pass, since
        // most checks below don't print it.
        SCOPED_TRACE(name);
        const std::string json = ReadText(e.path());
        SoundRecipeParse parsed = ParseSoundRecipe(name, json);
        // ASSERT leaves the whole test, so recipes after the first one that doesn't parse go
        // unchecked in that run. A failed EXPECT lets the loop go on.
        ASSERT_TRUE(parsed.recipe) << parsed.error;
        const SoundRecipe& r = *parsed.recipe;
        const double length = SoundSynth::Length(r);
        const bool music = kMusic.contains(name);
        if (music)
        {
            EXPECT_TRUE(r.loop);
            EXPECT_GE(length, 8.0);
            EXPECT_LE(length, 20.0);
        }
        else
        {
            // Checked both ways: an effect that loops without being in kLooped fails just like a
            // listed one that doesn't loop.
            EXPECT_EQ(r.loop, kLooped.contains(name));
            EXPECT_GE(length, 0.05);
            EXPECT_LE(length, 1.5);
        }

        std::string error;
        const std::optional<std::string> wav = SoundBuild::Make(name, json, error);
        ASSERT_TRUE(wav) << error;
        auto clip = eng::AudioClip::FromBytes(name, *wav);
        ASSERT_TRUE(clip.Ok());
        // The length worked out from the recipe must match the rendered clip to 1 ms. Rounding to
        // whole frames stays far below that, as one frame at 22050 Hz lasts about 0.045 ms.
        EXPECT_NEAR(clip.Value()->Length(), length, 1e-3);
        EXPECT_TRUE(clip.Value()->SampleRate() == 22050 || clip.Value()->SampleRate() == 44100);

        if (r.loop)
        {
            // Seamless: the step from the last sample back to the first is no bigger than the clip's own steps.
            const auto& s = clip.Value()->Samples();
            // The limit comes from the clip itself, so loud or bright sounds may have a larger
            // seam: with a biggest inner step of 900, a seam of 700 passes and one of 1200 fails.
            int biggest = 0;
            for (std::size_t i = 1; i < s.size(); ++i)
                biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), biggest);
        }
        ++checked;
    }
    // Without this, a folder holding no .json files would pass with nothing checked.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace m3
