// Play from the editor: what the designer painted is what the game lays out. The stage goes through the same path
// the window's Play button takes (save, then the play folder the game is started on), is read back by the
// game's own loader from that folder, and is set up on a real headless board.
#include <filesystem>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "support/PlayHarness.h"

namespace m3::editor
{
namespace
{

namespace fs = std::filesystem;

class EditorPlay : public test::EditorFixture
{
protected:
    void Drag(std::initializer_list<int> path)
    {
        ed->PointerDown(*path.begin(), MouseButton::Left);
        for (auto it = path.begin() + 1; it != path.end(); ++it)
        {
            ed->PointerExit(*(it - 1));
            ed->PointerEnter(*it);
        }
        ed->PointerUp(*(path.end() - 1));
    }
    void Number(int cell, int times)
    {
        ed->isControl = true;
        ed->PointerEnter(cell);
        for (int i = 0; i < times; ++i)
            ed->Wheel(cell, 1);
        ed->PointerExit(cell);
        ed->isControl = false;
    }
};

TEST_F(EditorPlay, TheGamePlaysTheCellsThatWereEdited)
{
    Plain();
    ed->CSD.appearColor.fill(true);
    ed->CSD.limit_Move = 20;
    ed->CSD.missionInfo = {{MissionType::OrderN, MissionKind::Red, 10}};
    const int cage[] = {19, 20, 21, 22, 23};
    ed->SetSelectComp(P(PanelType::Ice_Cage, 1));
    Drag({19, 20, 21, 22, 23});
    ed->SetSelectComp(P(PanelType::ConveyerBelt));
    Drag({63, 64, 65});
    ed->SetSelectComp(P(PanelType::Warp_In));
    Drag({10});
    ed->SetSelectComp(P(PanelType::Warp_Out));
    Drag({46});
    Number(10, 2);
    Number(46, 2);
    ed->SetSelectComp(P(PanelType::Cake_A, 3));
    Drag({33});

    ed->SetStageNumber(901);
    const fs::path play = saveRoot / "play";
    ASSERT_EQ(ed->PlayGameInto(play), EditorManager::SaveResult::Saved) << ed->LastMessage();

    // The game's loader, over the folder Play hands to the game, before the shipped stages.
    const eng::Resources gameResources({play, {}, test::kAssets});
    const DataManager gameData(gameResources, "");
    auto loaded = gameData.LoadStage(901, 0);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Describe();
    const Stage& s = loaded.Value();
    for (int i = 0; i < kCellCount; ++i)
        EXPECT_EQ(s.panels[static_cast<std::size_t>(i)].listinfo, ed->CSD.panels[static_cast<std::size_t>(i)].listinfo)
            << "cell " << i;

    for (int i : {10, 46})
        for (const PanelData& p : s.panels[static_cast<std::size_t>(i)].listinfo)
        {
            if (p.paneltype == PanelType::Warp_In || p.paneltype == PanelType::Warp_Out)
            {
                EXPECT_EQ(p.value, 2) << "the warp number on cell " << i;
            }
        }
    for (int i : {63, 64, 65})
        ASSERT_TRUE(Has(i, PanelType::ConveyerBelt)) << "the editor laid no belt on cell " << i;
    ::test::PlayHarness h;
    ASSERT_TRUE(h.LoadStage(s));
    MatchManager& m = h.Match();
    for (int i : cage)
        EXPECT_NE(m.GetBoard(i)->GetPanel(PanelType::Ice_Cage), nullptr) << "cage on cell " << i;
    EXPECT_EQ(m.GetBoard(24)->GetPanel(PanelType::Ice_Cage), nullptr);
    for (int i : {63, 64, 65})
        EXPECT_NE(m.GetBoard(i)->GetConveyerBeltPanel(), nullptr) << "belt on cell " << i;
    EXPECT_EQ(m.GetBoard(10)->m_warpOutBoard, m.GetBoard(46)); // the pair numbered 2 in the editor
    EXPECT_EQ(m.GetBoard(46)->m_warpInBoard, m.GetBoard(10));
    EXPECT_NE(m.GetBoard(33)->GetPanel(PanelType::Cake_A), nullptr);
    EXPECT_NE(m.GetBoard(34)->GetPanel(PanelType::Cake_B), nullptr);
    EXPECT_NE(m.GetBoard(42)->GetPanel(PanelType::Cake_C), nullptr);
    EXPECT_NE(m.GetBoard(43)->GetPanel(PanelType::Cake_D), nullptr);
}

// A stage the game's loader refuses is saved when confirmed, but never handed to the game.
TEST_F(EditorPlay, AStageTheGameCannotLoadIsNotHandedOver)
{
    Plain();
    ed->SetStageNumber(902);
    Cell(40).SetPanel(Any(PanelType::Cake_B), true); // a cake part without its first part
    const fs::path play = saveRoot / "play";
    EXPECT_EQ(ed->PlayGameInto(play, true), EditorManager::SaveResult::Failed);
    EXPECT_NE(ed->LastMessage().find("cannot load"), std::string::npos) << ed->LastMessage();
    EXPECT_TRUE(fs::exists(*data.StageFilePath(902, 0)));
    EXPECT_FALSE(fs::exists(play / "Data" / "Stage" / "902.json"));
}

} // namespace
} // namespace m3::editor
