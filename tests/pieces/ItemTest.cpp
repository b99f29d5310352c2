#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "support/PlayHarness.h"

namespace
{

using m3::ColorType;
using m3::Item;
using m3::ItemType;

TEST(Item, AReusedPieceStartsCleanAndReportsAgain)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R .\n"));
    Item* first = h.ItemAt(0, 0);
    first->SetDestroyTime(0.5f, false);
    first->m_Conbinetype = ItemType::Bomb;
    first->MissionApply();
    first->m_WarpPassCount = 3;
    h.Cell(0, 0)->ItemDestroy();
    Item* again = h.Cell(1, 0)->GenItem(ItemType::Normal, ColorType::BLUE, false, false, false);
    ASSERT_EQ(again, first); // the pool hands the same object out again
    EXPECT_TRUE(again->m_BrustEffect && again->m_BrustScore && again->m_BrustArround && again->m_BrustSound);
    EXPECT_FLOAT_EQ(again->m_ItemDestoryTime, 0.25f);
    EXPECT_EQ(again->m_Conbinetype, ItemType::None);
    EXPECT_FALSE(again->m_MissionApplied);
    EXPECT_EQ(again->m_WarpPassCount, 0);
    EXPECT_EQ(again->m_Board, h.Cell(1, 0));
}

TEST(Item, ARandomColourComesFromTheStagePool)
{
    test::PlayHarness h({.seed = 7});
    m3::Stage stage = test::StageFromMap("* * * * * * * *\n");
    stage.appearColor = {false, true, false, false, true, false}; // yellow and purple
    ASSERT_TRUE(h.LoadStage(stage));
    for (int x = 0; x < 8; ++x)
    {
        const ColorType c = h.ItemAt(x, 0)->m_Color;
        EXPECT_TRUE(c == ColorType::YELLOW || c == ColorType::PURPLE) << x;
    }
}

TEST(ItemManager, TheFirstDrawOfAStageDecodesItsSpecialsInTheStageColoursOnce)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("* * *\n");
    stage.appearColor = {false, true, false, false, true, false}; // yellow and purple
    ASSERT_TRUE(h.LoadStage(stage));
    struct Asked
    {
        std::string name;
        int w, h;
    };
    std::vector<Asked> asked;
    eng::DrawList list;
    auto draw = [&]
    {
        list.Clear();
        eng::DrawContext ctx{list,
                             [&](std::string_view name, int w, int hh)
                             {
                                 asked.push_back({std::string(name), w, hh});
                                 return static_cast<std::uint32_t>(asked.size());
                             },
                             100.0f, 1.0f};
        h.Scene().Draw(ctx);
    };
    auto count = [&](std::string_view name)
    { return std::count_if(asked.begin(), asked.end(), [&](const Asked& a) { return a.name == name; }); };
    draw();
    const auto yellow =
        std::find_if(asked.begin(), asked.end(), [](const Asked& a) { return a.name == "pieces/line_x_yellow"; });
    ASSERT_NE(yellow, asked.end());
    EXPECT_EQ(yellow->w, 64); // the line piece's 0.64 units at 100 px a unit, as its draw will ask
    EXPECT_EQ(count("pieces/line_y_purple"), 1);
    EXPECT_EQ(count("pieces/line_x_red"), 0); // not a colour of this stage
    const std::size_t first = asked.size();
    draw();
    EXPECT_EQ(count("pieces/line_x_yellow"), 1); // decoded once, not every frame
    EXPECT_EQ(asked.size(), first);
    EXPECT_EQ(count("pieces/line_x"), 0);  // a kind's colourless picture is never shown: not decoded
    EXPECT_EQ(count("pieces/rainbow"), 1); // one picture for every colour
}

TEST(Item, AnotherColourWithASingleColourPoolIsThatColour)
{
    test::PlayHarness h;
    m3::Stage stage = test::StageFromMap("G\n");
    stage.appearColor = {false, false, true, false, false, false};
    ASSERT_TRUE(h.LoadStage(stage));
    EXPECT_EQ(h.ItemAt(0, 0)->GetRandomOtherColor(), ColorType::GREEN);
}

TEST(Item, AnotherColourDiffersEvenWhenTheSourceKeepsDrawingTheSame)
{
    test::PlayHarness h({.scripted = true});
    ASSERT_TRUE(h.LoadMap("R\n")); // pool red, yellow, green, blue; the empty script always draws index 0, red
    h.ItemAt(0, 0)->SetColor(ColorType::RED);
    EXPECT_NE(h.ItemAt(0, 0)->GetRandomOtherColor(), ColorType::RED);
}

TEST(Item, LiveCountsFollowActivationOnly)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". . .\n"));
    auto& ctx = m3::PlayContext::For(h.Scene());
    h.Cell(0, 0)->GenItem(ItemType::Donut, ColorType::None, false, false, false);
    h.Cell(1, 0)->GenItem(ItemType::Donut, ColorType::None, false, false, false);
    h.Cell(2, 0)->GenItem(ItemType::TimeBomb, ColorType::RED, false, false, false);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::Donut), 2);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::TimeBomb), 1);
    Item* donut = h.ItemAt(0, 0);
    h.Cell(0, 0)->ItemDestroy();
    donut->Destroy(); // a second return of a free object changes nothing
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::Donut), 1);
    h.Cell(0, 0)->GenItem(ItemType::Normal, ColorType::RED, false, false, false);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::Donut), 1);
    // A new stage returns everything: the counts match the (empty) board.
    ASSERT_TRUE(h.LoadMap(". . .\n"));
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::Donut), 0);
    EXPECT_EQ(ctx.LiveCount(m3::LiveKind::TimeBomb), 0);
}

TEST(Item, GenItemReportsTheReplacedPieceExceptABearTurnedPlain)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R JellyBear:- JellyBear:-\n"));
    Item* plain = h.ItemAt(0, 0);
    Item* bearA = h.ItemAt(1, 0);
    Item* bearB = h.ItemAt(2, 0);
    // Checked one by one: the pool hands a returned object out again, which clears its mark.
    h.Cell(0, 0)->GenItem(ItemType::Bomb, ColorType::RED, false, false, false);
    EXPECT_TRUE(plain->m_MissionApplied);
    h.Cell(1, 0)->GenItem(ItemType::Normal, ColorType::RED, false, false, false);
    EXPECT_FALSE(bearA->m_MissionApplied);
    h.Cell(2, 0)->GenItem(ItemType::Line_X, ColorType::RED, false, false, false);
    EXPECT_TRUE(bearB->m_MissionApplied);
    EXPECT_EQ(h.Cell(0, 0)->GenItem(ItemType::None, ColorType::RED, false, false, false), nullptr);
    EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Bomb); // None leaves the cell as it was
}

TEST(Item, GenItemPlacesAFallingPieceOneCellUpstreamAndScoresWhenAsked)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap(". .\n"));
    Item* item = h.Cell(0, 0)->GenItem(ItemType::Line_X, ColorType::RED, true, true, false);
    const eng::Vec3 cell = h.Cell(0, 0)->GetBoardPos();
    EXPECT_NEAR(item->GetObject().WorldPosition().y, cell.y + 0.72f, 1e-5f);
    EXPECT_FLOAT_EQ(item->GetObject().LocalScale().x, 0.5f); // grows from half size
    h.Step(10);
    EXPECT_FLOAT_EQ(item->GetObject().LocalScale().x, 1.0f);
    ASSERT_EQ(h.Ui().scoreTexts.size(), 1u);
    EXPECT_EQ(h.Ui().scoreTexts[0].score, item->CreateScore);
    EXPECT_EQ(h.Match().GameScore, item->CreateScore);
}

TEST(Item, ShadowsAreNoneWhileSwitchedOff)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R\n"));
    EXPECT_EQ(h.ItemAt(0, 0)->CreateShadow(), nullptr);
    h.Items().Shadow = true;
    Item* shadow = h.ItemAt(0, 0)->CreateShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_NE(shadow, h.ItemAt(0, 0));
    EXPECT_EQ(h.ItemAt(0, 0)->m_ItemType, ItemType::Normal); // the shadow is not put into the cell
    shadow->DestoryShadow();
    EXPECT_FALSE(shadow->GetObject().ActiveSelf());
}

TEST(Item, NeighboursAreTheFourSidesOnly)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R G B\nY P R\nG B Y\n"));
    const Item* centre = h.ItemAt(1, 1);
    EXPECT_TRUE(centre->CheackNeighbor(h.ItemAt(1, 0)));
    EXPECT_TRUE(centre->CheackNeighbor(h.ItemAt(0, 1)));
    EXPECT_FALSE(centre->CheackNeighbor(h.ItemAt(0, 0)));
    EXPECT_FALSE(centre->CheackNeighbor(h.ItemAt(1, 1)));
    EXPECT_FALSE(centre->CheackNeighbor(nullptr));
}

TEST(GravityArrows, AWaveRunsDownTheChainAndAPressFadesIt)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R\nG\nB\nY\n"));
    m3::MatchManager& mm = h.Match();
    ASSERT_FALSE(mm.m_ListDropHead.empty());
    EXPECT_EQ(mm.m_ListDropHead[0], h.Cell(0, 0));
    mm.ShowGravity();
    auto* top = h.Cell(0, 0)->m_GravityDisplayer;
    auto* below = h.Cell(0, 1)->m_GravityDisplayer;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(top->IsPlaying());
    EXPECT_FALSE(below->IsPlaying());
    h.Step(8); // past 15 % of the 0.8 s: the next cell takes over
    EXPECT_TRUE(below->IsPlaying());
    EXPECT_TRUE(m3::GravityDisplayer::UseDefaultGravity()); // straight down: the wave shows once only
    h.Step(10);
    ASSERT_GT(top->Alpha(), 0.0f);
    h.Press(0, 3);
    EXPECT_FALSE(top->IsPlaying());
    h.Step(20);
    EXPECT_EQ(top->Alpha(), 0.0f);
    EXPECT_EQ(below->Alpha(), 0.0f);
}

// An arrow slides into the cell below it, but the bottom row's arrow only leans down: it never leaves the board.
// Every arrow lies behind the pieces and in front of the layers under them.
TEST(GravityArrows, ArrowsStayOnTheBoardAndBehindThePieces)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R\nG\nB\n"));
    h.Match().ShowGravity();
    auto* top = h.Cell(0, 0)->m_GravityDisplayer;
    auto* bottom = h.Cell(0, 2)->m_GravityDisplayer;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top->m_target, nullptr);
    // The slide's deepest point, measured against each arrow's own cell.
    float topDeepest = 0.0f, bottomDeepest = 0.0f;
    for (int frame = 0; frame < 80; ++frame)
    {
        h.Step(1);
        const auto drop = [](const m3::GravityDisplayer* g, const m3::Board* cell)
        { return cell->GetObject().WorldPosition().y - g->m_target->GetObject().WorldPosition().y; };
        topDeepest = std::max(topDeepest, drop(top, h.Cell(0, 0)));
        bottomDeepest = std::max(bottomDeepest, drop(bottom, h.Cell(0, 2)));
    }
    EXPECT_GT(topDeepest, 0.45f) << "into the cell below";
    EXPECT_GT(bottomDeepest, 0.0f) << "leans the way pieces fall";
    EXPECT_LT(bottomDeepest + 0.25f, 0.36f) << "the arrow (half size 0.25) stays inside its own cell";
    const float arrowZ = top->m_target->GetObject().WorldPosition().z;
    const m3::Item* piece = h.ItemAt(0, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_GT(arrowZ, piece->GetObject().WorldPosition().z) << "farther from the viewer than the piece";
    EXPECT_LT(arrowZ, h.Cell(0, 0)->GetObject().WorldPosition().z + 0.19f) << "nearer than the layers under it";
}

// Every accepted press asks each arrow to fade: a burst of presses keeps one fade per arrow, and an arrow that shows
// nothing starts none (fades piled up once and made a flood of presses crawl).
TEST(GravityArrows, PressesInABurstKeepOneFadePerArrow)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R\nG\nB\nY\n"));
    const std::size_t idle = h.Scene().Routines().Count();
    for (int i = 0; i < 50; ++i)
        h.Press(0, 3), h.Release(0, 3);
    EXPECT_EQ(h.Scene().Routines().Count(), idle); // nothing showing: nothing to fade
    h.Match().ShowGravity();
    h.Step(10);
    const std::size_t showing = h.Scene().Routines().Count();
    for (int i = 0; i < 50; ++i)
        h.Press(0, 3), h.Release(0, 3);
    EXPECT_LE(h.Scene().Routines().Count(), showing);
    h.Step(20);
    EXPECT_EQ(h.Cell(0, 0)->m_GravityDisplayer->Alpha(), 0.0f);
}

} // namespace

namespace
{

TEST(GravityArrows, ASidewaysFallShowsTheWaveAgainAfterEightIdleSeconds)
{
    for (const bool sideways : {true, false})
    {
        test::PlayHarness h;
        m3::Stage stage = test::StageFromMap(sideways ? "R[L] G R R B R\n" : "R G R R B R\n");
        stage.defaultSpawnLine.fill(false);
        ASSERT_TRUE(h.StartStage(stage));
        auto* arrow = h.Cell(0, 0)->m_GravityDisplayer;
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->IsPlaying()); // the first wait of the stage shows the wave
        h.Step(60);
        EXPECT_FALSE(arrow->IsPlaying());
        h.Step(7 * 60 + 30); // 8.5 s of waiting: the second wave runs for 0.8 s from the eighth second
        EXPECT_EQ(arrow->IsPlaying(), sideways) << (sideways ? "sideways" : "straight down");
    }
}

} // namespace

namespace
{

// A plain piece's burst: its points (times the combo when asked), its sound and its completion; a piece swallowed
// by a special (SetDestroyTime with false) scores nothing and stays silent, and its removal waits its own delay.
TEST(NormalItem, ScoreSoundAndDelayOfABurstFollowItsOptions)
{
    struct Case
    {
        const char* what;
        bool swallowed;
        bool combo;
        int comboCnt;
        int score;
        int sounds;
        float destroyTime;
    };
    const Case cases[] = {
        {"plain, no combo", false, false, 3, 20, 1, 0.25f},   {"plain, combo of 3", false, true, 3, 60, 1, 0.25f},
        {"plain, combo of 1", false, true, 1, 20, 1, 0.25f},  {"swallowed, no combo", true, false, 3, 0, 0, 0.4f},
        {"swallowed, combo of 3", true, true, 3, 0, 0, 0.4f},
    };
    for (const Case& c : cases)
    {
        test::PlayHarness h;
        ASSERT_TRUE(h.LoadMap("R G\n"));
        Item* piece = h.ItemAt(0, 0);
        ASSERT_EQ(piece->m_ItemType, ItemType::Normal);
        if (c.swallowed) piece->SetDestroyTime(0.4f, false);
        h.Match().ComboCnt = c.comboCnt;
        EXPECT_EQ(piece->GetDestoryScore(c.combo), c.score) << c.what;
        EXPECT_FLOAT_EQ(piece->m_ItemDestoryTime, c.destroyTime) << c.what;
        EXPECT_EQ(piece->m_BrustEffect, !c.swallowed) << c.what;
        const int before = h.Sound().Count("combo1");
        int completions = 0;
        piece->Brust([&] { ++completions; });
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_EQ(h.Sound().Count("combo1") - before, c.sounds) << c.what;
    }
}

} // namespace
