/*
 * Drives the world map, the splash and the loading screen on an engine stepped by hand, from the
 * shipped layouts, with a save in memory and recorders in place of the services, the stage runner
 * and the sounds. The map tests follow one path: clears are booked into the save, the list is
 * initialised from it, the state changes to WorldMap, frames run, and then rows, scroll offset and
 * recorded calls are read. The pop-up tests add a time manager fed by a fake clock and a fake NTP
 * answer, so that the hour, the network and the delay of the answer can be chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ClearBooking.h"
#include "core/GameManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "core/TimePlatform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiText.h"
#include "services/LocalShellServices.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/Splash.h"
#include "ui/screens/StageItem.h"
#include "ui/screens/StageItemManager.h"
#include "ui/screens/UI_Main.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/widgets/TextLocalization.h"
#include "ui/widgets/WidgetComponents.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDec26 = 1798243200; // 2026-12-26T00:00:00Z

// Time stands still until a test moves utcMs. The zero offset makes local time equal to UTC, so
// the hours in the pop-up cases can be read as local hours.
struct FakeClock final : IDeviceClock
{
    std::int64_t utcMs = (kDec26 + 9 * kHour) * 1000; // 09:00 UTC, no zone: outside hot time
    std::int64_t UtcMilliseconds() override { return utcMs; }
    std::int64_t LocalOffsetSeconds(std::int64_t) override { return 0; }
};

// Answers every time question with the device's own time, so the daily reward counts.
struct AgreeingLink final : ITimeServerLink
{
    // Has to be set before the first exchange, which reads it without a check; StartTime does so.
    FakeClock* clock = nullptr;
    std::optional<std::vector<std::uint8_t>> Exchange(std::string_view, int, std::span<const std::uint8_t> request,
                                                      int) override
    {
        // An NTP packet of 48 bytes. The first byte, 0x24, is 00 100 100 in bits: no leap warning,
        // version 4, mode 4 for a server. The second is the stratum.
        std::vector<std::uint8_t> b(48, 0);
        b[0] = 0x24;
        b[1] = 2;
        // NTP has the server return the client's transmit time (bytes 40 to 47) as the originate
        // time (bytes 24 to 31), by which a client can tell that the answer belongs to its
        // question. The request must therefore hold at least 48 bytes.
        std::copy(request.begin() + 40, request.begin() + 48, b.begin() + 24);
        // NTP counts seconds from 1900, which is 2208988800 seconds before the Unix epoch. The
        // default clock gives 1798275600 + 2208988800 = 4007264400, which still fits the 32-bit
        // field.
        const std::uint64_t s = static_cast<std::uint64_t>(clock->utcMs / 1000 + 2208988800ll);
        // Big-endian, highest byte first: 4007264400 becomes 238, 218, 0, 144. The fraction in
        // bytes 44 to 47 stays zero, so milliseconds of the clock are dropped.
        for (int i = 0; i < 4; ++i)
            b[40 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(s >> (24 - 8 * i));
        return b;
    }
};

// The same answer, held back until released: a time server that takes its time.
struct HeldLink final : ITimeServerLink
{
    AgreeingLink* answer = nullptr;
    // Shared by the pending exchanges of this link: raising it makes them ready, and it must be
    // lowered again before a new question is to be held.
    bool released = false;
    struct Pending final : IPendingExchange
    {
        // Points back to the link that made it, so the link has to outlive the exchange.
        HeldLink* link;
        // A copy, because the caller's span need not live until the answer is taken.
        std::vector<std::uint8_t> request;
        bool Ready() override { return link->released; }
        // The answer is built when it is taken, not when the question was sent, so it carries the
        // clock's time at that later moment.
        std::optional<std::vector<std::uint8_t>> Take() override { return link->answer->Exchange("", 0, request, 0); }
    };
    std::optional<std::vector<std::uint8_t>> Exchange(std::string_view h, int p, std::span<const std::uint8_t> r,
                                                      int t) override
    {
        // The blocking way is not held back; the flag matters just for questions sent through
        // Start.
        return answer->Exchange(h, p, r, t);
    }
    std::unique_ptr<IPendingExchange> Start(std::string_view, int, std::span<const std::uint8_t> request, int) override
    {
        auto p = std::make_unique<Pending>();
        p->link = this;
        p->request.assign(request.begin(), request.end());
        return p;
    }
};

// The map's services and its top bar, recorded in one list.
struct RecordingMapServices final : IWorldMapServices, IWorldMapBar
{
    // Kept in call order and not emptied by Visit, so counts add up over several visits unless a
    // test clears it.
    std::vector<std::string> calls;
    // Apart from the other calls, so that the pop-ups of a single visit can be counted; Visit
    // empties it first.
    std::vector<MapPopup> popups;
    void Banner_Top_Hide() override { calls.emplace_back("banner"); }
    // Name and number are joined without a space: "WorldMap Screen" with -1 is recorded as
    // "WorldMap Screen-1".
    void LogScreen(std::string_view s, int v) override { calls.push_back(std::string(s) + std::to_string(v)); }
    void AdInit() override { calls.emplace_back("adinit"); }
    void OpenPopup(MapPopup p) override { popups.push_back(p); }
    void SetBackground(int stage) override { calls.push_back("background" + std::to_string(stage)); }
    void UpdateAssets() override { calls.emplace_back("assets"); }
    void ShopEvent(bool hot) override { calls.push_back(hot ? "shop hot" : "shop"); }
};

struct FakeStages final : IStageRunner
{
    // The stages in the order they were started, so a wrong stage shows up as well as a second
    // start of the right one.
    std::vector<int> started;
    bool IsPaused() override { return false; }
    bool IsStepClear() override { return false; }
    void SetBackground(int) override {}
    void StartGame(int stage) override { started.push_back(stage); }
    void EndGame() override {}
};

// A root with nothing but its state, so that the game manager has an entry for ThreeMatch beside
// the main screen and the map.
struct StageRoot final : eng::ComponentT<StageRoot, UI_Base>
{
    StageRoot() { m_GameState = GAMESTATE::ThreeMatch; }
};

// The shell's screens from the shipped layouts, on a game manager with a save in memory.
struct MapFixture : ::testing::Test
{
    // Members are built from top to bottom and destroyed in reverse, and later ones are built from
    // earlier ones: the context from the engine's scene, the prefs from the store. Keep that order
    // when adding one.
    eng::Engine engine;
    SceneContext context{engine.GetScene()};
    SceneContext::Bind bound{context};
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, test::TestSecrets()};
    eng::Resources resources{{{}, {}, fs::path(M3_SOURCE_DIR) / "assets"}};
    eng::TemplateLoader loader;
    // Empty until SetUp, because the component types are registered with the loader before the
    // layouts are built on it.
    std::optional<eng::UiLayouts> layouts;
    GameManager* gm = nullptr;
    ShellScreens screens;
    FakeStages stages;
    RecordingMapServices mapServices;
    std::vector<std::string> sounds;

    void SetUp() override
    {
        eng::RegisterUiComponents(loader);
        RegisterWidgetComponents(loader);
        layouts.emplace(resources, loader);
        eng::Object& root = engine.GetScene().Create("GameManager");
        gm = &root.Add<GameManager>();
        gm->prefs = &prefs;
        gm->stageRunner = &stages;
        screens = BuildShellScreens(engine.GetScene(), root, &*layouts, nullptr, nullptr);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use the screens without checking them again.
        ASSERT_TRUE(screens.stageList);
        gm->m_uiRootInfo = {screens.main, screens.map, &engine.GetScene().Create("Stage").Add<StageRoot>()};
        screens.main->game = gm;
        screens.map->game = gm;
        screens.map->services = &mapServices;
        screens.map->bar = &mapServices;
        screens.stageList->game = gm;
        screens.stageList->sound = [this](std::string_view s) { sounds.emplace_back(s); };
        // Tests start off the map, so that the change to WorldMap in OpenMap is a real entry.
        gm->SetGameState(GAMESTATE::Main);
    }
    // Cleared stages 1..n with these stars.
    void Cleared(const std::vector<int>& stars)
    {
        // Index 0 is stage 1. The stages are booked in ascending order, as a player would clear
        // them.
        for (std::size_t i = 0; i < stars.size(); ++i)
            Clear(static_cast<int>(i) + 1, stars[i]);
    }
    // Books a clear of the stage worth that many stars (1 to 3).
    void Clear(int stage, int stars)
    {
        ClearBooking::Request clear;
        clear.stage = stage;
        // Scores land exactly on the thresholds: one star gives 1000, below 2000; two give 2000
        // and three give 3000, and reaching a threshold is enough for its star.
        clear.score = 1000 * stars;
        clear.scoreStar2 = 2000;
        clear.scoreStar3 = 3000;
        // Read at the time of booking, so a test that changes the last stage has to call
        // SetLastStage before it books clears.
        clear.lastStage = gm->lastStage;
        (void)ClearBooking::Book(gm->m_GameData, prefs, clear);
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }
    void OpenMap()
    {
        // The list takes its stages from the save here, ahead of the state change, so whatever the
        // map is to show must be booked before OpenMap is called.
        screens.stageList->Init(false);
        gm->SetGameState(GAMESTATE::WorldMap);
        Run(4);
    }
    StageItemManager& List() { return *screens.stageList; }
    eng::ScrollGrid& Grid() { return *List().m_gridView; }
    // Null for a stage that has no row at the moment, either because it is scrolled out of view or
    // because it lies past the end of the list.
    StageItem* Item(int stage) { return List().FindStageToStageIndex(stage); }
    // Goes through the real button. The stage must have a row, since nothing is checked on the
    // way.
    void Press(int stage) { Item(stage)->GetObject().FindChild("Node")->Get<eng::Button>()->Click(); }
    void SetLastStage(int stage)
    {
        // The manager and the list each hold this number. Both are set, and before OpenMap, so
        // that the booking and the length of the list agree.
        gm->lastStage = stage;
        List().LastStage = stage;
    }
    // Counts since the sounds were last cleared, not since the map was opened.
    int StarSounds() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "star_c")); }
};

TEST_F(MapFixture, ItemsShowLocksStarsAndTheNextStageFromTheSave)
{
    Cleared({3, 1, 2});
    OpenMap();
    EXPECT_EQ(List().CompleteStage, 3);
    EXPECT_EQ(List().ListTargetStage(), 3); // the last cleared stage is brought to the top
    // Stage 3 has index 2, so its row is two pitches down, a pitch being the row height plus the
    // spacing.
    EXPECT_FLOAT_EQ(Grid().ScrollOffset(), 2 * (Grid().itemSize.y + Grid().spacing.y));
    // Brings stages 1 to 5 back into view. The rows are filled within this call, so no frame is
    // needed before they are read.
    Grid().SetScrollOffset(0.0f);
    struct Case
    {
        int stage;
        bool cover, select, starRow, back;
        int stars;
    };
    // With three stages cleared, 4 is the next one: uncovered, marked and without stars. Stage 5
    // is the first to be covered.
    const std::vector<Case> cases{{1, false, false, true, true, 3},
                                  {2, false, false, true, true, 1},
                                  {3, false, false, true, true, 2},
                                  {4, false, true, false, false, 0},
                                  {5, true, false, false, false, 0}};
    for (const Case& c : cases)
    {
        StageItem* item = Item(c.stage);
        ASSERT_NE(item, nullptr) << c.stage;
        EXPECT_EQ(item->CoverShown(), c.cover) << c.stage;
        EXPECT_EQ(item->SelectShown(), c.select) << c.stage;
        EXPECT_EQ(item->StarRowShown(), c.starRow) << c.stage;
        EXPECT_EQ(item->BackShown(), c.back) << c.stage;
        if (c.starRow)
        {
            EXPECT_EQ(item->StarsLit(), c.stars) << c.stage;
        }
        EXPECT_EQ(item->GetObject().FindChild("Node/Label")->Get<eng::UiText>()->Text(), std::to_string(c.stage));
        // isOpen stands for cleared stages here: it is false for stage 4, although that stage is
        // the next to play.
        EXPECT_EQ(List().DataFor(c.stage)->isOpen, c.stage <= 3);
        EXPECT_EQ(List().DataFor(c.stage)->startCount, c.stars);
    }
    EXPECT_TRUE(List().isNewStage() == false);
}

// The saved current stage stops at the map's last stage, so the last stage's clear shows from its own record: its
// stars on the map and no "next" marker, both after the clear and at the next start.
TEST_F(MapFixture, TheLastStageShowsClearedWithItsStars)
{
    SetLastStage(3);
    Cleared({3, 3});
    OpenMap();
    EXPECT_EQ(List().CompleteStage, 2);
    gm->SetGameState(GAMESTATE::Main); // off to play the last stage, cleared with two stars
    List().OnStageStarted(3);
    Clear(3, 2);
    List().OnStageCleared(3, gm->m_GameData.gameInfo.currentStage);
    // Two clears had already brought this number to 3, and the third leaves it there instead of
    // moving it to 4. It reads the same before and after, so it cannot tell whether stage 3 is
    // cleared.
    EXPECT_EQ(gm->m_GameData.gameInfo.currentStage, 3);
    EXPECT_EQ(List().CompleteStage, 3);
    EXPECT_TRUE(List().isLastStage());
    for (bool restart : {false, true})
    {
        SCOPED_TRACE(restart ? "at the next start" : "back from the stage");
        if (restart) List().CompleteStage = 0; // read again from the save
        OpenMap();
        Run(240); // the clear's stars replay one by one
        EXPECT_EQ(List().CompleteStage, 3);
        EXPECT_EQ(List().DataFor(3)->startCount, 2);
        StageItem* last = Item(3);
        ASSERT_NE(last, nullptr);
        EXPECT_FALSE(last->SelectShown());
        EXPECT_FALSE(last->CoverShown());
        EXPECT_TRUE(last->StarRowShown());
        EXPECT_EQ(last->StarsLit(), 2);
        // Leaves the map, so that the second pass enters it anew.
        gm->SetGameState(GAMESTATE::Main);
    }
}

TEST_F(MapFixture, AFreshSaveMarksStageOneAndDoesNotScroll)
{
    OpenMap();
    EXPECT_EQ(List().CompleteStage, 0);
    // Zero means that there is no cleared stage to bring to the top.
    EXPECT_EQ(List().ListTargetStage(), 0);
    EXPECT_FLOAT_EQ(Grid().ScrollOffset(), 0.0f);
    ASSERT_NE(Item(1), nullptr);
    EXPECT_TRUE(Item(1)->SelectShown());
    EXPECT_FALSE(Item(1)->CoverShown());
    EXPECT_TRUE(Item(2)->CoverShown());
    EXPECT_TRUE(Item(3)->CoverShown());
}

TEST_F(MapFixture, ScrollingRecyclesRowsAndFillsThemForTheirStage)
{
    SetLastStage(300);
    // Twenty clears make 21 the next stage and lock 22 to 300, which is what the loop over the
    // rows below expects.
    Cleared({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    OpenMap();
    ASSERT_EQ(Grid().ItemCount(), 300);
    // Taken before any scrolling, as the measure for how many rows may be made in all.
    const int shown = Grid().ShownItemCount();
    EXPECT_GT(shown, 3);
    // The wheel, many notches, then a drag back up: far more stages pass than objects are made.
    eng::UiPointerEvent wheel;
    // A negative notch moves down the list, so the offset grows.
    wheel.scroll = {0.0f, -1.0f};
    for (int i = 0; i < 400; ++i)
    {
        Grid().OnUiScroll(wheel);
        engine.Step();
    }
    // That is 22500 units, so the 400 notches must have moved more than 56 units each on average.
    EXPECT_GT(Grid().ScrollOffset(), 150.0f * 150);
    eng::UiPointerEvent drag;
    Grid().OnUiBeginDrag(drag);
    drag.delta = {0.0f, 300.0f};
    for (int i = 0; i < 20; ++i)
    {
        Grid().OnUiDrag(drag);
        engine.Step();
    }
    Grid().OnUiEndDrag(drag);
    Run(120);
    // Rows are reused: after hundreds of stages have passed, at most three more exist than were
    // shown at first.
    EXPECT_LE(Grid().MadeItemCount(), shown + 3);
    int checked = 0;
    for (int stage = 1; stage <= 300; ++stage)
    {
        StageItem* item = Item(stage);
        if (!item) continue;
        ++checked;
        EXPECT_EQ(item->stageData.stageNum, stage);
        EXPECT_EQ(item->CoverShown(), stage > 21) << stage;
        EXPECT_EQ(item->SelectShown(), stage == 21) << stage;
        EXPECT_EQ(item->GetObject().FindChild("Node/Label")->Get<eng::UiText>()->Text(), std::to_string(stage));
    }
    // Ties the loop to the grid's own count. Without it, a lookup that found no rows would let the
    // loop pass with nothing checked.
    EXPECT_EQ(checked, Grid().ShownItemCount());
    // The end of the list is reachable: the last stage's row comes into view.
    Grid().SetScrollOffset(Grid().MaxScroll());
    // Read without a frame in between: setting the offset lays out the rows at once.
    EXPECT_NE(Item(300), nullptr);
}

TEST_F(MapFixture, TheListEndsAtTheLastShippedStageAndOnlyOpenStagesStart)
{
    // Sixteen stages with three cleared: 4 is next, 5 is locked and 17 does not exist. The three
    // refusals below thus have different grounds.
    SetLastStage(16);
    Cleared({2, 2, 2});
    OpenMap();
    EXPECT_EQ(Grid().ItemCount(), 16);
    Grid().SetScrollOffset(Grid().MaxScroll());
    EXPECT_NE(Item(16), nullptr);
    EXPECT_EQ(Item(17), nullptr);
    EXPECT_FALSE(List().StartStage(17));
    EXPECT_FALSE(List().StartStage(5)); // locked
    // Set by hand to the state a star replay leaves it in. Stage 2 is cleared and would start
    // otherwise.
    gm->IsTouch = false;
    EXPECT_FALSE(List().StartStage(2)); // during a star replay
    gm->IsTouch = true;
    EXPECT_TRUE(stages.started.empty());
    EXPECT_TRUE(List().StartStage(4)); // the next stage
    // The state changes within the call, while the runner's start is looked at after two more
    // frames.
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::ThreeMatch);
    Run(2);
    EXPECT_EQ(stages.started, std::vector<int>{4});
    // One sound for four calls: the three refused ones did not play it.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play_click"), 1);
}

TEST_F(MapFixture, AStageButtonClickStartsItsStage)
{
    Cleared({1});
    OpenMap();
    ASSERT_NE(Item(2), nullptr);
    Press(2);
    Run(2);
    EXPECT_EQ(stages.started, std::vector<int>{2});
}

TEST_F(MapFixture, AClearReplaysTheStarsOnceScrolledToTheStage)
{
    SetLastStage(300);
    std::vector<int> stars(30, 3);
    Cleared(stars);
    OpenMap();
    gm->SetGameState(GAMESTATE::Main); // off to play stage 12 again, and it is cleared with two stars
    // The order of a real game: the stage is started, its clear is booked, and then the list is
    // told, together with the current stage the booking left.
    List().OnStageStarted(12);
    Clear(12, 2);
    List().OnStageCleared(12, gm->m_GameData.gameInfo.currentStage);
    // Playing an old stage again does not pull the progress back from 30 to 12.
    EXPECT_EQ(List().CompleteStage, 30);
    sounds.clear();
    const float left = Grid().ScrollOffset(); // where the player left the map: stage 30 at the top
    gm->SetGameState(GAMESTATE::WorldMap);
    // The view glides back, easing, until stage 12 and stage 13 stand in the middle; the stars wait for it.
    const float aim = List().CentringOffset(12, 13);
    const float pitch = Grid().itemSize.y + Grid().spacing.y;
    // Stages 12 and 13 have indices 11 and 12, so the point midway between them lies 11.5 pitches
    // down, plus the top padding and half a row. Taking off half the viewport puts that point in
    // the middle of the view.
    EXPECT_NEAR(aim, 11.5f * pitch + Grid().paddingTop + Grid().itemSize.y * 0.5f - Grid().ViewportHeight() * 0.5f,
                0.01f);
    std::vector<float> path;
    // The last condition keeps stepping through frames in which the glide has not moved the view
    // yet; the cap of 120 ends the loop if it never does.
    for (int i = 0; i < 120 && (path.empty() || Grid().IsGliding() || path.back() == left); ++i)
    {
        engine.Step();
        path.push_back(Grid().ScrollOffset());
    }
    ASSERT_GT(path.size(), 20u); // seen to travel, not a jump
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(path[i], path[i - 1]) << "the glide never turns back, frame " << i;
    EXPECT_GT(path[path.size() / 2] - aim, 0.0f);
    // By the second frame less ground is covered than by the middle one, so the way is spread over
    // the frames and not done in one leap followed by a rest.
    EXPECT_LT(left - path[1], left - path[path.size() / 2]);
    EXPECT_FLOAT_EQ(Grid().ScrollOffset(), aim);
    ASSERT_NE(Item(12), nullptr);
    ASSERT_NE(Item(13), nullptr);
    const float view = Grid().ViewportHeight();
    // The index counts from 0, so 11 is stage 12. Despite their names the two values are row
    // centres, measured from the top of the view.
    const float top12 = Grid().ItemCentreY(11) - aim, top13 = Grid().ItemCentreY(12) - aim;
    EXPECT_NEAR((top12 + top13) * 0.5f, view * 0.5f, 0.01f);
    EXPECT_TRUE(List().IsStageInView(12));
    EXPECT_TRUE(List().IsStageInView(13));
    // At the end of the glide the replay holds the taps already, but no star has sounded.
    EXPECT_EQ(StarSounds(), 0);
    EXPECT_FALSE(gm->IsTouch);
    EXPECT_TRUE(Item(12)->IsReplaying());
    // One star sound per slot, 0.3 s apart; taps come back after the last.
    Run(17);
    // The checks come 17, 37, 57 and 77 frames after the glide, so that one new star falls into
    // each of the first three spans and the last leaves time for the taps to return.
    EXPECT_EQ(StarSounds(), 1);
    Run(20);
    EXPECT_EQ(StarSounds(), 2);
    Run(20);
    EXPECT_EQ(StarSounds(), 3);
    EXPECT_EQ(Item(12)->StarsLit(), 3); // the best stays three
    Run(20);
    EXPECT_TRUE(gm->IsTouch);
    EXPECT_FALSE(List().IsGameEndAction);
    // Both marks are back at rest, so the visit below has no stage left to replay.
    EXPECT_EQ(List().NowPlayEndStage, 0);
    // The next visit does not replay again.
    gm->SetGameState(GAMESTATE::Main);
    // Entered without Init, as when a player merely looks in again and the list is not rebuilt.
    gm->SetGameState(GAMESTATE::WorldMap);
    Run(60);
    EXPECT_EQ(StarSounds(), 3);
    EXPECT_TRUE(gm->IsTouch);
}

TEST_F(MapFixture, AReplayCutShortGivesTapsBack)
{
    Cleared({1, 2});
    OpenMap();
    gm->SetGameState(GAMESTATE::Main);
    // No new clear is booked: stage 2 has its two stars in the save already, and telling the list
    // is enough to ask for a replay.
    List().OnStageCleared(2, 3);
    gm->SetGameState(GAMESTATE::WorldMap);
    // Steps until the replay takes the taps away, wherever in the glide that happens, for at most
    // 120 frames.
    for (int i = 0; i < 120 && gm->IsTouch; ++i)
        engine.Step();
    // Without this the last check would also pass if no replay had ever begun.
    ASSERT_FALSE(gm->IsTouch);
    gm->SetGameState(GAMESTATE::Main); // the map is left mid-replay
    // No frame runs in between, so leaving the map must itself give the taps back.
    EXPECT_TRUE(gm->IsTouch);
}

TEST_F(MapFixture, ALockedStageShakesWithASoundAndDoesNotOpen)
{
    Cleared({2, 2});
    OpenMap();
    Grid().SetScrollOffset(0.0f);
    ASSERT_NE(Item(5), nullptr);
    eng::Object* node = Item(5)->GetObject().FindChild("Node");
    // The resting place differs from stage to stage, so the shake is measured from this stage's
    // own offset and not from zero.
    const float rest = StageItem::NodeOffsetX(5);
    ASSERT_FLOAT_EQ(eng::RectTransform::Ensure(*node).AnchoredPosition().x, rest);
    node->Get<eng::Button>()->Click();
    EXPECT_TRUE(Item(5)->IsShaking());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button_click"), 1);
    float farthest = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        engine.Step();
        // The largest distance to either side over all frames; one sampled frame could catch the
        // button just as it crosses its rest.
        farthest = std::max(farthest, std::fabs(eng::RectTransform::Ensure(*node).AnchoredPosition().x - rest));
    }
    EXPECT_GT(farthest, 4.0f); // it was seen to shake
    EXPECT_FALSE(Item(5)->IsShaking());
    EXPECT_FLOAT_EQ(eng::RectTransform::Ensure(*node).AnchoredPosition().x, rest); // and came back to rest
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::WorldMap);
    EXPECT_TRUE(stages.started.empty());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play_click"), 0);

    // A button recycled mid-shake stands where its new stage belongs.
    node->Get<eng::Button>()->Click();
    engine.Step();
    // To the end and back with a single frame since the click, so the shake cannot have run out by
    // itself: handing the row to another stage has to stop it.
    Grid().SetScrollOffset(Grid().MaxScroll());
    Grid().SetScrollOffset(0.0f);
    // The row that was shaking may come back for another stage, so the five are all checked.
    for (int stage = 1; stage <= 5; ++stage)
    {
        ASSERT_NE(Item(stage), nullptr);
        EXPECT_FALSE(Item(stage)->IsShaking()) << stage;
        EXPECT_FLOAT_EQ(eng::RectTransform::Ensure(*Item(stage)->GetObject().FindChild("Node")).AnchoredPosition().x,
                        StageItem::NodeOffsetX(stage))
            << stage;
    }
    // The next stage still opens.
    Press(3);
    Run(2);
    EXPECT_EQ(stages.started, std::vector<int>{3});
}

TEST_F(MapFixture, TheJumpButtonShowsWhileTheCurrentStageIsAwayAndGlidesBackToIt)
{
    SetLastStage(300);
    Cleared(std::vector<int>(20, 3));
    OpenMap();
    eng::Object* jump = engine.GetScene().Get(List().jumpButton);
    ASSERT_NE(jump, nullptr);
    // The map opens with stage 20 at the top, which leaves 21 in view and the button hidden.
    ASSERT_TRUE(List().IsStageInView(21));
    EXPECT_FALSE(jump->ActiveSelf());
    struct Case
    {
        const char* name;
        float offset;
        float arrow; // 0 points down the map, 180 up
    };
    const float pitch = Grid().itemSize.y + Grid().spacing.y;
    // Stage 21 has index 20, about 20 pitches down: from 150 pitches it lies above the view, from
    // 0 below it. The offset 1e9 stands for as far down as the list goes.
    for (const Case& c : {Case{"the current stage lies above", 150.0f * pitch, 180.0f},
                          Case{"the current stage lies below", 0.0f, 0.0f}, Case{"the far end", 1e9f, 180.0f}})
    {
        SCOPED_TRACE(c.name);
        Grid().SetScrollOffset(c.offset);
        engine.Step();
        ASSERT_FALSE(List().IsStageInView(21));
        ASSERT_TRUE(jump->ActiveSelf());
        EXPECT_FLOAT_EQ(jump->FindChild("Arrow")->LocalEuler().z, c.arrow);
        EXPECT_EQ(jump->FindChild("Label")->Get<eng::UiText>()->Text(), "21");
        sounds.clear();
        jump->Get<eng::Button>()->Click();
        // Compares the whole list, so a second sound from the same click would fail.
        EXPECT_EQ(sounds, std::vector<std::string>{"button_click"});
        int frames = 0;
        while (Grid().IsGliding() && frames < 120)
        {
            engine.Step();
            ++frames;
        }
        EXPECT_GT(frames, 10); // a glide, not a cut
        EXPECT_LE(frames, 60); // and quick from anywhere on the map
        EXPECT_FLOAT_EQ(Grid().ScrollOffset(), List().CentringOffset(21, 21));
        // The same resting place worked out from the row's centre, so a mistake in CentringOffset
        // could not confirm itself.
        EXPECT_NEAR(Grid().ItemCentreY(20) - Grid().ScrollOffset(), Grid().ViewportHeight() * 0.5f, 0.01f);
        // The button is looked at one frame after the glide has ended.
        engine.Step();
        EXPECT_FALSE(jump->ActiveSelf());
        ASSERT_NE(Item(21), nullptr);
        EXPECT_TRUE(Item(21)->SelectShown());
    }
}

TEST(Splash, HandsOverAfterNineTenthsOfASecond)
{
    eng::Engine engine;
    // A count and not a flag: the frames go on after the hand-over, so a second call would show.
    int done = 0;
    double at = 0.0;
    BuildSplashScene(engine.GetScene(), nullptr, nullptr,
                     [&]
                     {
                         ++done;
                         at = engine.Time().time;
                     });
    for (int i = 0; i < 120; ++i)
        engine.Step();
    EXPECT_EQ(done, 1);
    // With frames of a sixtieth of a second, 0.9 s is 54 frames. The small allowance covers
    // rounding in the summed time, and the upper bound lets the call come less than one frame
    // late.
    EXPECT_GE(at, 0.9 - 1e-6);
    EXPECT_LT(at, 0.9 + 1.0 / 60.0);
}

TEST_F(MapFixture, TheLoadingBarFillsStepByStepAndEndsOnTheMap)
{
    LocalShellServices services;
    gm->services = &services;
    gm->loadingScreen = screens.main;
    gm->m_GameData.gameOption.GamePlayFirst = false;
    // Written to the prefs before Begin, so that a load during start-up finds the flag as well.
    ASSERT_TRUE(gm->m_GameData.SaveData(prefs));
    std::vector<float> fills;
    gm->Begin();
    EXPECT_TRUE(screens.main->BarShown());
    for (int i = 0; i < 60 && !gm->startupDone; ++i)
    {
        // The services are moved on by hand once a frame, and the fill is read before the engine
        // steps.
        services.Tick();
        // Records changes, not frames, so the list does not depend on how long each step lasts.
        if (fills.empty() || fills.back() != screens.main->Fill()) fills.push_back(screens.main->Fill());
        engine.Step();
    }
    ASSERT_TRUE(gm->startupDone);
    // The whole sequence is compared, so a skipped, repeated or reordered step fails.
    EXPECT_EQ(fills, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FALSE(screens.main->BarShown());
    EXPECT_EQ(gm->GetGameState(), GAMESTATE::WorldMap);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play_click"), 0); // the list's sound is not the loader's
}

TEST_F(MapFixture, TheLoadingLabelHasNoWordsUntilTheTextsAreIn)
{
    TableDataManager& tables = *TableDataManager::Instance(); // the one the labels read
    screens.main->tables = &tables;
    const eng::UiText* label = screens.main->label ? screens.main->label->m_text : nullptr;
    ASSERT_NE(label, nullptr);
    screens.main->ProgressLoading();
    EXPECT_EQ(label->Text(), "");
    screens.main->ProgressState();
    EXPECT_EQ(label->Text(), "");
    std::string row = "675|로딩 중|Loading";
    // The key is followed by 22 texts: Korean is column 0, English column 1, and this loop adds 2
    // to 21. Column 10 alone differs, so the French word can appear just when that column is
    // picked.
    for (int column = 2; column < 22; ++column)
        row += column == 10 ? "|Chargement" : "|Loading";
    tables.Load_LocalizingTable(row + "\n");
    tables.LocalTextSetting("fr");
    screens.main->ProgressState();
    EXPECT_EQ(label->Text(), "Chargement");
}

// ---- The one automatic pop-up per visit ----

struct PopupFixture : MapFixture
{
    FakeClock clock;
    AgreeingLink link;
    TimeManager* time = nullptr;
    // Read by StartTime, where false leaves the time manager without a link; changing it later has
    // no effect.
    bool network = true;

    HeldLink held;

    // Held: the question is sent and left unanswered until held.released (start-up polls it once a frame).
    void StartTime(bool hold = false)
    {
        // Each call adds a new time manager to the scene, and from then on the map and the tests
        // use the newest.
        time = &engine.GetScene().Create("TimeManager").Add<TimeManager>();
        time->clock = &clock;
        link.clock = &clock;
        held.answer = &link;
        time->link = !network ? nullptr : hold ? static_cast<ITimeServerLink*>(&held) : &link;
        time->host = "time.test";
        time->prefs = &prefs;
        // The hot time gift is recorded among the calls and not among the pop-ups, which is why a
        // hot time visit leaves popups empty.
        time->openAdRewardWindow = [this](int, int, int) { mapServices.calls.emplace_back("hot gift"); };
        if (hold)
            time->BeginInit();
        else
            time->Init();
        screens.map->time = time;
    }
    UI_WorldMap::VisitPopup Visit()
    {
        mapServices.popups.clear();
        // Goes back to the main screen first, so that two visits in a row are two entries.
        gm->SetGameState(GAMESTATE::Main);
        screens.stageList->Init(false);
        gm->SetGameState(GAMESTATE::WorldMap);
        Run(2);
        return screens.map->LastVisitPopup();
    }
};

TEST_F(PopupFixture, PrecedenceOfTheVisitPopups)
{
    using P = UI_WorldMap::VisitPopup;
    struct Case
    {
        const char* name;
        int hourUtc;
        bool network;
        bool dailyTaken;
        int interstitials;
        bool adFree;
        int cleared;
        bool rated;
        P expected;
    };
    // Where one offer wins, lower ones are often due too: the first row also meets the terms of
    // the daily reward, the ad-free offer and the rate prompt. Later rows remove the higher ones
    // in turn.
    const std::vector<Case> cases{
        {"hot time wins over a due daily reward", 12, true, false, 11, false, 30, false, P::HotTime},
        {"daily reward", 9, true, false, 11, false, 30, false, P::DailyReward},
        {"no daily reward without network time", 9, false, false, 0, false, 0, false, P::None},
        {"ad-free offer after 11 interstitials", 9, true, true, 11, false, 30, false, P::AdFree},
        {"no ad-free offer when ad-free", 9, true, true, 11, true, 30, false, P::Rate},
        {"rate prompt at the rate stage", 9, true, true, 0, false, 24, false, P::Rate},
        {"no rate prompt before it", 9, true, true, 0, false, 23, false, P::None},
        {"no rate prompt from 100 cleared", 9, true, true, 0, false, 100, false, P::None},
        {"no rate prompt once rated", 9, true, true, 0, false, 30, true, P::None},
    };
    for (const Case& c : cases)
    {
        // What the case before stored, such as a daily reward already taken, must not reach this
        // one.
        store.DeleteAll();
        gm->m_GameData = GameData{};
        // The save holds the next stage to play, so 24 cleared stages are stored as 25.
        gm->m_GameData.gameInfo.currentStage = c.cleared + 1;
        gm->m_GameData.gameOption.AdsFree = c.adFree;
        gm->m_GameData.gameOption.RateRecodeChk = c.rated;
        clock.utcMs = (kDec26 + c.hourUtc * kHour) * 1000;
        network = c.network;
        // Comes after the clock and the network are set, since it asks for the time at once, and
        // before the reward and the interstitials, which are booked on the manager it makes.
        StartTime();
        if (c.dailyTaken) time->SetDailyReward();
        for (int i = 0; i < c.interstitials; ++i)
            time->ShowInterstitial();
        EXPECT_EQ(Visit(), c.expected) << c.name;
        EXPECT_LE(mapServices.popups.size(), 1u) << c.name;
    }
}

TEST_F(PopupFixture, EachOfferIsSpentAndTheNextVisitMovesOn)
{
    using P = UI_WorldMap::VisitPopup;
    // 24 cleared stages and, below, 11 interstitials: the daily reward, the ad-free offer and the
    // rate prompt are all due from the start, and each visit uses up the first that is left.
    gm->m_GameData.gameInfo.currentStage = 25;
    StartTime();
    for (int i = 0; i < 11; ++i)
        time->ShowInterstitial();
    EXPECT_EQ(Visit(), P::DailyReward);
    EXPECT_EQ(mapServices.popups, std::vector<MapPopup>{MapPopup::DailyReward});
    time->SetDailyReward(); // the daily window was used
    EXPECT_EQ(Visit(), P::AdFree);
    EXPECT_EQ(Visit(), P::Rate); // the ad-free offer is not made again in this run
    EXPECT_EQ(Visit(), P::None); // the rate stage moved on by 50
    // The prompt was due at 24 cleared stages, so the next is due at 24 + 50 = 74.
    EXPECT_TRUE(time->IsRateStage(74));
    EXPECT_FALSE(time->IsRateStage(73));
    // Every visit hides the banner and reports the screen; the pop-up visits also start the ads.
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "WorldMap Screen-1"), 4);
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "background25"), 4);
}

TEST_F(PopupFixture, TheNextLevelButtonSkipsThePopupsOfOneVisitOnly)
{
    using P = UI_WorldMap::VisitPopup;
    StartTime();
    screens.map->isNextLevel = true;
    mapServices.calls.clear();
    EXPECT_EQ(Visit(), P::None);
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "adinit"), 0);
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "assets"), 1); // always refreshed
    // The visit itself lowers the flag, so the next one offers the daily reward that was passed
    // over.
    EXPECT_FALSE(screens.map->isNextLevel);
    EXPECT_EQ(Visit(), P::DailyReward);
}

// The map opens while the time server has not answered yet: it is there to play, and its pop-up comes with the
// answer. A visit left before the answer offers nothing.
TEST_F(PopupFixture, TheVisitPopupWaitsForTheTimeServersAnswer)
{
    using P = UI_WorldMap::VisitPopup;
    StartTime(true);
    EXPECT_EQ(Visit(), P::None);
    EXPECT_TRUE(mapServices.popups.empty());
    // The ads do not wait for the time server.
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "adinit"), 1);
    Run(5);
    // Frames alone do not bring the answer. The test polls by hand, as start-up would.
    EXPECT_FALSE(time->PollInit());
    held.released = true;
    EXPECT_TRUE(time->PollInit());
    Run(1);
    // The choice of the same visit changes from None to the daily reward, without the map being
    // entered again.
    EXPECT_EQ(screens.map->LastVisitPopup(), P::DailyReward);
    EXPECT_EQ(mapServices.popups, std::vector<MapPopup>{MapPopup::DailyReward});

    held.released = false;
    // A new time manager on the same save. The daily reward was shown but not taken, so it is
    // still due, and what keeps it from opening is that the map has been left.
    StartTime(true);
    EXPECT_EQ(Visit(), P::None);
    gm->SetGameState(GAMESTATE::Main);
    held.released = true;
    EXPECT_TRUE(time->PollInit());
    Run(2);
    EXPECT_TRUE(mapServices.popups.empty());
}

TEST_F(PopupFixture, HotTimeOpensTheGiftOnceAndTheDailyRewardOnALaterVisit)
{
    using P = UI_WorldMap::VisitPopup;
    // Five minutes past eleven, inside hot time.
    clock.utcMs = (kDec26 + 11 * kHour + 300) * 1000;
    StartTime();
    EXPECT_EQ(Visit(), P::HotTime);
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "hot gift"), 1);
    EXPECT_TRUE(mapServices.popups.empty());
    EXPECT_EQ(Visit(), P::HotTime); // still hot time: no second gift, and no daily reward yet
    EXPECT_EQ(std::count(mapServices.calls.begin(), mapServices.calls.end(), "hot gift"), 1);
    // Just the device clock moves; the same time manager goes on and finds hot time over.
    clock.utcMs = (kDec26 + 14 * kHour) * 1000;
    EXPECT_EQ(Visit(), P::DailyReward);
}

} // namespace
} // namespace m3
