/*
 * Plants JSON nested past the parser's depth limit in four places the game reads, then plays the
 * headless game over it and judges the exit code, the log and the dumped state. RunGame does the
 * play: it fills the options, catches what is logged meanwhile and reads the dump back. SaveStore
 * opens the database the run uses, so a case can plant a record before the run and look for its
 * backup afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "core/PlayerPrefsRecords.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/SqliteKeyValueStore.h"

// Damaged input met by the whole game: each case runs the headless game on it and checks that the input is
// refused with a log line while the run goes on.
namespace
{

namespace fs = std::filesystem;

struct GameRun
{
    // Stays -1 until RunApp has returned.
    int code = -1;
    nlohmann::json dump;
    std::vector<std::string> log;
    // Matches within one stored line, tag included, since lines are kept as "tag: message".
    // Messages of plain Log level are not kept, so they can never match.
    [[nodiscard]] bool Logged(std::string_view part) const
    {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// Calls that share dir share its data folder, so a later run would find the saves of an earlier
// one.
GameRun RunGame(const fs::path& dir, int frames, std::optional<int> stage, const fs::path& assets = {})
{
    GameRun run;
    eng::ScopedLogSink sink(
        [&run](eng::LogLevel level, std::string_view tag, std::string_view message)
        {
            if (level != eng::LogLevel::Log) run.log.push_back(std::string(tag) + ": " + std::string(message));
        });
    m3::Options o;
    o.headless = true;
    o.seed = 1;
    o.frames = frames;
    o.stage = stage;
    o.assetsDir = assets.string();
    o.dataDir = (dir / "data").string();
    o.dumpState = (dir / "dump.json").string();
    run.code = m3::RunApp(o);
    std::ifstream in(dir / "dump.json");
    // With exceptions off, a missing or broken dump becomes a discarded value instead of a throw
    // here. The cases that expect code 2 do not look at it.
    run.dump = nlohmann::json::parse(in, nullptr, false);
    return run;
}

// The game's own store in the data folder, opened as the game opens it.
struct SaveStore
{
    // Either member can come out empty, so both are checked before the first dereference.
    explicit SaveStore(const fs::path& data)
        : store(eng::SqliteKeyValueStore::Open(data / "m3.db", "game")),
          secrets(m3::SecurityPlayerPrefs::Secrets::FromSettings(
              eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json")))
    {
    }
    std::unique_ptr<eng::SqliteKeyValueStore> store;
    std::optional<m3::SecurityPlayerPrefs::Secrets> secrets;
};

// Deep(3) gives "[[[]]]": balanced, valid JSON, so nothing but its depth can get it refused. A
// negative depth would turn into a huge length in the cast.
std::string Deep(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// The stream is a temporary that closes at the end of its statement, so the text is in the file
// before a run starts.
void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

enum class Place
{
    StageRoot,
    UnknownStageKey,
    SaveEntry,
    WeightTableRow,
};

TEST(HostileInput, TooDeepJsonIsRefusedWhereverItSitsAndTheGameGoesOn)
{
    // Unique per process: several checkouts may run this suite at once.
    const fs::path dir = fs::path(testing::TempDir()) / ("m3-hostile-deep-" + std::to_string(getpid()));
    // One past the limit is tightest for StageRoot. The other places add the levels around the
    // value: one for UnknownStageKey, two for SaveEntry (the record and gameInfo) and two for
    // WeightTableRow (the object and List_Prob).
    for (const int depth : {eng::kJsonMaxDepth + 1, 70'000})
        for (const Place place : {Place::StageRoot, Place::UnknownStageKey, Place::SaveEntry, Place::WeightTableRow})
        {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", place " + std::to_string(static_cast<int>(place)));
            // Without this, the save planted or written by one combination would change how the
            // next one starts.
            fs::remove_all(dir);
            const fs::path assets = dir / "assets";
            fs::create_directories(assets);
            switch (place)
            {
            case Place::StageRoot:
            {
                WriteFile(assets / "Data/Stage/1.json", Deep(depth));
                const GameRun run = RunGame(dir, 5, 1, assets);
                EXPECT_EQ(run.code, 2); // a stage named on the command line that cannot start fails the run
                EXPECT_TRUE(run.Logged("nests deeper"));
                EXPECT_TRUE(run.Logged("stage 1 did not load"));
                break;
            }
            case Place::UnknownStageKey:
            {
                std::ifstream in(M3_SOURCE_DIR "/assets/Data/Stage/1.json", std::ios::binary);
                std::string stage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // The splice below cuts off the first character, which is right only if it is the
                // opening brace.
                ASSERT_EQ(stage.front(), '{');
                // A file {"a":1} becomes {"notAField":[[...]],"a":1}. The rest is the real stage,
                // so the refusal can only come from the nesting, even under a key no field reads.
                WriteFile(assets / "Data/Stage/1.json", "{\"notAField\":" + Deep(depth) + "," + stage.substr(1));
                const GameRun run = RunGame(dir, 5, 1, assets);
                EXPECT_EQ(run.code, 2);
                EXPECT_TRUE(run.Logged("nests deeper"));
                break;
            }
            case Place::SaveEntry:
            {
                {
                    // The inner scope closes this store before the run opens the same database.
                    SaveStore save(dir / "data");
                    ASSERT_TRUE(save.store && save.secrets);
                    m3::SecurityPlayerPrefs prefs(*save.store, *save.secrets);
                    prefs.SetString("GameData", "{\"gameInfo\":{\"currentStage\":3,\"x\":" + Deep(depth) + "}}");
                    ASSERT_TRUE(prefs.Save());
                }
                // No stage is named, so unlike the broken stage files this bad input must not fail
                // the run.
                const GameRun run = RunGame(dir, 300, std::nullopt);
                EXPECT_EQ(run.code, 0);
                EXPECT_TRUE(run.Logged("nests deeper"));
                EXPECT_TRUE(run.Logged("\"GameData\" cannot be used"));
                EXPECT_EQ(run.dump.value("frames", 0), 300); // played on with defaults
                SaveStore save(dir / "data");
                m3::SecurityPlayerPrefs prefs(*save.store, *save.secrets);
                // The refused record must survive as backup 1. Only its presence is checked, not
                // its text.
                EXPECT_TRUE(save.store->Has(m3::PlayerPrefsRecords::BackupStoreKey(prefs, "GameData", 1)));
                break;
            }
            case Place::WeightTableRow:
            {
                // This is the only file in the assets folder, so stage 1 itself has to be found
                // elsewhere for the run to reach play.
                WriteFile(assets / "Data/Stage/Item/MysteryData.json", "{\"List_Prob\":[" + Deep(depth) + "]}");
                const GameRun run = RunGame(dir, 30, 1, assets);
                EXPECT_EQ(run.code, 0); // the stage plays without mystery outcomes
                EXPECT_TRUE(run.Logged("nests deeper"));
                EXPECT_TRUE(run.Logged("Data/Stage/Item/MysteryData"));
                EXPECT_EQ(run.dump.value("state", ""), "ThreeMatch");
                break;
            }
            }
        }
    fs::remove_all(dir);
}

} // namespace
