// The refill rules one call at a time, on small boards whose columns spawn nothing unless a case opens them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::Board;
using m3::DROP_DIR;
using m3::SQR_DIR;

// Names the pieces on the board "a", "b", ... in reading order, so that a picture shows where each one went.
std::map<const m3::Item*, char> Label(test::PlayHarness& h, int w, int rows)
{
    std::map<const m3::Item*, char> names;
    char next = 'a';
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x)
            if (const m3::Item* i = h.ItemAt(x, y)) names[i] = next++;
    return names;
}

// The top-left cells: a piece's label ("*" a new piece), "." open, "_" hole, "#" fixed.
std::string Cells(test::PlayHarness& h, const std::map<const m3::Item*, char>& names, int w, int rows)
{
    std::string out;
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            Board* b = h.Cell(x, y);
            char c = '_';
            if (b && b->GetItem())
            {
                const auto it = names.find(b->GetItem());
                c = it == names.end() ? '*' : it->second;
            }
            else if (b && b->IsEmptyPanel())
                c = '_';
            else if (b && b->IsPanelFixed())
                c = '#';
            else if (b)
                c = '.';
            out += c;
            if (x + 1 < w) out += ' ';
        }
        out += '\n';
    }
    return out;
}

struct RefillCase
{
    const char* name;
    const char* map;
    std::vector<int> spawnColumns;                   // columns that spawn; none by default
    std::function<void(test::PlayHarness&)> prepare; // after the board is laid, before the call
    std::pair<int, int> call;                        // the cell whose chain is refilled (asker none)
    bool answer;
    const char* after;                  // the top-left cells right after the one call
    std::vector<int> spawnRows{0};      // rows that spawn
    std::optional<SQR_DIR> sideAfter{}; // the called cell's Side_Dir after the call
};

TEST(RefillRules, EachStepOfTheChainRefillMovesExactlyThesePieces)
{
    const auto sideDir = [](int x, int y, SQR_DIR d)
    { return [=](test::PlayHarness& h) { h.Cell(x, y)->Side_Dir = d; }; };
    const std::vector<RefillCase> cases = {
        {"a fixed cell answers no", "#\nR\n", {}, nullptr, {0, 0}, false, "#\na\n"},
        {"a full cell refills upward and answers for itself", "R\n.\nB\n", {}, nullptr, {0, 2}, true, ".\na\nb\n"},
        {"an open cell at the edge spawns on a spawn line", ".\nR\n", {0}, nullptr, {0, 0}, true, "*\na\n"},
        {"a spawn column off the spawn rows stays open", ".\nR\n", {0}, nullptr, {0, 0}, false, ".\na\n", {}},
        {"an open cell at the edge off the spawn lines stays open", ".\nR\n", {}, nullptr, {0, 0}, false, ".\na\n"},
        // The piece moves one cell per call: the middle cell takes it, the bottom one waits for the next call.
        {"pieces still coming straight down answer yes without a slide",
         "R Y\n. #\n. G\n",
         {},
         nullptr,
         {0, 2},
         true,
         ". b\na #\n. c\n"},
        {"a hole is passed straight through", "R\n_\n.\n", {}, nullptr, {0, 2}, true, ".\n_\na\n"},
        {"a gravity source is a drop start of its own and is not refilled",
         "Y R\nB G[UL]\n# .\n",
         {},
         nullptr,
         {1, 2},
         true,
         "a b\nc .\n# d\n"},
        {"under a wall the side slide takes the diagonal Side_Dir names",
         "R # B\nY . G\n",
         {},
         sideDir(1, 1, SQR_DIR::TOPLEFT),
         {1, 1},
         true,
         ". # b\nc a d\n",
         {0},
         SQR_DIR::TOPLEFT},
        {"the other Side_Dir takes the other diagonal",
         "R # B\nY . G\n",
         {},
         sideDir(1, 1, SQR_DIR::TOPRIGHT),
         {1, 1},
         true,
         "a # .\nc b d\n",
         {0},
         SQR_DIR::TOPRIGHT},
        {"a diagonal whose own cell below is open does not slide",
         "R # B\n. . G\n",
         {},
         sideDir(1, 1, SQR_DIR::TOPLEFT),
         {1, 1},
         false,
         "a # b\n. . c\n"},
        {"a used second diagonal is tried first next time",
         "B # #\nY . G\n",
         {},
         sideDir(1, 1, SQR_DIR::TOPRIGHT),
         {1, 1},
         true,
         ". # #\nb a c\n",
         {0},
         SQR_DIR::TOPLEFT},
        {"nothing on the first diagonal: the second one slides",
         "# # B\nY . G\n",
         {},
         sideDir(1, 1, SQR_DIR::TOPLEFT),
         {1, 1},
         true,
         "# # .\nb a c\n",
         {0},
         SQR_DIR::TOPRIGHT},
        // The straight source of (1, 2) is a hole under a wall; the creator-empty cell on its upper left spawns
        // for it (the spawn lines still apply to the cell itself).
        {"a creator-empty cell on the diagonal above a hole spawns",
         "R # #\n.{Creator_Empty} _ #\nY . #\n",
         {1},
         nullptr,
         {1, 2},
         true,
         "a # #\n# _ #\nb * #\n",
         {2}},
        {"the same without a spawn line spawns nothing",
         "R # #\n.{Creator_Empty} _ #\nY . #\n",
         {},
         nullptr,
         {1, 2},
         false,
         "a # #\n# _ #\nb . #\n",
         {2}},
        // The exit gets a copy of the entrance's piece; the entrance's own piece leaves at once.
        {"a warp exit takes its entrance's piece",
         "R{Warp_In:1} .{Warp_Out:1}\nY B\n",
         {},
         nullptr,
         {1, 0},
         true,
         ". *\nb c\n"},
        {"a piece that went through the warps as often as there are entrances stays",
         "R{Warp_In:1} .{Warp_Out:1}\nY B\n",
         {},
         [](test::PlayHarness& h) { h.ItemAt(0, 0)->m_WarpPassCount = h.Match().Ctx().WarpCount; },
         {1, 0},
         false,
         "a .\nb c\n"},
        {"a warp exit without an entrance is a board edge", ".{Warp_Out:1}\nR\n", {0}, nullptr, {0, 0}, true, "*\na\n"},
        {"a creator-empty cell is a top edge inside the board",
         ".{Creator_Empty}\n.\nR\n",
         {0},
         nullptr,
         {0, 1},
         true,
         "#\n*\na\n",
         {1}},
        {"a creator-empty cell off the spawn rows feeds nothing",
         ".{Creator_Empty}\n.\nR\n",
         {0},
         nullptr,
         {0, 1},
         false,
         "#\n.\na\n"},
        {"a creator-empty cell off the spawn lines feeds nothing",
         ".{Creator_Empty}\n.\nR\n",
         {},
         nullptr,
         {0, 1},
         false,
         "#\n.\na\n"},
    };
    for (const RefillCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap(c.map);
        stage.defaultSpawnLine.fill(false);
        for (const int x : c.spawnColumns)
            stage.defaultSpawnLine[static_cast<std::size_t>(x)] = true;
        stage.defaultSpawnLineY.fill(false);
        for (const int y : c.spawnRows)
            stage.defaultSpawnLineY[static_cast<std::size_t>(y)] = true;
        ASSERT_TRUE(h.LoadStage(stage));
        const std::string after = c.after;
        const int rows = static_cast<int>(std::count(after.begin(), after.end(), '\n'));
        const int w = static_cast<int>((after.find('\n') + 1) / 2);
        if (c.prepare) c.prepare(h);
        const auto names = Label(h, w, rows);
        const bool answer = h.Cell(c.call.first, c.call.second)->GravityDropItemRow(nullptr);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Cells(h, names, w, rows), after);
        if (c.sideAfter)
        {
            EXPECT_EQ(h.Cell(c.call.first, c.call.second)->Side_Dir, *c.sideAfter);
        }
    }
}

using Cell = std::optional<std::pair<int, int>>;

TEST(RefillRules, TheFeederOfACellReachesThroughHolesButNotPastAGravityCell)
{
    struct Case
    {
        const char* name;
        const char* map;
        std::pair<int, int> cell;
        Cell feeder; // none: the cell is an edge
    };
    const std::vector<Case> cases = {
        {"the cell above", ".\n.\n", {0, 1}, std::pair{0, 0}},
        {"the top row is an edge", ".\n.\n", {0, 0}, std::nullopt},
        {"two holes are passed", "R\n_\n_\n.\n", {0, 3}, std::pair{0, 0}},
        {"holes up to the edge leave none", "_\n_\n.\n", {0, 2}, std::nullopt},
        {"a hole under a gravity cell is the answer", "B R[UL]\n. _\n. .\n", {1, 2}, std::pair{1, 1}},
        {"a side source", "R .[L]\n", {1, 0}, std::pair{0, 0}},
        {"a warp exit is fed by its entrance", "R{Warp_In:1} .{Warp_Out:1}\nY .\n", {1, 0}, std::pair{0, 0}},
        {"a warp exit without an entrance is an edge", ".{Warp_Out:1}\nR\n", {0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap(c.map));
        const Board* want = c.feeder ? h.Cell(c.feeder->first, c.feeder->second) : nullptr;
        EXPECT_EQ(h.Cell(c.cell.first, c.cell.second)->GetDropBoard(), want);
    }
}

TEST(RefillRules, AGravityCellTakesTheRandomSideUnlessItsNeighbourCannotGive)
{
    struct Case
    {
        const char* name;
        const char* map;
        int drawn; // the index the random source gives
        DROP_DIR side;
        std::pair<int, int> at{1, 1}; // the gravity cell
    };
    const std::vector<Case> cases = {
        {"the drawn side gives", "# R\nB .[UL]\n", 1, DROP_DIR::L},
        {"the other drawn side gives", "# R\nB .[UL]\n", 0, DROP_DIR::U},
        {"the drawn side is open: the one that gives", "# .\nB .[UL]\n", 0, DROP_DIR::L},
        {"the drawn side is open: the one that gives, other way", "# R\n. .[UL]\n", 1, DROP_DIR::U},
        {"no side gives: the drawn one stays", "# .\n. .[UL]\n", 1, DROP_DIR::L},
        {"no side gives: the drawn one stays, other way", "# .\n. .[UL]\n", 0, DROP_DIR::U},
        {"a wall cannot give", "# #\nB .[UL]\n", 0, DROP_DIR::L},
        {"of several that give the last in list order wins", "# .\nB .[ULR] G\n", 0, DROP_DIR::R},
        {"a neighbour off the board keeps the drawn side", "R\n.[LU]\n", 0, DROP_DIR::L, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h(test::HarnessOptions{.seed = 1, .scripted = true});
        m3::Stage stage = test::StageFromMap(c.map);
        stage.defaultSpawnLine.fill(false);
        ASSERT_TRUE(h.LoadStage(stage));
        Board* g = h.Cell(c.at.first, c.at.second);
        ASSERT_TRUE(g->IsGravityBoard());
        h.Scripted().PushInt(c.drawn);
        g->ChangeDropDir();
        EXPECT_EQ(g->DropDir(), c.side);
    }
}

TEST(RefillRules, APieceLeavesSidewaysOnlyWhenEveryCellItFeedsIsServed)
{
    struct Case
    {
        const char* name;
        const char* map; // asked of (0, 0)
        bool last;
    };
    const std::vector<Case> cases = {
        {"the cell below is open", "R\n.\n", false},
        {"the cell below holds a piece", "R\nB\n", true},
        {"the bottom edge", "R\n", true},
        {"a hole below is served", "R\n_\n", true},
        {"a wall below is served", "R\n#\n", true},
        {"an open gravity cell that may take from it", "R .[UL]\nB G\n", false},
        {"an open cell fed from elsewhere is not its concern", "R .\nB G\n", true},
        {"a warp entrance answers for its exit's cells", "R{Warp_In:1} B{Warp_Out:1}\nY .\n", false},
        {"a warp entrance with its exit's cells full", "R{Warp_In:1} B{Warp_Out:1}\n. Y\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap(c.map);
        stage.defaultSpawnLine.fill(false);
        ASSERT_TRUE(h.LoadStage(stage));
        EXPECT_EQ(h.Cell(0, 0)->CheckLastDrop(), c.last);
    }
}

// The spawnable kinds a case lets spawn now (room on the board, no interval, one per move), in the order the top
// spawn asks them: a lower bit is asked first.
enum Kinds : unsigned
{
    kFood = 1,
    kSpiral = 2,
    kDonut = 4,
    kTimeBomb = 8,
    kMystery = 16,
    kChameleon = 32,
    kKey = 64,
};

void Allow(m3::Stage& stage, unsigned kinds)
{
    const auto open = [&](m3::Stage::ColumnSet& line, m3::Stage::RowSet& rows, int& maxExist, int& spawnCnt,
                          int& interval, unsigned kind)
    {
        line.fill(true);
        rows.fill(true);
        interval = 0;
        maxExist = (kinds & kind) ? 5 : 0;
        spawnCnt = 5;
    };
    open(stage.SpiralSpawnLine, stage.SpiralSpawnLineY, stage.Spiral_MaxExist, stage.Spiral_SpawnCnt,
         stage.Spiral_Interval, kSpiral);
    open(stage.DonutSpawnLine, stage.DonutSpawnLineY, stage.Donut_MaxExist, stage.Donut_SpawnCnt, stage.Donut_Interval,
         kDonut);
    open(stage.TimeBombSpawnLine, stage.TimeBombSpawnLineY, stage.TimeBomb_MaxExist, stage.TimeBomb_SpawnCnt,
         stage.TimeBomb_Interval, kTimeBomb);
    open(stage.MysterySpawnLine, stage.MysterySpawnLineY, stage.Mystery_MaxExist, stage.Mystery_SpawnCnt,
         stage.Mystery_Interval, kMystery);
    open(stage.ChameleonSpawnLine, stage.ChameleonSpawnLineY, stage.Chameleon_MaxExist, stage.Chameleon_SpawnCnt,
         stage.Chameleon_Interval, kChameleon);
    open(stage.KeySpawnLine, stage.KeySpawnLineY, stage.Key_MaxExist, stage.Key_SpawnCnt, stage.Key_Interval, kKey);
    open(stage.foodSpawnLine, stage.foodSpawnLineY, stage.food_MaxExist, stage.food_SpawnCnt, stage.food_Interval,
         kFood);
    if (kinds & kFood)
    {
        stage.isFoodMission = true;
        stage.missionInfo.push_back({m3::MissionType::Food, m3::MissionKind::StrawberryCake, 3});
    }
}

// Lays the stage and sets up its goals, which the food spawns read.
bool LoadWithGoals(test::PlayHarness& h, const m3::Stage& stage)
{
    if (!h.LoadStage(stage)) return false;
    h.Play().missions->MissionSetting(h.Match().m_CSD);
    return true;
}

unsigned Recorded(test::PlayHarness& h)
{
    const m3::ItemManager& im = h.Items();
    return (h.Play().missions->food_Spawn ? kFood : 0u) | (im.Spiral_Create ? kSpiral : 0u) |
           (im.Donut_Create ? kDonut : 0u) | (im.TimeBomb_Create ? kTimeBomb : 0u) |
           (im.Mystery_Create ? kMystery : 0u) | (im.Chameleon_Create ? kChameleon : 0u) | (im.Key_Create ? kKey : 0u);
}

// The kind bit whose spawn made a piece of this type (none for a plain piece).
unsigned KindOf(m3::ItemType t)
{
    using m3::ItemType;
    switch (t)
    {
    case ItemType::Misson_Food1:
        return kFood;
    case ItemType::Spiral:
        return kSpiral;
    case ItemType::Donut:
        return kDonut;
    case ItemType::TimeBomb:
        return kTimeBomb;
    case ItemType::Mystery:
        return kMystery;
    case ItemType::Chameleon:
        return kChameleon;
    case ItemType::Key:
        return kKey;
    default:
        return 0;
    }
}

TEST(RefillRules, ASpawnLineMakesTheFirstKindThatMaySpawnAndRecordsOnlyThatOne)
{
    struct Case
    {
        unsigned allowed;
        m3::ItemType kind;
        m3::ColorType colour; // Rnd: any real colour
        bool cage = false;    // a bottle cage on the board (keys spawn only while one is left)
    };
    using m3::ColorType;
    using m3::ItemType;
    const unsigned all = kFood | kSpiral | kDonut | kTimeBomb | kMystery | kChameleon | kKey;
    const std::vector<Case> cases = {
        {all, ItemType::Misson_Food1, ColorType::None, true}, // a food goal is served before every other kind
        {all & ~kFood, ItemType::Spiral, ColorType::None, true},
        {kDonut | kTimeBomb | kMystery | kChameleon | kKey, ItemType::Donut, ColorType::None, true},
        {kTimeBomb | kMystery | kChameleon | kKey, ItemType::TimeBomb, ColorType::Rnd, true},
        {kMystery | kChameleon | kKey, ItemType::Mystery, ColorType::Rnd, true},
        {kChameleon | kKey, ItemType::Chameleon, ColorType::Rnd, true},
        {kKey, ItemType::Key, ColorType::Rnd, true}, // the key comes last, after every other kind said no
        {kKey, ItemType::Normal, ColorType::Rnd, false},
        {0, ItemType::Normal, ColorType::Rnd, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(m3::ItemTypeName(c.kind)) + " allowing " + std::to_string(c.allowed) +
                     (c.cage ? " with a cage" : ""));
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap(c.cage ? ".\nR{Bottle_Cage:0:1}\n" : ".\nR\n");
        Allow(stage, c.allowed);
        ASSERT_TRUE(LoadWithGoals(h, stage));
        Board* top = h.Cell(0, 0);
        ASSERT_EQ(top->GetItem(), nullptr);
        ASSERT_TRUE(top->TopSpawnItem());
        ASSERT_NE(top->GetItem(), nullptr);
        EXPECT_EQ(top->GetItem()->m_ItemType, c.kind);
        const bool colourless = top->GetItem()->m_Color == ColorType::None;
        EXPECT_EQ(colourless, c.colour == ColorType::None);
        // Asking stops at the first yes: no later kind is counted as spawned.
        EXPECT_EQ(Recorded(h), KindOf(c.kind));
        EXPECT_TRUE(top->IsDropAnim);
    }
}

TEST(RefillRules, ACreatorMakesItsKindsInOrderElseAPlainPiece)
{
    struct Case
    {
        const char* creator;
        unsigned allowed;
        m3::ItemType kind;
        bool cage = false; // a bottle cage on the board (keys spawn only while one is left)
    };
    using m3::ItemType;
    const unsigned all = kFood | kSpiral | kDonut | kTimeBomb | kMystery | kChameleon | kKey;
    const std::vector<Case> cases = {
        {"Creator_Sprial", kSpiral, ItemType::Spiral},
        {"Creator_Sprial", 0, ItemType::Normal},
        {"Creator_TimeBomb", kTimeBomb, ItemType::TimeBomb},
        {"Creator_TimeBomb", kSpiral, ItemType::Normal},
        {"Creator_Sprial_TimeBomb", kSpiral | kTimeBomb, ItemType::Spiral},
        {"Creator_Sprial_TimeBomb", kTimeBomb, ItemType::TimeBomb},
        {"Creator_Sprial_TimeBomb", 0, ItemType::Normal},
        {"Creator_Key", kSpiral | kTimeBomb, ItemType::Normal}, // no bottle cage: no key
        {"Creator_Key", kKey, ItemType::Key, true},
        {"Creator_Key", kKey, ItemType::Normal},
        {"Creator_Key_TimeBomb", kTimeBomb, ItemType::TimeBomb},
        {"Creator_Key_TimeBomb", kKey | kTimeBomb, ItemType::Key, true},
        {"Creator_Key_TimeBomb", 0, ItemType::Normal, true},
        // The food rows: a food piece first, else the creator's other kind, else a plain piece.
        {"Creator_Food", all, ItemType::Misson_Food1, true},
        {"Creator_Food", all & ~kFood, ItemType::Normal, true},
        {"Creator_Food_Sprial", kFood | kSpiral, ItemType::Misson_Food1},
        {"Creator_Food_Sprial", kSpiral | kTimeBomb, ItemType::Spiral},
        {"Creator_Food_Sprial", kTimeBomb, ItemType::Normal},
        {"Creator_Food_TimeBomb", kFood | kTimeBomb, ItemType::Misson_Food1},
        {"Creator_Food_TimeBomb", kSpiral | kTimeBomb, ItemType::TimeBomb},
        {"Creator_Food_TimeBomb", kSpiral, ItemType::Normal},
        // The key and food creator asks for the key before the food.
        {"Creator_Key_Food", kKey | kFood, ItemType::Key, true},
        {"Creator_Key_Food", kKey | kFood, ItemType::Misson_Food1},
        {"Creator_Key_Food", kFood | kSpiral, ItemType::Misson_Food1, true},
        {"Creator_Key_Food", kSpiral | kTimeBomb, ItemType::Normal, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.creator) + " allowing " + std::to_string(c.allowed) +
                     (c.cage ? " with a cage" : ""));
        test::PlayHarness h;
        m3::Stage stage =
            test::StageFromMap(std::string("#{") + c.creator + "}\n.\nR" + (c.cage ? "{Bottle_Cage:0:1}" : "") + "\n");
        stage.defaultSpawnLine.fill(false);
        Allow(stage, c.allowed);
        // A creator ignores the kinds' spawn lines: only the room on the board and the throttle count.
        stage.SpiralSpawnLine.fill(false);
        stage.TimeBombSpawnLine.fill(false);
        stage.KeySpawnLine.fill(false);
        stage.foodSpawnLine.fill(false);
        stage.foodSpawnLineY.fill(false);
        ASSERT_TRUE(LoadWithGoals(h, stage));
        Board* cell = h.Cell(0, 1);
        ASSERT_EQ(cell->GetItem(), nullptr);
        EXPECT_TRUE(cell->CreatorSpawnItem(h.Cell(0, 0)));
        ASSERT_NE(cell->GetItem(), nullptr);
        EXPECT_EQ(cell->GetItem()->m_ItemType, c.kind);
        EXPECT_EQ(Recorded(h), KindOf(c.kind));
        EXPECT_TRUE(cell->IsDropAnim);
    }
}

TEST(RefillRules, ATutorialSeedColoursTheNextTopSpawnsInOrderThenEnds)
{
    using m3::ColorType;
    using m3::ItemType;
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap(".\nR\n");
    Allow(stage, kFood | kSpiral);
    ASSERT_TRUE(LoadWithGoals(h, stage));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ctx.ListSeed = {ColorType::PURPLE, ColorType::ORANGE};
    ctx.IsTutorialSeed = true;
    Board* top = h.Cell(0, 0);

    // Off a spawn line nothing spawns, and the seed waits for a spawn that happens.
    h.Match().m_CSD.defaultSpawnLine[0] = false;
    EXPECT_FALSE(top->TopSpawnItem());
    EXPECT_EQ(ctx.ListSeed.size(), 2u);
    h.Match().m_CSD.defaultSpawnLine[0] = true;

    struct Want
    {
        ItemType kind;
        ColorType colour;
        bool seeding; // IsTutorialSeed after this spawn
    };
    // The seeds come before the food and the spiral that may spawn; once used up, the kinds come back in order.
    const std::vector<Want> spawns = {{ItemType::Normal, ColorType::PURPLE, true},
                                      {ItemType::Normal, ColorType::ORANGE, false},
                                      {ItemType::Misson_Food1, ColorType::None, false}};
    for (std::size_t k = 0; k < spawns.size(); ++k)
    {
        SCOPED_TRACE("spawn " + std::to_string(k));
        ASSERT_TRUE(top->TopSpawnItem());
        ASSERT_NE(top->GetItem(), nullptr);
        EXPECT_EQ(top->GetItem()->m_ItemType, spawns[k].kind);
        EXPECT_EQ(top->GetItem()->m_Color, spawns[k].colour);
        EXPECT_EQ(ctx.IsTutorialSeed, spawns[k].seeding);
        if (spawns[k].kind == ItemType::Normal)
        {
            EXPECT_EQ(Recorded(h), 0u) << "a seeded spawn is no kind's spawn";
        }
        top->ItemDestroy();
    }
    EXPECT_TRUE(ctx.ListSeed.empty());
}

TEST(RefillRules, ACreatorMakesItsOwnKindsWhileATutorialSeedWaitsForTheSpawnLine)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("#{Creator_Sprial}\n.\nR\n");
    stage.defaultSpawnLine.fill(false);
    Allow(stage, kSpiral);
    ASSERT_TRUE(LoadWithGoals(h, stage));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ctx.ListSeed = {m3::ColorType::PURPLE};
    ctx.IsTutorialSeed = true;
    ASSERT_TRUE(h.Cell(0, 1)->CreatorSpawnItem(h.Cell(0, 0)));
    EXPECT_EQ(h.ItemAt(0, 1)->m_ItemType, m3::ItemType::Spiral);
    EXPECT_EQ(ctx.ListSeed, std::vector<m3::ColorType>{m3::ColorType::PURPLE});
    EXPECT_TRUE(ctx.IsTutorialSeed);
}

// The tutorial fills the seeds once the stage has started: the next pieces the refill spawns take them, one colour
// per spawn, and the stage start that came before does not clear them.
TEST(RefillRules, SeedsGivenDuringPlayColourThePiecesTheMoveSpawns)
{
    using m3::ColorType;
    test::PlayHarness h;
    // Purple and orange are not in the map stage's pool: only the seeds can bring them.
    ASSERT_TRUE(h.StartMap("R G B\nR B G\nG R B\nB Y Y\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    ctx.ListSeed = {ColorType::PURPLE, ColorType::ORANGE};
    ctx.IsTutorialSeed = true;
    h.Swap(0, 2, 1, 2); // red into the first column: three reds from the top, refilled by three spawns
    ASSERT_TRUE(h.RunUntil([&] { return h.InWait() && h.Match().m_CSD.limit_Move == 19; }, 900));
    EXPECT_EQ(h.ItemAt(0, 2)->m_Color, ColorType::PURPLE) << h.DumpBoard(); // the first spawn falls furthest
    EXPECT_EQ(h.ItemAt(0, 1)->m_Color, ColorType::ORANGE) << h.DumpBoard();
    const ColorType third = h.ItemAt(0, 0)->m_Color;
    EXPECT_NE(third, ColorType::PURPLE);
    EXPECT_NE(third, ColorType::ORANGE);
    EXPECT_FALSE(ctx.IsTutorialSeed);
}

} // namespace
