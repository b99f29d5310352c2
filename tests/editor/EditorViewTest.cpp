// The editor's window, drawn headless by SDL's software renderer (dummy video driver). The grid's golden image is
// tests/fixtures/editor/grid.png; after a deliberate change of the look run
// `M3_UPDATE_GOLDEN=1 ctest --test-dir <build> -R EditorView`, look at the new PNG and commit it.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/view/CellLook.h"
#include "editor/view/EditorView.h"
#include "stage/RecordJson.h"
#include "support/GoldenImage.h"

namespace m3::editor
{
namespace
{

namespace fs = std::filesystem;

// The window opens on a shipped stage, draws a few frames and writes its last one; closing it by the frame limit
// neither saves nor starts the game.
TEST(EditorView, DrawsAStageAndClosesWithoutSavingOrPlaying)
{
    const fs::path dir = fs::temp_directory_path() / ("m3-editor-view-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EditorViewOptions o;
    o.assetsDir = fs::path(M3_SOURCE_DIR) / "assets";
    o.outDir = dir / "out";
    o.stage = 1;
    o.frames = 3;
    o.screenshot = (dir / "shot.png").string();
    fs::create_directories(dir);
    std::optional<EditorPlay> play;
    EXPECT_EQ(RunEditorView(o, play), 0);
    EXPECT_FALSE(play.has_value());
    ASSERT_TRUE(fs::exists(o.screenshot));
    EXPECT_GT(fs::file_size(o.screenshot), 1000u);
    EXPECT_FALSE(fs::exists(o.outDir));
    fs::remove_all(dir);
}

// A small stage painted through the model's own events: a cake, a stele, an L of belt, a numbered warp pair,
// cages laid by a drag, coloured and special pieces and a hole.
class EditorLook : public test::EditorFixture
{
protected:
    void Click(int i, MouseButton b = MouseButton::Left)
    {
        ed->PointerDown(i, b);
        ed->PointerUp(i);
    }
    void Drag(std::initializer_list<int> path)
    {
        ed->PointerDown(*path.begin(), MouseButton::Left);
        for (auto it = path.begin() + 1; it != path.end(); ++it)
            ed->PointerEnter(*it);
        ed->PointerUp(*(path.end() - 1));
    }
    void Paint()
    {
        Plain();
        ed->SetSelectComp(P(PanelType::Cake_A, 3));
        Click(10);
        ed->SetSelectComp(P(PanelType::Stele, 3));
        Click(14);
        ed->SetSelectComp(P(PanelType::ConveyerBelt));
        Drag({45, 46, 47, 56});
        ed->SetSelectComp(P(PanelType::Warp_Out));
        Click(29);
        ed->SetSelectComp(P(PanelType::Warp_In));
        Click(65);
        ed->isControl = true;
        for (int cell : {29, 65})
        {
            ed->PointerEnter(cell);
            ed->Wheel(cell, 1);
            ed->Wheel(cell, 1);
            ed->PointerExit(cell);
        }
        ed->isControl = false;
        ed->SetSelectComp(P(PanelType::Ice_Cage, 2));
        Drag({72, 73, 74, 75, 76});
        ed->SetSelectComp(I(ItemType::Normal, ColorType::RED));
        Click(0);
        ed->SetSelectComp(I(ItemType::Line_X, ColorType::BLUE));
        Click(1);
        ed->SetSelectComp(P(PanelType::Default_Full, -1));
        Click(8, MouseButton::Right);
    }
    [[nodiscard]] std::vector<SpriteDraw> Draws() const
    {
        return GameLooks::FromTemplates(test::kAssets / "templates").Draws(ed->Cells());
    }
};

// The pictures are the game's own, picked as the play picks them: spans for multi-cell objects, belt turns,
// colours, checkerboard parity, nothing for a hole.
TEST_F(EditorLook, CellsShowTheGamesSprites)
{
    Paint();
    const auto draws = Draws();
    auto find = [&](const std::string& sprite, float x, float y)
    {
        for (const SpriteDraw& d : draws)
            if (d.sprite == sprite && std::abs(d.x - x) < 1e-4f && std::abs(d.y - y) < 1e-4f) return &d;
        return static_cast<const SpriteDraw*>(nullptr);
    };
    // The stele's picture covers its 2 x 2 block from the anchor (5, 1); its other cells draw no stele.
    const SpriteDraw* stele = find("panels/stele_3", 5, 1);
    ASSERT_NE(stele, nullptr);
    EXPECT_EQ(stele->w, 2);
    EXPECT_EQ(stele->h, 2);
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(),
                            [](const SpriteDraw& d) { return d.sprite.find("stele") != std::string::npos; }),
              1);
    struct Case
    {
        const char* sprite;
        float x, y;
        float rotation;
        bool flipped;
    };
    for (const Case& c : {
             Case{"panels/cake_a", 1, 1, 0, false}, Case{"panels/cake_d", 2, 2, 0, false},
             Case{"panels/conveyer_belt_straight", 0, 5, 0, false}, // start: in from the left, out right
             Case{"panels/conveyer_belt_straight", 1, 5, 0, false},
             Case{"panels/conveyer_belt_corner", 2, 5, 0, false}, // in from the left, out at the bottom
             Case{"panels/conveyer_belt_corner", 2, 6, 90, true}, // end: in from the top, out to the right
             Case{"panels/warp_out", 2, 2.5f, 0, false},          // on the top edge of (2, 3), where pieces come in
             Case{"panels/warp_in", 2, 7.5f, 0,
                  false}, // on the bottom edge of (2, 7), where they leave Case{"panels/ice_cage_2", 4, 8, 0, false},
             Case{"panels/default_full_0", 0, 0, 0, false}, // even cells
             Case{"panels/default_full_1", 1, 0, 0, false}, // odd cells
             Case{"pieces/normal_red", 0.0556f, 0.0556f, 0, false},
             Case{"bits/eyes_open_red", 0.0556f, 0.0556f, 0, false},
             Case{"pieces/line_x_blue", 1.0556f, 0.0556f, 0, false},
             Case{"pieces/normal", 3.0556f, 0.0556f, 0, false}, // a random colour shows the plain piece
         })
    {
        bool found = false;
        for (const SpriteDraw& any : draws)
            if (any.sprite == c.sprite && std::abs(any.x - c.x) < 2e-3f && std::abs(any.y - c.y) < 2e-3f)
            {
                found = true;
                EXPECT_EQ(any.rotationZ, c.rotation) << c.sprite << " at " << c.x << "," << c.y;
                EXPECT_EQ(any.flippedX, c.flipped) << c.sprite << " at " << c.x << "," << c.y;
            }
        EXPECT_TRUE(found) << c.sprite << " at " << c.x << "," << c.y;
    }
    // The palette's buttons show the pictures the cells will show.
    const GameLooks looks = GameLooks::FromTemplates(test::kAssets / "templates");
    const std::pair<const Comp*, std::string> entries[] = {
        {P(PanelType::Ice_Cage, 2), "panels/ice_cage_2"},
        {P(PanelType::Stele, 4), "panels/stele_4"},
        {P(PanelType::JewelTree_C, 1), "panels/jeweltree_a"},
        {P(PanelType::ConveyerBelt), "panels/conveyer_belt_straight"},
        {I(ItemType::Bomb, ColorType::GREEN), "pieces/bomb_green"},
        {I(ItemType::Normal, ColorType::Rnd), "pieces/normal"},
        {ed->m_Palette.Registry().GetDropComp(DROP_DIR::L), "board/arrow_l"},
        {ed->m_Palette.Registry().GetEtcComp(EtcType::Focus), ""},
    };
    for (const auto& [entry, sprite] : entries)
    {
        ASSERT_NE(entry, nullptr) << sprite;
        EXPECT_EQ(looks.SpriteOf(*entry), sprite) << entry->Text();
    }
    // The hole at (8, 0) shows nothing at all.
    for (const SpriteDraw& d : draws)
        EXPECT_FALSE(d.x >= 8 && d.y < 1) << d.sprite;
    // Bases come before everything laid on them, pieces after blocks, covers after pieces.
    auto first = [&](const std::string& part)
    {
        return std::find_if(draws.begin(), draws.end(),
                            [&](const SpriteDraw& d) { return d.sprite.find(part) != std::string::npos; }) -
               draws.begin();
    };
    EXPECT_LT(first("default_full"), first("stele"));
    EXPECT_LT(first("stele"), first("cake"));
    EXPECT_LT(first("conveyer"), first("pieces/"));
    EXPECT_LT(first("pieces/"), first("ice_cage"));
    EXPECT_LT(first("ice_cage"), first("warp"));
}

TEST_F(EditorLook, TheGridMatchesTheGoldenImage)
{
    Paint();
    const fs::path dir = saveRoot / "view";
    fs::create_directories(dir / "override" / "Data" / "Stage");
    const auto text = RecordJson::Write(ed->CSD);
    ASSERT_TRUE(text);
    std::ofstream(dir / "override" / "Data" / "Stage" / "900.json", std::ios::binary) << *text;
    EditorViewOptions o;
    o.overrideDir = dir / "override";
    o.assetsDir = test::kAssets;
    o.outDir = dir / "out";
    o.stage = 900;
    o.frames = 3;
    o.gridScreenshot = (dir / "grid.png").string();
    std::optional<EditorPlay> play;
    ASSERT_EQ(RunEditorView(o, play), 0);
    const fs::path golden = fs::path(M3_SOURCE_DIR) / "tests/fixtures/editor/grid.png";
    if (m3::test::UpdateGolden(o.gridScreenshot, golden)) GTEST_SKIP() << "golden image written: " << golden;
    EXPECT_TRUE(m3::test::MatchesGolden(o.gridScreenshot, golden));
}

} // namespace
} // namespace m3::editor
