#include <gtest/gtest.h>

#include "editor/Palette.h"

namespace m3::editor
{
namespace
{

Comp PanelEntry(PanelType t, int d, int value)
{
    Comp c;
    c.m_CompType = CompType::Panel;
    c.m_PanelType = t;
    c.Defence = d;
    c.Value = value;
    return c;
}

TEST(Palette, LookupsReturnTheFirstRegisteredMatchOrNone)
{
    Palette p;
    p.AddButton("a", {PanelEntry(PanelType::Ice_Cage, 1, 10), PanelEntry(PanelType::Ice_Cage, 2, 20)});
    p.AddButton("b", {PanelEntry(PanelType::Ice_Cage, 1, 30)}); // a duplicate: the earlier one wins
    const CompRegistry& reg = p.Registry();
    ASSERT_NE(reg.GetPanelComp(PanelType::Ice_Cage, 1), nullptr);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 1)->Value, 10);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 2)->Value, 20);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 3), nullptr);
    EXPECT_EQ(reg.GetPanelComp(PanelType::Lolly_Cage, 1), nullptr);
    EXPECT_EQ(reg.Panels().size(), 3u);
    p.Registry().Destory_Comp();
    EXPECT_EQ(reg.GetPanelComp(PanelType::Ice_Cage, 1), nullptr);
}

TEST(Palette, StandardPaletteHasEveryEntryTheEditorNeedsInAStableOrder)
{
    const Palette a = Palette::Standard();
    const Palette b = Palette::Standard();
    const CompRegistry& reg = a.Registry();
    EXPECT_NE(reg.GetItemComp(ItemType::Normal, ColorType::Rnd), nullptr);
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Full, -1), nullptr);
    EXPECT_NE(reg.GetPanelComp(PanelType::Default_Empty, -1), nullptr);
    for (DROP_DIR d : EnumValues(DROP_DIR{}))
        EXPECT_NE(reg.GetDropComp(d), nullptr) << DROP_DIRName(d);
    EXPECT_NE(reg.GetEtcComp(EtcType::Focus), nullptr);
    for (int shape = 1; shape <= 5; ++shape)
        EXPECT_NE(reg.GetPanelComp(PanelType::Stele, shape), nullptr);
    // Same table, same order: the registries list the same kinds at the same places.
    ASSERT_EQ(a.Registry().Panels().size(), b.Registry().Panels().size());
    for (std::size_t i = 0; i < a.Registry().Panels().size(); ++i)
    {
        EXPECT_EQ(a.Registry().Panels()[i]->m_PanelType, b.Registry().Panels()[i]->m_PanelType);
        EXPECT_EQ(a.Registry().Panels()[i]->Defence, b.Registry().Panels()[i]->Defence);
    }
    // The first panel entry is the plain cell, the first piece the random plain piece.
    EXPECT_EQ(a.Registry().Panels().front()->m_PanelType, PanelType::Default_Full);
    EXPECT_EQ(a.Registry().Items().front(), reg.GetItemComp(ItemType::Normal, ColorType::Rnd));
}

TEST(Palette, ButtonClicksShowSelectAndToggleThePopOut)
{
    Palette p;
    CompManager& two =
        p.AddButton("two", {PanelEntry(PanelType::Ice_Cage, 1, 0), PanelEntry(PanelType::Ice_Cage, 2, 0)});
    p.AddButton("one", {PanelEntry(PanelType::Lolly_Cage, 1, 0)});
    const Comp* selected = p.Start();
    EXPECT_EQ(selected->m_PanelType, PanelType::Lolly_Cage); // the button started last
    CompManager& b2 = p.Buttons()[0];
    CompManager& b1 = p.Buttons()[1];
    (void)two;

    b1.OnRightSingleClick();
    EXPECT_FALSE(b1.m_ShowExtention); // one entry: nothing to choose from
    b2.OnRightSingleClick();
    EXPECT_TRUE(b2.m_ShowExtention);
    const Comp* picked = b2.OnLeftSingleClick(1);
    EXPECT_EQ(picked->Defence, 2);
    EXPECT_EQ(b2.ShowComp, picked);
    EXPECT_FALSE(b2.m_ShowExtention);
    EXPECT_EQ(b2.OnLeftSingleClick(-1), picked); // the button itself selects what it shows
}

TEST(Palette, ArrowsPointTheWayPiecesMove)
{
    struct Case
    {
        DROP_DIR dir;
        DropEBoard::Image image;
    } cases[] = {{DROP_DIR::U, DropEBoard::Drop_D},
                 {DROP_DIR::D, DropEBoard::Drop_U},
                 {DROP_DIR::L, DropEBoard::Drop_R},
                 {DROP_DIR::R, DropEBoard::Drop_L},
                 {DROP_DIR::List, DropEBoard::Drop_Last}};
    for (const Case& c : cases)
    {
        DropEBoard d;
        Comp e;
        e.m_CompType = CompType::Drop;
        e.m_DropDir = c.dir;
        d.SetDropImage(e);
        EXPECT_TRUE(d.enabled[c.image]) << DROP_DIRName(c.dir);
        EXPECT_EQ(d.DropComps(), std::vector<DROP_DIR>{c.dir});
    }
    DropEBoard none;
    EXPECT_EQ(none.DropComps(), std::vector<DROP_DIR>{DROP_DIR::U});
}

} // namespace
} // namespace m3::editor
