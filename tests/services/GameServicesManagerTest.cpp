/*
 * Drives GameServicesManager through sign-in, cloud saves, cloud loads and score reports against
 * LocalGameServices, a local platform that answers only when the test ticks it. The fixture joins
 * the manager to a game, a window manager, a loading overlay and one Machine, and replaces text
 * lookup, banner removal and map refresh with small callbacks. A test makes a request, calls
 * Settle to let the answers through, and then reads the notice, the overlay, the platform's
 * request log or the stored save. A second Machine over the same cloud folder plays another
 * installation. The last two tests need no fixture: they check the id config and the stub classes.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../core/PrefsFixture.h"
#include "../ui/windows/WindowFixture.h"
#include "core/GameDataSave.h"
#include "core/Loading.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiText.h"
#include "services/GCIC_Manager.h"
#include "services/GameServicesIds.h"
#include "services/GameServicesManager.h"
#include "services/LocalGameServices.h"
#include "services/iOSPlugin.h"
#include "ui/windows/NoticeWindow.h"

namespace m3::test
{
namespace
{

// The fixture asks for the same name in each test, so within one process the path repeats;
// clearing it first gives each test an empty cloud. The process id keeps test processes running
// side by side out of each other's folder.
std::filesystem::path TestDir(const std::string& name)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, not an error, so a renamed layout shows up
// only later, in the tests that read the notice.
std::string ShippedLayout(const char* name)
{
    std::ifstream in(std::string(M3_SOURCE_DIR "/assets/ui/") + name + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One installation of the game on a machine: its own store, its own local services, a cloud folder it may share.
struct Machine
{
    // The store must stay declared before prefs: members are built in declaration order and prefs
    // is built from it.
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, TestSecrets()};
    // The platform gets a key-value store of its own, apart from the game's, so of the two
    // machines' data only the cloud folder can be common.
    LocalGameServices platform;
    explicit Machine(const std::filesystem::path& cloud) : platform(std::make_unique<eng::MemoryKeyValueStore>(), cloud)
    {
        // With a delay of one frame a single Tick delivers an answer, which the two-machine test
        // relies on when it ticks once after each request.
        platform.answerDelayFrames = 1;
    }
};

class GameServices : public WindowFixture
{
protected:
    std::filesystem::path cloud;
    std::unique_ptr<Machine> machine;
    // Both point to components that live in the scene; the fixture does not free them.
    GameServicesManager* gs = nullptr;
    Loading* loading = nullptr;
    // Counted by the callbacks set below, so a test can tell "once" from "twice" and from "not at
    // all".
    int destroyed = 0, refreshed = 0;

    void SetUp() override
    {
        WindowFixture::SetUp();
        // With the real layout in place, Notice() reads the text out of the same window design
        // that the game ships.
        layouts.texts["ui/notice_window"] = ShippedLayout("notice_window");
        cloud = TestDir("m3-cloud");
        machine = std::make_unique<Machine>(cloud);
        // The prefs go in before the load, so that the load reads this machine's store.
        game->prefs = &machine->prefs;
        game->GameDataLoad();
        eng::Object& holder = scene.Create("Loading");
        loading = &holder.Add<Loading>();
        loading->root = scene.Create("root", &holder).GetHandle();
        gs = &scene.Create("GameServicesManager").Add<GameServicesManager>();
        gs->platform = &machine->platform;
        gs->game = game;
        gs->windows = wm;
        gs->loading = loading;
        // Turns text id 196 into "T196:", so an expected "T196:1022" reads as text 196 followed by
        // the detail 1022, whatever the language files say.
        gs->localize = [](int id) { return "T" + std::to_string(id) + ":"; };
        gs->destroyBanners = [this] { ++destroyed; };
        gs->refreshMap = [this] { ++refreshed; };
    }
    void TearDown() override { std::filesystem::remove_all(cloud); }

    // Requests come in chains: a load made while signed out goes through sign-in, open and read,
    // each sent after the answer before it. Six ticks at one tick per answer cover that with room
    // to spare; a longer chain or a larger answerDelayFrames needs more.
    void Settle(int frames = 6)
    {
        for (int i = 0; i < frames; ++i)
            machine->platform.Tick();
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
    void SignIn()
    {
        gs->Login();
        Settle();
        ASSERT_TRUE(gs->IsSignedIn());
    }
    // The notice shown now; empty when none is open.
    [[nodiscard]] std::string Notice() const
    {
        if (!wm->IsActive(WindowIds::notice_window)) return {};
        auto* w = wm->GetWindow<NoticeWindow>(WindowIds::notice_window);
        // An open notice window without its text field also reads as empty, so tests that must
        // know whether the window is open ask wm->IsActive instead.
        return w && w->m_noticeTxt ? w->m_noticeTxt->Text() : std::string{};
    }
    [[nodiscard]] bool OverlayShown() const { return loading->m_isShow; }
    void CloseNotice() { wm->Close(WindowIds::notice_window); }
    // The raw text of the main record. Comparing it before and after a load shows whether the load
    // wrote to the store.
    [[nodiscard]] std::string StoredRoot() const { return machine->prefs.GetString("GameData", ""); }
    // A version of the cloud copy with exactly this data.
    void PutCloudData(const std::string& data, std::int64_t playedSeconds = 10)
    {
        // Goes straight to the platform, past the manager, so the data may be text that no real
        // save would produce. The commit needs the metadata from the open, hence the Settle
        // between them; the callback fills a local by reference and so has to run before this
        // method returns. Callers sign in first.
        SavedGameMetadata opened;
        machine->platform.OpenWithAutomaticConflictResolution(GameServicesManager::kSavedGameName,
                                                              [&](auto, const SavedGameMetadata& m) { opened = m; });
        Settle();
        machine->platform.CommitUpdate(opened, playedSeconds, "test", data, {});
        Settle();
    }
};

// A screen or a cloud request made while signed out waits for the sign-in it starts; the last cloud request wins;
// a failed sign-in drops them all.
TEST_F(GameServices, RequestsMadeWhileSignedOutRunAfterTheSignIn)
{
    machine->platform.signInSucceeds = false;
    gs->OpenAfterSignIn(true);
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, true, true, true);
    Settle();
    EXPECT_FALSE(gs->bLogin);
    EXPECT_FALSE(gs->IsAchivementOpen);
    EXPECT_EQ(gs->m_SaveGameChk, SaveGameType::None);
    // Two requests but one Authenticate: the save waited on the sign-in that the screen request
    // had started.
    EXPECT_EQ(machine->platform.requests, (std::vector<std::string>{"Authenticate"}));

    machine->platform.signInSucceeds = true;
    // Cleared so that the list checked at the end covers the second round alone.
    machine->platform.requests.clear();
    gs->OpenAfterSignIn(false);
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, true, true, true);
    gs->OpenSavedGame("kz_sd", SaveGameType::Load, true, true, true); // overwrites the save (a second sign-in)
    // The waiting request is a single slot, not a queue, so the load has now taken the place of
    // the save.
    EXPECT_EQ(gs->m_SaveGameChk, SaveGameType::Load);
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, true, false, true); // without sign-in: nothing
    EXPECT_EQ(gs->m_SaveGameChk, SaveGameType::Load);
    Settle();
    EXPECT_TRUE(gs->bLogin);
    EXPECT_FALSE(gs->IsLeadBoardOpen);
    EXPECT_EQ(gs->m_SaveGameChk, SaveGameType::None);
    // Both sign-ins succeed, yet the held requests run once: one leaderboard screen and one open.
    // The read after the open shows that the load ran and not the save, which would have
    // committed.
    EXPECT_EQ(machine->platform.requests, (std::vector<std::string>{"Authenticate", "Authenticate", "ShowLeaderboardUI",
                                                                    "Open kz_sd", "Read kz_sd"}));
    EXPECT_EQ(Notice(), "T196:1022"); // nothing saved yet: the load's notice as usual
    EXPECT_FALSE(OverlayShown());
}

// Every failure of the save and load paths shows its notice and hides the overlay; a load failure leaves the store.
TEST_F(GameServices, EachSaveAndLoadFailureShowsItsNoticeAndHidesTheOverlay)
{
    SignIn();
    // A good cloud copy is put in first, so the load rows below fail through the injected status
    // and not because the cloud is empty.
    PutCloudData(GameDataSave(game->m_GameData).ToJsonText());
    const std::string before = StoredRoot();
    struct Row
    {
        const char* name;
        SaveGameType type;
        // An empty optional lets that step succeed. Each row fills exactly one, so the step that
        // failed is known.
        std::optional<GameServicesStatus> open, commit, read;
        const char* notice;
    };
    const GameServicesStatus internal = GameServicesStatus::InternalError;
    // The expected texts tell the steps apart: a failed open while saving carries the status name,
    // a failed commit carries 1012, a failed open while loading 1021 and a failed read 1022. The
    // last one is also what a missing or refused save shows in the other tests.
    for (const Row& r : {Row{"open to save", SaveGameType::Save, internal, {}, {}, "T193:InternalError"},
                         Row{"commit", SaveGameType::Save, {}, GameServicesStatus::TimeoutError, {}, "T193:1012"},
                         Row{"open to load", SaveGameType::Load, internal, {}, {}, "T196:1021"},
                         Row{"read", SaveGameType::Load, {}, {}, internal, "T196:1022"}})
    {
        SCOPED_TRACE(r.name);
        // All three are assigned on each turn, the empty ones too, so a failure set by the row
        // before does not carry over.
        machine->platform.failOpen = r.open;
        machine->platform.failCommit = r.commit;
        machine->platform.failRead = r.read;
        gs->OpenSavedGame("kz_sd", r.type, true, true, true);
        // Checked before any tick: the overlay has to come up with the request itself, not with
        // the first answer.
        EXPECT_TRUE(OverlayShown());
        Settle();
        EXPECT_EQ(Notice(), r.notice);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(StoredRoot(), before);
        // Closed so that the next row cannot pass on a notice left over from this one.
        CloseNotice();
    }
    machine->platform.failOpen = machine->platform.failCommit = machine->platform.failRead = std::nullopt;

    // The notice flag: a good save without it shows nothing, a failed open shows its notice regardless.
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, false, true, true);
    Settle();
    EXPECT_EQ(Notice(), "");
    machine->platform.failOpen = internal;
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, false, true, true);
    Settle();
    EXPECT_EQ(Notice(), "T193:InternalError");
    CloseNotice();
    machine->platform.failOpen.reset();

    // Not over the shop: a purchase may be under way.
    Fake(WindowIds::shop_window);
    (void)OpenFake(WindowIds::shop_window);
    // The notice is asked for and nothing is set to fail, so without the shop open this save would
    // end in "T192:". The overlay must go away all the same.
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, true, true, true);
    Settle();
    EXPECT_FALSE(wm->IsActive(WindowIds::notice_window));
    EXPECT_FALSE(OverlayShown());
}

// A save from one machine loads into another sharing the cloud folder: the records land in the store through its
// own API, the save is read again, the map is refreshed and the banners go only when the loaded save is ad-free.
TEST_F(GameServices, ACloudSaveFromOneMachineLoadsIntoAnother)
{
    // This machine has no manager; its save is written through the platform calls directly, the
    // way PutCloudData does it for the first machine.
    Machine other(cloud);
    {
        GameData theirs;
        theirs.gameInfo.currentStage = 37;
        theirs.gameInfo.playSeconds = 5000;
        theirs.gameAsset.MyGold = 1234;
        theirs.gameOption.AdsFree = true;
        theirs.SSD_GetData(other.prefs, 12).m_bestStartCnt = 3;
        // The index belongs in the record as well as in the lookup, because a load refuses a
        // bundle whose stage index is 0.
        theirs.SSD_GetData(other.prefs, 12).m_stageIdx = 12;
        other.platform.signInSucceeds = true;
        // The empty callback is enough here: the single tick completes the sign-in, and the open
        // after it depends on that.
        other.platform.Authenticate({});
        other.platform.Tick();
        SavedGameMetadata opened;
        other.platform.OpenWithAutomaticConflictResolution("kz_sd",
                                                           [&](auto, const SavedGameMetadata& m) { opened = m; });
        other.platform.Tick();
        other.platform.CommitUpdate(opened, theirs.gameInfo.playSeconds, "theirs", GameDataSave(theirs).ToJsonText(),
                                    {});
        other.platform.Tick();
    }
    SignIn();
    gs->OpenSavedGame("kz_sd", SaveGameType::Load, true, true, true);
    Settle();
    EXPECT_EQ(Notice(), "T195:");
    EXPECT_EQ(game->m_GameData.gameInfo.currentStage, 37);
    EXPECT_EQ(game->m_GameData.gameAsset.MyGold, 1234);
    // Read from the store and not from the game's memory, so it proves that the stage record was
    // written and not just held.
    const auto stage12 = GameData::SSD_Load(machine->prefs, 12);
    ASSERT_TRUE(stage12);
    EXPECT_EQ(stage12->m_bestStartCnt, 3);
    EXPECT_EQ(GameData::LoadData(machine->prefs)->gameInfo.currentStage, 37); // in the store, for the next run
    EXPECT_EQ(refreshed, 1);
    // This save has AdsFree set. The next test loads one without it and expects 0.
    EXPECT_EQ(destroyed, 1);
}

// Of two versions the one with more play wins, whichever was written last; each save writes the growing
// played time of the save, not the time of day.
TEST_F(GameServices, TheVersionWithTheLongestPlayedTimeWins)
{
    SignIn();
    GameData older;
    older.gameInfo.currentStage = 80;
    // 9000 seconds against the 300 of the copy committed after it: stage 80 has to win over stage
    // 5 although it is the older write.
    PutCloudData(GameDataSave(older).ToJsonText(), 9000);
    GameData newer;
    newer.gameInfo.currentStage = 5;
    PutCloudData(GameDataSave(newer).ToJsonText(), 300); // a fresh install saved later
    gs->OpenSavedGame("kz_sd", SaveGameType::Load, true, true, true);
    Settle();
    EXPECT_EQ(game->m_GameData.gameInfo.currentStage, 80);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(destroyed, 0); // the banners stay for a save with ads

    CloseNotice();
    // Raised above the 9000 already in the cloud, so the new version's played time can be told
    // from the earlier ones: it must be 9500, taken from the game data.
    game->m_GameData.gameInfo.playSeconds = 9500;
    gs->OpenSavedGame("kz_sd", SaveGameType::Save, true, true, true);
    Settle();
    EXPECT_EQ(Notice(), "T192:");
    const std::vector<SavedGameMetadata> versions = machine->platform.Versions("kz_sd");
    // Two versions from PutCloudData and one from the save just made; a commit adds a version and
    // does not replace the one before.
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions.back().playedSeconds, 9500);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // description is left unchecked.
    EXPECT_EQ(versions.back().description.rfind("Saved game at ", 0), 0u);

    // Writes two more versions than are kept, on top of the three already there, so old ones have
    // to be dropped for the count to come out at exactly the limit.
    for (int i = 0; i < LocalGameServices::kVersionsKept + 2; ++i)
        PutCloudData("{}", i);
    EXPECT_EQ(machine->platform.Versions("kz_sd").size(), static_cast<std::size_t>(LocalGameServices::kVersionsKept));
}

// A bundle that is broken, incomplete or out of range takes the failure path and leaves the store as it was.
TEST_F(GameServices, ABadBundleIsRefusedAndTheStoreKept)
{
    SignIn();
    // Saved as well as set, so that the store and the game's memory both hold a known value that a
    // partly applied load would change.
    game->m_GameData.gameAsset.MyGold = 77;
    (void)game->m_GameData.SaveData(machine->prefs);
    const std::string before = StoredRoot();
    // Starts from a bundle with one well-formed stage and lets the edit spoil a single field, so
    // each refusal has one cause. The edit works on the parsed form; the text is made afterwards.
    const auto bundle = [](auto edit)
    {
        GameData d;
        StageSaveData s;
        s.m_stageIdx = 3;
        d.stageSaveDatas[3] = s;
        GameDataSave b(d);
        edit(b);
        return b.ToJsonText();
    };
    // The spoiled values sit just past their limits: stage 0 and 301, four stars, minus one play.
    // The first two rows are written by hand, since one is cut-off JSON and the other lacks its
    // main part.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"not json", "{\"gameData\": "},
        {"no gameData", "{\"stageSaveDatas\": []}"},
        {"stage 0", bundle([](GameDataSave& b) { (*b.stageSaveDatas)[0].m_stageIdx = 0; })},
        {"stage past the last", bundle([](GameDataSave& b) { (*b.stageSaveDatas)[0].m_stageIdx = 301; })},
        {"four stars", bundle([](GameDataSave& b) { (*b.stageSaveDatas)[0].m_bestStartCnt = 4; })},
        {"negative plays", bundle([](GameDataSave& b) { (*b.stageSaveDatas)[0].m_totalPlayCnt = -1; })},
        {"negative coins", bundle([](GameDataSave& b) { b.gameData->gameAsset.MyGold = -5; })},
    };
    for (const auto& [name, data] : bad)
    {
        SCOPED_TRACE(name);
        PutCloudData(data, 100000);
        gs->OpenSavedGame("kz_sd", SaveGameType::Load, true, true, true);
        Settle();
        EXPECT_EQ(Notice(), "T196:1022");
        EXPECT_EQ(StoredRoot(), before);
        // Guards against a half-applied load. In the "negative coins" row stage 3 itself is good,
        // so a load that wrote the stages before checking the coins would leave SSD_3 behind.
        EXPECT_FALSE(machine->prefs.Store().Has(machine->prefs.StoredKeyName("SSD_3")));
        EXPECT_EQ(game->m_GameData.gameAsset.MyGold, 77);
        CloseNotice();
    }
}

// Logout forgets this run's answer only; signing in again when signed in asks nothing; reports log their result.
TEST_F(GameServices, LogoutLoginGuardAndReportLines)
{
    std::vector<std::string> lines;
    // The sink writes into lines by reference, so lines is declared first and outlives it.
    eng::ScopedLogSink sink([&lines](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    GameServicesIds ids;
    // Only the leaderboard gets an id; the achievement is left out on purpose of the lookup, which
    // then falls back to the name.
    ids.ids["leaderboard_high_score"] = "LB001";
    gs->ids = &ids;
    gs->ReportScore("leaderboard_high_score", 500); // signed out: the platform refuses
    Settle();
    SignIn();
    gs->Login();
    Settle();
    // The one Authenticate is from SignIn: neither the score reported while signed out nor the
    // second Login sends another.
    EXPECT_EQ(std::count(machine->platform.requests.begin(), machine->platform.requests.end(), "Authenticate"), 1);
    gs->ReportScore("leaderboard_high_score", 900);
    gs->ReportScore("leaderboard_high_score", 400); // not a best: kept at 900
    gs->ReportProgress("achievement_stage_20_clear", 100.0);
    Settle();
    // The report of 400 still logs success, which is why the expected list has two success lines
    // although the best stays at 900.
    EXPECT_EQ(machine->platform.BestScore("LB001"), 900);
    EXPECT_EQ(machine->platform.AchievementPercent("achievement_stage_20_clear"), 100.0); // no id: the name itself
    gs->Logout();
    EXPECT_FALSE(gs->bLogin);
    // bLogin is the manager's own flag and Logout clears it, while IsSignedIn still says yes.
    EXPECT_TRUE(gs->IsSignedIn());
    const std::vector<std::string> expected = {"ReportScore Fail : LB001", "ReportScore Success : LB001",
                                               "ReportScore Success : LB001", "AchieveProgress Success", "Logout"};
    std::vector<std::string> reports;
    // Other code may log through the same sink, so only the report, achievement and logout lines
    // are kept, in the order they came.
    for (const std::string& l : lines)
        if (l.starts_with("Report") || l.starts_with("Achieve") || l == "Logout") reports.push_back(l);
    EXPECT_EQ(reports, expected);
}

// The count catches a missing or surplus entry, and the lookups catch one that is misspelt or has
// an empty id.
TEST(GameServicesIds, TheConfigNamesEveryAchievementAndLeaderboard)
{
    const GameServicesIds ids = GameServicesIds::Load(M3_SOURCE_DIR "/assets/config/game_services.json");
    EXPECT_EQ(ids.ids.size(), GameServicesIds::kCount);
    // The inner loop has no bound of its own: it ends at the first empty name, which
    // AchievementName gives past the last entry of a kind. A new kind needs the 4 raised, or its
    // names go unchecked.
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0;; ++i)
        {
            const std::string_view name = GameManager::AchievementName(static_cast<GameManager::Achivenment>(kind), i);
            if (name.empty()) break;
            EXPECT_FALSE(ids.Id(name).empty()) << name;
        }
    for (const std::string_view board : GameServicesIds::kLeaderboards)
        EXPECT_FALSE(ids.Id(board).empty()) << board;
}

TEST(GameServicesTwins, TheOtherPlatformsStubsLogAndAnswerNothing)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&lines](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    iOSPlugin::ShowAlert("t", "m");
    EXPECT_EQ(iOSPlugin::GetBatteryStatus(), iOSPlugin::BatteryStatus::UIDeviceBatteryStateUnknown);
    EXPECT_EQ(iOSPlugin::GetBatteryLevel(), "");
    EXPECT_FALSE(iOSPlugin::iCloudSaveStringValue("k", "v"));
    EXPECT_EQ(iOSPlugin::iCloudGetIntValue("k"), 0);
    // The default of 2.5 passed in is ignored; the stub gives 0.
    EXPECT_EQ(iOSPlugin::UserDefaultsGetFloatValue("k", 2.5f), 0.0f);
    iOSPlugin::UserDefaultsRemoveKey("k");
    // One line per call above, in call order, so adding a call there means adding its line here.
    // Some names carry a leading underscore and have to match exactly.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ShowAlert NOT_SUPPORTED", "GetBatteryStatus NOT_SUPPORTED", "GetBatteryLevel NOT_SUPPORTED",
                         "_iCloudSaveStringValue NOT_SUPPORTED", "_iCloudGetIntValue NOT_SUPPORTED",
                         "_UserDefaultsGetFloatValue NOT_SUPPORTED", "_UserDefaultsRemoveKey NOT_SUPPORTED"}));

    eng::Engine engine;
    SceneContext context{engine.GetScene()};
    SceneContext::Bind bound{context};
    GCIC_Manager& twin = engine.GetScene().Create("GCIC").Add<GCIC_Manager>();
    twin.OpenSavedGame("kz_sd", SaveGameType::Save, false, true, true);
    // The flag takes the third argument of OpenSavedGame, false here.
    EXPECT_FALSE(twin.IsNoitc);
    EXPECT_TRUE(twin.CloudRunning());
    // The stub's run lasts over frames: it is still running right after the call and over after
    // two steps. The state between the two steps is not checked.
    engine.Step();
    engine.Step();
    EXPECT_FALSE(twin.CloudRunning());
}

} // namespace
} // namespace m3::test
