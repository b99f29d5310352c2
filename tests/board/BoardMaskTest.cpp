#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace
{

// Draws the play scene once and keeps what the renderer saw.
struct Frame
{
    eng::NullRenderer renderer;
    eng::DrawList list;

    void Draw(eng::Scene& scene)
    {
        list.Clear();
        eng::DrawContext ctx{list, [this](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        scene.Draw(ctx);
        renderer.Draw(list, eng::Camera2D(), eng::Camera2D());
    }
    // The highest world y at which a piece shows, over every visible part of every masked draw.
    [[nodiscard]] float HighestPieceTop() const
    {
        float top = -1e9f;
        for (const eng::RecordedDraw& d : renderer.LastFrame())
            if (d.masked)
                for (const eng::Rect& r : renderer.VisibleParts(d))
                    top = std::max(top, r.y + r.h);
        return top;
    }
    [[nodiscard]] int WhollyHiddenPieceDraws() const
    {
        int n = 0;
        for (const eng::RecordedDraw& d : renderer.LastFrame())
            n += d.masked && renderer.VisibleParts(d).empty() ? 1 : 0;
        return n;
    }
    [[nodiscard]] int MaskCount() const { return static_cast<int>(list.Masks().size()); }
};

// A piece spawned above row 0 waits hidden by the top edge's masks and shows only the part that has crossed into
// the board while it falls in; holes beside the playfield hide it too.
TEST(BoardMask, APieceSpawnedAboveTheTopRowIsNeverDrawnOutsideTheBoard)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R G B\n"
                          "G B R\n"));
    m3::Board* cell = h.Cell(1, 0);
    ASSERT_NE(cell, nullptr);
    const float boardTop = cell->GetBoardPos().y + 0.36f;

    Frame frame;
    frame.Draw(h.Scene());
    EXPECT_GT(frame.MaskCount(), 0); // the edge masks of row 0 and the hole masks around the map
    EXPECT_EQ(frame.WhollyHiddenPieceDraws(), 0);
    EXPECT_LE(frame.HighestPieceTop(), boardTop);

    cell->ItemDestroy();
    ASSERT_TRUE(cell->TopSpawnItem());
    m3::Item* piece = cell->GetItem();
    ASSERT_NE(piece, nullptr);
    ASSERT_GT(piece->GetObject().WorldPosition().y, boardTop); // it starts one cell above the board

    frame.Draw(h.Scene());
    EXPECT_GE(frame.WhollyHiddenPieceDraws(), 1) << "the waiting piece shows above the board";
    EXPECT_LE(frame.HighestPieceTop(), boardTop + 1e-4f);

    bool sawItEnter = false;
    for (int i = 0; i < 120 && cell->IsDropAnim; ++i)
    {
        h.Step();
        frame.Draw(h.Scene());
        EXPECT_LE(frame.HighestPieceTop(), boardTop + 1e-4f) << "frame " << i;
        sawItEnter = sawItEnter || (piece->GetObject().WorldPosition().y < boardTop + 0.32f &&
                                    piece->GetObject().WorldPosition().y > boardTop - 0.32f);
    }
    EXPECT_FALSE(cell->IsDropAnim);
    EXPECT_TRUE(sawItEnter);
    frame.Draw(h.Scene());
    EXPECT_EQ(frame.WhollyHiddenPieceDraws(), 0); // landed: shown whole
}

// Set-up makes each edge mask once per cell, and a new stage does not pile them up.
TEST(BoardMask, EdgeMasksAreMadeOncePerCellAndStage)
{
    test::PlayHarness h;
    ASSERT_TRUE(h.LoadMap("R G B\n"));
    Frame first;
    first.Draw(h.Scene());
    ASSERT_TRUE(h.LoadMap("R G B\n"));
    Frame second;
    second.Draw(h.Scene());
    EXPECT_EQ(first.MaskCount(), second.MaskCount());
    m3::Board* corner = h.Cell(0, 0);
    corner->MaskPanelX(0.72f); // again: nothing new
    Frame third;
    third.Draw(h.Scene());
    EXPECT_EQ(third.MaskCount(), second.MaskCount());
}

} // namespace
