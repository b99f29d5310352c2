#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "StoredConsent.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/SavedTerms.h"
#include "core/GameData.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace
{

// A folder of this process's own: several test runs may share the machine's temporary folder.
std::filesystem::path TestDir(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
}

nlohmann::json RunHeadless(const std::filesystem::path& data, const std::filesystem::path& dump, int frames,
                           std::optional<int> stage = std::nullopt, const std::string& assets = {}, int expectCode = 0,
                           bool autoplay = false, std::uint32_t seed = 1, const std::string& script = {},
                           const std::string& player = "hint")
{
    m3::Options o;
    o.script = script;
    o.autoplay = autoplay;
    o.player = player;
    o.seed = seed;
    o.stage = stage;
    o.assetsDir = assets;
    o.headless = true;
    o.frames = frames;
    o.dataDir = data.string();
    o.dumpState = dump.string();
    EXPECT_EQ(m3::RunApp(o), expectCode);
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

// The save record as the game reads it back from the data folder.
std::string StoredGameData(const std::filesystem::path& data)
{
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
    if (!store || !secrets) return "no store";
    m3::SecurityPlayerPrefs prefs(*store, *secrets);
    const auto record = m3::GameData::LoadData(prefs);
    return record ? record->ToJsonText() : "no save";
}

// Writes a save record with the two sound options into the data folder, as an earlier run would have left it.
void StoreSoundOptions(const std::filesystem::path& data, bool music, bool effects)
{
    std::filesystem::create_directories(data);
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
    ASSERT_TRUE(store && secrets);
    m3::SecurityPlayerPrefs prefs(*store, *secrets);
    m3::GameData record;
    record.gameOption.GamePlayFirst = false;
    record.gameOption.Bg_Snd = music;
    record.gameOption.Effect_Snd = effects;
    ASSERT_TRUE(record.SaveData(prefs));
}

TEST(App, FirstStartPlaysStageOneAndTheNextGoesToTheMapKeepingTheSave)
{
    const std::filesystem::path dir = TestDir("m3-app-test");
    std::filesystem::remove_all(dir);
    m3::test::AcceptTerms(dir / "data");
    ASSERT_TRUE(m3::test::StoreAcceptedConsent(dir / "data"));
    const nlohmann::json first = RunHeadless(dir / "data", dir / "1.json", 300);
    EXPECT_EQ(first.value("state", ""), "ThreeMatch");
    EXPECT_EQ(first.value("frames", 0), 300);
    const nlohmann::json second = RunHeadless(dir / "data", dir / "2.json", 300);
    EXPECT_EQ(second.value("state", ""), "WorldMap");
    const nlohmann::json third = RunHeadless(dir / "data", dir / "3.json", 300);
    EXPECT_EQ(third["wallet"], second["wallet"]);
    const std::string saved = StoredGameData(dir / "data");
    EXPECT_NE(saved.find("\"GamePlayFirst\":false"), std::string::npos) << saved;
    RunHeadless(dir / "data", dir / "4.json", 300);
    // A run that plays nothing keeps the record as it was, but for the seconds spent in the game, which only grow.
    const auto withoutPlayTime = [](const std::string& record)
    { return std::regex_replace(record, std::regex(R"("playSeconds":\d+)"), "\"playSeconds\":_"); };
    const auto playSeconds = [](const std::string& record)
    {
        std::smatch m;
        return std::regex_search(record, m, std::regex(R"("playSeconds":(\d+))")) ? std::stoi(m[1]) : -1;
    };
    EXPECT_EQ(withoutPlayTime(StoredGameData(dir / "data")), withoutPlayTime(saved));
    EXPECT_GT(playSeconds(StoredGameData(dir / "data")), playSeconds(saved));
    std::filesystem::remove_all(dir);
}

} // namespace

namespace
{

// A stage straight from the command line plays by the saved sound options too: with both off nothing sounds.
TEST(App, AStageFromTheCommandLineKeepsTheSavedSoundOptions)
{
    const std::filesystem::path dir = TestDir("m3-app-sound");
    std::filesystem::remove_all(dir);
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        StoreSoundOptions(dir / "data", on, on);
        const nlohmann::json dump = RunHeadless(dir / "data", dir / "s.json", 120, 1, {}, 0, true);
        ASSERT_TRUE(dump.contains("clips"));
        bool music = false;
        for (const auto& clip : dump["clips"])
            music = music || clip.get<std::string>().starts_with("play_bgm");
        EXPECT_EQ(music, on);
        EXPECT_EQ(dump["clips"].empty(), !on);
    }
    std::filesystem::remove_all(dir);
}

// A fresh start waits on the terms before anything else; OK stores the acceptance and start-up goes on to the
// first stage, and the next start asks no more.
TEST(App, AFreshStartAsksForTheTermsAndGoesOnOnlyOnceTheyAreAccepted)
{
    const std::filesystem::path dir = TestDir("m3-app-terms");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(m3::test::StoreAcceptedConsent(dir / "data")); // the terms alone are asked for here
    const nlohmann::json waiting = RunHeadless(dir / "data", dir / "w.json", 600);
    EXPECT_EQ(waiting.value("state", ""), "Main");
    EXPECT_EQ(waiting["windows"], nlohmann::json::array({"agreement_window"}));
    // Escape does not dismiss it; OK does (tapped until it is there: the splash comes first).
    std::ofstream script(dir / "ok.txt");
    script << "500 key Escape\n";
    for (int frame = 520; frame <= 600; frame += 20)
        script << frame << " tap OnClickOk\n";
    script.close();
    const nlohmann::json accepted =
        RunHeadless(dir / "data", dir / "a.json", 900, std::nullopt, {}, 0, false, 1, (dir / "ok.txt").string());
    EXPECT_EQ(accepted.value("state", ""), "ThreeMatch");
    const nlohmann::json again = RunHeadless(dir / "data", dir / "b.json", 600);
    EXPECT_EQ(again.value("state", ""), "WorldMap");
    ASSERT_TRUE(again["windows"].is_array());
    for (const auto& w : again["windows"])
        EXPECT_NE(w, "agreement_window");
    std::filesystem::remove_all(dir);
}

// A script taps buttons by name: the goals window that opens a stage closes through its play button, and the dump
// lists the windows still open.
TEST(App, AScriptTapsAWindowButtonByName)
{
    const std::filesystem::path dir = TestDir("m3-app-tap");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.txt") << "30 tap PlayButton\n40 tap NoSuchButton\n";
    const nlohmann::json before = RunHeadless(dir / "data", dir / "a.json", 20, 1);
    EXPECT_EQ(before["windows"], nlohmann::json::array({"mission_window"}));
    const nlohmann::json after =
        RunHeadless(dir / "data", dir / "b.json", 100, 1, {}, 0, false, 1, (dir / "s.txt").string());
    EXPECT_EQ(after["windows"], nlohmann::json::array());
    std::filesystem::remove_all(dir);
}

// The stage screen's editor button: in a run with the editor a tap ends the run and names the stage being played
// (the stage was already on screen when the run set the hand-off); without the editor the button is not there.
TEST(App, TheEditorButtonEndsTheRunOnItsStageOnlyWithTheEditor)
{
    const std::filesystem::path dir = TestDir("m3-app-editor");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.txt") << "30 tap PlayButton\n60 tap Editor\n";
    for (const bool editor : {true, false})
    {
        SCOPED_TRACE(editor ? "with the editor" : "without");
        m3::Options o;
        o.script = (dir / "s.txt").string();
        o.stage = 3;
        o.editor = editor;
        o.headless = true;
        o.frames = 200;
        o.dataDir = (dir / (editor ? "with" : "without")).string();
        std::optional<int> editorStage;
        EXPECT_EQ(m3::RunApp(o, &editorStage), 0);
        EXPECT_EQ(editorStage, editor ? std::optional<int>(3) : std::nullopt);
    }
    std::filesystem::remove_all(dir);
}

// A fresh start waits on the consent form. Accepting goes on with start-up (the first play is stage 1, with the top
// banner); refusing fails the consent check, so the consent window stays open and start-up waits there.
TEST(App, AFreshStartAsksForConsentAndOnlyAcceptanceGoesOn)
{
    const std::filesystem::path dir = TestDir("m3-app-consent");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case
    {
        const char* button;
        const char* state;
        nlohmann::json windows;
        bool banner;
    };
    for (const Case& c : {Case{"ConsentAcceptAll", "ThreeMatch", nlohmann::json::array(), true},
                          Case{"ConsentRejectAll", "Main", nlohmann::json::array({"consent_window"}), false}})
    {
        SCOPED_TRACE(c.button);
        const std::filesystem::path data = dir / c.button;
        m3::test::AcceptTerms(data);
        std::ofstream(dir / "s.txt") << "150 tap " << c.button << "\n";
        const nlohmann::json dump =
            RunHeadless(data, dir / "d.json", 700, std::nullopt, {}, 0, false, 1, (dir / "s.txt").string());
        EXPECT_EQ(dump.value("state", ""), c.state);
        EXPECT_EQ(dump["windows"], c.windows);
        const nlohmann::json shown = dump["ads"]["shown"];
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "top") != shown.end(), c.banner) << shown;
    }
    std::filesystem::remove_all(dir);
}

TEST(App, StageFromTheCommandLineIsLaidOutAtOnceAndABrokenOneFailsTheRun)
{
    const std::filesystem::path dir = TestDir("m3-app-stage");
    std::filesystem::remove_all(dir);
    const nlohmann::json dump = RunHeadless(dir / "data", dir / "s.json", 1, 1);
    EXPECT_EQ(dump.value("state", ""), "ThreeMatch");
    EXPECT_EQ(dump.value("stage", 0), 1);
    ASSERT_TRUE(dump.contains("board"));
    const auto& board = dump["board"];
    ASSERT_EQ(board.size(), 81u);
    int pieces = 0;
    int dropStarts = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
    {
        EXPECT_EQ(board[i]["x"].get<int>() + 9 * board[i]["y"].get<int>(), static_cast<int>(i));
        pieces += board[i]["item"].is_string();
        dropStarts += board[i].value("dropStart", false);
    }
    EXPECT_GT(pieces, 20);
    EXPECT_GT(dropStarts, 0); // the layout of the set-up is in the dump too

    std::filesystem::create_directories(dir / "bad/Data/Stage");
    std::ofstream(dir / "bad/Data/Stage/1.json") << "{\"panels\": [1, 2";
    // The run fails, and the game is left on the world map once start-up has ended, not in an empty stage.
    const nlohmann::json broken = RunHeadless(dir / "data", dir / "b.json", 60, 1, (dir / "bad").string(), 2);
    EXPECT_EQ(broken.value("state", ""), "WorldMap");
    EXPECT_TRUE(broken["matchState"].is_null());
    EXPECT_FALSE(broken.contains("board"));
    std::filesystem::remove_all(dir);
}

} // namespace

namespace
{

// A stage of one move that cannot be won: it ends failed, and the dump gives it no stars although its score
// reaches every star threshold.
TEST(App, AFailedStageDumpsNoStars)
{
    const std::filesystem::path dir = TestDir("m3-app-fail");
    std::filesystem::remove_all(dir);
    std::ifstream in(M3_SOURCE_DIR "/assets/Data/Stage/1.json");
    nlohmann::ordered_json stage = nlohmann::ordered_json::parse(in);
    stage["limit_Move"] = 1;
    stage["scoreStar1"] = 1;
    stage["scoreStar2"] = 1;
    stage["scoreStar3"] = 1;
    for (auto& goal : stage["missionInfo"])
        goal["count"] = 999;
    std::filesystem::create_directories(dir / "assets/Data/Stage");
    std::ofstream(dir / "assets/Data/Stage/1.json") << stage.dump();
    const nlohmann::json dump = RunHeadless(dir / "data", dir / "f.json", 3000, 1, (dir / "assets").string(), 0, true);
    EXPECT_EQ(dump.value("matchState", ""), "GameFail");
    EXPECT_GT(dump.value("score", 0), 0);
    EXPECT_EQ(dump.value("stars", -1), 0);
    std::filesystem::remove_all(dir);
}

TEST(App, AutoplayedStageEndsClearedOrFailedNeverStuck)
{
    const std::filesystem::path dir = TestDir("m3-app-autoplay");
    std::filesystem::remove_all(dir);
    const nlohmann::json dump = RunHeadless(dir / "data", dir / "a.json", 20000, 3, {}, 0, true, 2);
    const std::string state = dump.value("matchState", "");
    EXPECT_TRUE(state == "GameClear" || state == "GameFail") << state;
    // Every clip the run played is listed, and a cleared stage was recorded for the map.
    EXPECT_FALSE(dump["clips"].empty());
    if (state == "GameClear")
    {
        EXPECT_GE(dump.value("stars", 0), 1);
    }
    std::filesystem::remove_all(dir);
}

// The measuring players run through the same --autoplay: the run quits when the stage ends, the dump says what
// autoplay did, and the same seed plays the same game.
TEST(App, AutoplayAsAMeasuringPlayerStopsAtTheEndAndRepeats)
{
    const std::filesystem::path dir = TestDir("m3-app-player");
    auto run = [&](const std::string& player)
    {
        std::filesystem::remove_all(dir);
        m3::Options o;
        o.autoplay = true;
        o.player = player;
        o.untilEnd = true;
        o.seed = 3;
        o.stage = 1;
        o.headless = true;
        o.frames = 60000;
        o.dataDir = (dir / "data").string();
        o.dumpState = (dir / "d.json").string();
        EXPECT_EQ(m3::RunApp(o), 0);
        std::ifstream in(dir / "d.json");
        return nlohmann::json::parse(in, nullptr, false);
    };
    for (const char* player : {"casual", "expert", "random"})
    {
        SCOPED_TRACE(player);
        const nlohmann::json first = run(player);
        const std::string state = first.value("matchState", "");
        EXPECT_TRUE(state == "GameClear" || state == "GameFail") << state;
        EXPECT_LT(first.value("frames", 60000), 60000); // it stopped at the end, not at the frame cap
        ASSERT_TRUE(first.contains("autoplay"));
        EXPECT_EQ(first["autoplay"].value("player", ""), player);
        EXPECT_GT(first["autoplay"].value("moves", 0), 0);
        EXPECT_EQ(first["autoplay"]["movesLeftAtGoals"].is_number(), state == "GameClear");
        const nlohmann::json again = run(player);
        EXPECT_EQ(again.value("score", -1), first.value("score", -2));
        EXPECT_EQ(again["autoplay"], first["autoplay"]);
        EXPECT_EQ(again.value("frames", -1), first.value("frames", -2));
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace
{

// The first stages can be won through the game's own autoplay: the expert player the stages are measured with
// clears each within its moves for at least one of seeds 1 to 5.
TEST(App, EveryShippedStageIsClearedByAutoplayForSomeSeed)
{
    const std::filesystem::path dir = TestDir("m3-app-stages");
    for (int stage = 1; stage <= 16; ++stage)
    {
        bool cleared = false;
        std::string results;
        for (std::uint32_t seed = 1; seed <= 5 && !cleared; ++seed)
        {
            std::filesystem::remove_all(dir);
            const nlohmann::json dump =
                RunHeadless(dir / "data", dir / "d.json", 20000, stage, {}, 0, true, seed, {}, "expert");
            results += " " + dump.value("matchState", std::string("?"));
            cleared = dump.value("matchState", "") == "GameClear";
        }
        EXPECT_TRUE(cleared) << "stage " << stage << ":" << results;
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace
{

// The stage record as a later run reads it: plays, clears, failures and the fail streak; none when not written.
std::optional<std::array<int, 4>> StoredStageRecord(const std::filesystem::path& data, int stage)
{
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
    if (!store || !secrets) return std::nullopt;
    m3::SecurityPlayerPrefs prefs(*store, *secrets);
    const auto record = m3::GameData::SSD_Load(prefs, stage);
    if (!record) return std::nullopt;
    return std::array<int, 4>{record->m_totalPlayCnt, record->m_totalClearCnt, record->m_totalFailCnt,
                              record->m_failCnt};
}

// Stage 1 as shipped, changed by `edit`, in an assets folder of the test's own.
void WriteStageOne(const std::filesystem::path& assets, const std::function<void(nlohmann::ordered_json&)>& edit)
{
    std::ifstream in(M3_SOURCE_DIR "/assets/Data/Stage/1.json");
    nlohmann::ordered_json stage = nlohmann::ordered_json::parse(in);
    edit(stage);
    std::filesystem::create_directories(assets / "Data/Stage");
    std::ofstream(assets / "Data/Stage/1.json") << stage.dump();
}

// Stage 1 with two cells and nothing falling in: never a match, whatever the shuffle does.
void WriteStuckStageOne(const std::filesystem::path& assets)
{
    WriteStageOne(assets,
                  [](nlohmann::ordered_json& stage)
                  {
                      for (std::size_t i = 0; i < stage["panels"].size(); ++i)
                          stage["panels"][i]["listinfo"][0]["paneltype"] = i < 2 ? "Default_Full" : "Default_Empty";
                      for (auto& spawn : stage["defaultSpawnLine"])
                          spawn = false;
                      stage["appearColor"] = {true, true, true, false, false, false};
                  });
}

// Every end of a stage is counted in its saved record: a clear counts a play and a clear; a board that no shuffle
// can give a move ends in the game-over window, which counts a play and a failure; both are on disk for the next run.
TEST(App, AClearAndAFailureAreCountedInTheSavedStageRecord)
{
    const std::filesystem::path dir = TestDir("m3-app-record");
    std::filesystem::remove_all(dir);
    WriteStageOne(dir / "easy",
                  [](nlohmann::ordered_json& stage)
                  {
                      for (auto& goal : stage["missionInfo"])
                          goal["count"] = 1;
                  });
    const nlohmann::json cleared = RunHeadless(dir / "data", dir / "c.json", 4000, 1, (dir / "easy").string(), 0, true);
    ASSERT_EQ(cleared.value("matchState", ""), "GameClear");
    EXPECT_EQ(StoredStageRecord(dir / "data", 1), (std::array<int, 4>{1, 1, 0, 0}));

    WriteStuckStageOne(dir / "stuck");
    const nlohmann::json failed = RunHeadless(dir / "data", dir / "f.json", 600, 1, (dir / "stuck").string(), 0, true);
    ASSERT_EQ(failed.value("matchState", ""), "GameFail");
    EXPECT_EQ(StoredStageRecord(dir / "data", 1), (std::array<int, 4>{2, 1, 1, 1}));
    std::filesystem::remove_all(dir);
}

// The events of each stage end, in the catalogue's order, as the data folder's analytics file holds them.
std::vector<std::string> EventsIn(const std::filesystem::path& file)
{
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
    {
        const nlohmann::json j = nlohmann::json::parse(line);
        std::string event = j.at("name").get<std::string>();
        for (const auto& [label, value] : j.at("params").items())
            if (label != "Score" && label != "Star" && label != "Time") // these vary with the play
                event += " " + label + "=" + value.dump();
        events.push_back(event);
    }
    return events;
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A first clear of stage 1 and a failed replay reach the analytics file in order; the push token reaches the
// attribution file and no log line, save or other file.
TEST(App, StageEndsReachTheAnalyticsFileAndThePushTokenOnlyTheAttributionFile)
{
    const std::filesystem::path dir = TestDir("m3-app-analytics");
    std::filesystem::remove_all(dir);
    std::vector<std::string> logged;
    nlohmann::json cleared;
    {
        eng::ScopedLogSink sink([&logged](eng::LogLevel, std::string_view tag, std::string_view message)
                                { logged.push_back(std::string(tag) + ": " + std::string(message)); });
        cleared = RunHeadless(dir / "data", dir / "c.json", 3000, 1, {}, 0, true);
    }
    ASSERT_EQ(cleared.value("matchState", ""), "GameClear");
    EXPECT_EQ(EventsIn(dir / "data" / "analytics.jsonl"),
              (std::vector<std::string>{"Stage_Enter_0001", "Stage_Play_0001 Count=1 Stage=1",
                                        "Stage_Play Count=1 Stage=1", "Stage_Clear_0001 Count=1 Stage=1",
                                        "Stage_Clear Rate=100 Stage=1", "Stage_Continue Count=0 Stage=1",
                                        "Stage_Score Stage=1", "Stage_Star Stage=1", "Stage_PlayTime Stage=1"}));

    std::string token;
    std::ifstream attribution(dir / "data" / "attribution.jsonl");
    for (std::string line; std::getline(attribution, line);)
        if (const nlohmann::json j = nlohmann::json::parse(line); j.contains("pushToken")) token = j["pushToken"];
    ASSERT_GE(token.size(), 16u);
    for (const std::string& line : logged)
    {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("registration token arrived") != l.npos; }));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    {
        if (!entry.is_regular_file() || entry.path().filename() == "attribution.jsonl") continue;
        EXPECT_EQ(FileBytes(entry.path()).find(token), std::string::npos) << entry.path();
    }

    WriteStuckStageOne(dir / "stuck");
    std::filesystem::remove(dir / "data" / "analytics.jsonl");
    const nlohmann::json failed = RunHeadless(dir / "data", dir / "f.json", 600, 1, (dir / "stuck").string(), 0, true);
    ASSERT_EQ(failed.value("matchState", ""), "GameFail");
    EXPECT_EQ(EventsIn(dir / "data" / "analytics.jsonl"),
              (std::vector<std::string>{"Stage_Play Count=2 Stage=1", "Stage_Fail Rate=50 Stage=1",
                                        "Stage_Continue Count=-1 Stage=1", "Stage_PlayTime Stage=1"}));
    std::filesystem::remove_all(dir);
}

// With seed 16 the first attempt at stage 23 has the gift box: it comes in after its drawn wait (about 81 s) and
// hovers mid-board from about frame 5280 to 5700. Tapped there, its window opens over the stage; opened and
// taken without the ad, it pays its one to five coins and nothing else.
TEST(App, TheRewardBoxOverAStageOpensItsGiftWindowWhichPaysItsCoins)
{
    const std::filesystem::path dir = TestDir("m3-app-reward-box");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "tap.txt") << "5400 tap RewardBox\n";
    std::ofstream(dir / "take.txt") << "5400 tap RewardBox\n5480 tap OnClickOpen\n5600 tap OnClickRecv\n";
    const nlohmann::json shown =
        RunHeadless(dir / "shown", dir / "a.json", 5460, 23, {}, 0, false, 16, (dir / "tap.txt").string());
    EXPECT_EQ(shown["windows"], nlohmann::json::array({"ad_reward_window"}));
    EXPECT_EQ(shown["wallet"]["coin"], 0);
    const auto events = EventsIn(dir / "shown" / "analytics.jsonl");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ad_Location RewardBox_Validate=1 Stage=23"), 1);

    const nlohmann::json taken =
        RunHeadless(dir / "taken", dir / "b.json", 5660, 23, {}, 0, false, 16, (dir / "take.txt").string());
    EXPECT_EQ(taken["windows"], nlohmann::json::array());
    const int coins = taken["wallet"]["coin"];
    EXPECT_GE(coins, 1);
    EXPECT_LE(coins, 5);
    EXPECT_EQ(taken["wallet"]["boosters"], shown["wallet"]["boosters"]);
    EXPECT_EQ(taken["step"], "Wait"); // the stage plays on under it
    std::filesystem::remove_all(dir);
}

} // namespace
