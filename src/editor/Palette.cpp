#include "editor/Palette.h"

#include <utility>

namespace m3::editor
{

std::string Comp::Text() const
{
    switch (m_CompType)
    {
    case CompType::Item:
        return std::string(ItemTypeName(m_ItemType)) + " " + std::string(ColorTypeName(m_ColorType));
    case CompType::Panel:
        return std::string(PanelTypeName(m_PanelType));
    case CompType::Drop:
        return std::string(DROP_DIRName(m_DropDir));
    case CompType::Etc:
        return "Focus";
    }
    return {};
}

void CompRegistry::Register(const Comp* comp)
{
    if (!comp) return;
    switch (comp->m_CompType)
    {
    case CompType::Item:
        m_ListItemComp.push_back(comp);
        break;
    case CompType::Panel:
        m_ListPanelComp.push_back(comp);
        break;
    case CompType::Drop:
        m_ListDropComp.push_back(comp);
        break;
    case CompType::Etc:
        m_ListEtcComp.push_back(comp);
        break;
    }
}

const Comp* CompRegistry::GetItemComp(ItemType type, ColorType color) const
{
    for (const Comp* c : m_ListItemComp)
        if (c->m_ItemType == type && c->m_ColorType == color) return c;
    return nullptr;
}

const Comp* CompRegistry::GetPanelComp(PanelType type, int defence) const
{
    for (const Comp* c : m_ListPanelComp)
        if (c->m_PanelType == type && c->Defence == defence) return c;
    return nullptr;
}

const Comp* CompRegistry::GetEtcComp(EtcType type) const
{
    for (const Comp* c : m_ListEtcComp)
        if (c->m_EtcType == type) return c;
    return nullptr;
}

const Comp* CompRegistry::GetDropComp(DROP_DIR dir) const
{
    for (const Comp* c : m_ListDropComp)
        if (c->m_DropDir == dir) return c;
    return nullptr;
}

void CompRegistry::Destory_Comp()
{
    m_ListItemComp.clear();
    m_ListPanelComp.clear();
    m_ListEtcComp.clear();
    m_ListDropComp.clear();
}

const Comp* CompManager::SetFirstComp()
{
    Ext_Cnt = static_cast<int>(entries.size());
    if (entries.empty()) return nullptr;
    SetShowComp(entries.front());
    return ShowComp;
}

const Comp* CompManager::OnLeftSingleClick(int entry)
{
    if (entry >= 0 && entry < static_cast<int>(entries.size())) SetShowComp(entries[static_cast<std::size_t>(entry)]);
    m_ToggleOn = true;
    SetShowExtension(false);
    return ShowComp;
}

void CompManager::OnRightSingleClick()
{
    if (Ext_Cnt >= 2) SetShowExtension(!m_ShowExtention);
}

CompManager& Palette::AddButton(std::string name, const std::vector<Comp>& entries)
{
    CompManager button;
    button.name = std::move(name);
    for (const Comp& c : entries)
    {
        m_storage.push_back(c);
        button.entries.push_back(&m_storage.back());
        m_registry.Register(&m_storage.back());
    }
    button.Ext_Cnt = static_cast<int>(button.entries.size());
    m_buttons.push_back(std::move(button));
    return m_buttons.back();
}

const Comp* Palette::Start()
{
    const Comp* selected = nullptr;
    for (CompManager& b : m_buttons)
        if (const Comp* c = b.SetFirstComp()) selected = c;
    return selected;
}

namespace
{

Comp Item(ItemType type, ColorType color)
{
    Comp c;
    c.m_CompType = CompType::Item;
    c.m_ItemType = type;
    c.m_ColorType = color;
    return c;
}

Comp Panel(PanelType type, int defence, PanelSort sort)
{
    Comp c;
    c.m_CompType = CompType::Panel;
    c.m_PanelType = type;
    c.Defence = defence;
    c.m_PanelSort = sort;
    return c;
}

Comp Drop(DROP_DIR dir)
{
    Comp c;
    c.m_CompType = CompType::Drop;
    c.m_DropDir = dir;
    return c;
}

// One panel kind in each strength from `from` to `to`.
void Strengths(std::vector<Comp>& out, PanelType type, int from, int to, PanelSort sort)
{
    for (int d = from; d <= to; ++d)
        out.push_back(Panel(type, d, sort));
}

constexpr ColorType kColours[] = {ColorType::Rnd,  ColorType::RED,    ColorType::YELLOW, ColorType::GREEN,
                                  ColorType::BLUE, ColorType::PURPLE, ColorType::ORANGE};

} // namespace

Palette Palette::Standard()
{
    Palette p;
    // Pieces: plain and specials come in every colour, the obstacle pieces only as the stage file stores them.
    for (ItemType kind : {ItemType::Normal, ItemType::Line_X, ItemType::Line_Y, ItemType::Line_C, ItemType::Bomb,
                          ItemType::Rainbow, ItemType::Butterfly})
    {
        std::vector<Comp> row;
        for (ColorType colour : kColours)
            row.push_back(Item(kind, colour));
        p.AddButton(std::string(ItemTypeName(kind)), row);
    }
    p.AddButton("Obstacle pieces", {Item(ItemType::Chameleon, ColorType::Rnd), Item(ItemType::Mystery, ColorType::Rnd),
                                    Item(ItemType::TimeBomb, ColorType::Rnd), Item(ItemType::JellyMon, ColorType::Rnd),
                                    Item(ItemType::Ghost, ColorType::Rnd), Item(ItemType::Key, ColorType::Rnd),
                                    Item(ItemType::Spiral, ColorType::None), Item(ItemType::Donut, ColorType::None),
                                    Item(ItemType::JellyBear, ColorType::None)});

    using PS = PanelSort;
    p.AddButton("Cell",
                {Panel(PanelType::Default_Full, -1, PS::B_Default), Panel(PanelType::Default_Empty, -1, PS::B_Default),
                 Panel(PanelType::Creator_Empty, 1, PS::B_Default)});
    std::vector<Comp> stele;
    Strengths(stele, PanelType::Stele, 1, 5, PS::B_Bottom);
    stele.push_back(Panel(PanelType::Stele, 0, PS::B_Bottom)); // the non-anchor cells of a loaded stele
    p.AddButton("Stele", stele);
    std::vector<Comp> floors{Panel(PanelType::Jam, 1, PS::B_Bottom)};
    Strengths(floors, PanelType::Wafer_floor, 1, 2, PS::B_Bottom);
    Strengths(floors, PanelType::Stele_Hide, 1, 2, PS::B_Bottom);
    p.AddButton("Floor", floors);
    std::vector<Comp> blocks{Panel(PanelType::Fixed_Block, 1, PS::I_Back)};
    Strengths(blocks, PanelType::Bread_Block, 1, 4, PS::I_Back);
    Strengths(blocks, PanelType::Cracker, 1, 6, PS::I_Back);
    Strengths(blocks, PanelType::Ring, 1, 6, PS::I_Back);
    Strengths(blocks, PanelType::S_Tree, 1, 3, PS::I_Back);
    blocks.push_back(Panel(PanelType::IceCream_Creator, 1, PS::I_Back));
    blocks.push_back(Panel(PanelType::IceCream_Block, 1, PS::I_Back));
    blocks.push_back(Panel(PanelType::MagicColor, 1, PS::I_Back));
    p.AddButton("Block", blocks);
    p.AddButton("Belt", {Panel(PanelType::ConveyerBelt, 1, PS::I_Back)});
    std::vector<Comp> cakes;
    for (PanelType part : {PanelType::Cake_A, PanelType::Cake_B, PanelType::Cake_C, PanelType::Cake_D})
        Strengths(cakes, part, 1, 5, PS::I_Back);
    p.AddButton("Cake", cakes);
    std::vector<Comp> trees;
    for (PanelType part :
         {PanelType::JewelTree_A, PanelType::JewelTree_B, PanelType::JewelTree_C, PanelType::JewelTree_D})
        Strengths(trees, part, 1, 3, PS::I_Back);
    p.AddButton("Jewel tree", trees);
    std::vector<Comp> cages{Panel(PanelType::Lolly_Cage, 1, PS::I_Front)};
    Strengths(cages, PanelType::Ice_Cage, 1, 2, PS::I_Front);
    Strengths(cages, PanelType::Bottle_Cage, 1, 2, PS::I_Front);
    p.AddButton("Cage", cages);
    std::vector<Comp> creators;
    for (PanelType kind :
         {PanelType::Creator_Food, PanelType::Creator_Sprial, PanelType::Creator_TimeBomb,
          PanelType::Creator_Food_Sprial, PanelType::Creator_Food_TimeBomb, PanelType::Creator_Sprial_TimeBomb,
          PanelType::Creator_Key, PanelType::Creator_Key_Food, PanelType::Creator_Key_TimeBomb})
        creators.push_back(Panel(kind, 1, PS::I_Front));
    p.AddButton("Creator", creators);
    p.AddButton("Marker",
                {Panel(PanelType::Warp_In, 1, PS::B_Upper), Panel(PanelType::Warp_Out, 1, PS::B_Upper),
                 Panel(PanelType::FoodArrive, 1, PS::B_Upper), Panel(PanelType::JellyBearStart, 1, PS::B_Upper)});
    p.AddButton("Fall",
                {Drop(DROP_DIR::U), Drop(DROP_DIR::D), Drop(DROP_DIR::L), Drop(DROP_DIR::R), Drop(DROP_DIR::List)});
    Comp focus;
    focus.m_CompType = CompType::Etc;
    focus.m_EtcType = EtcType::Focus;
    p.AddButton("Focus", {focus});
    return p;
}

std::vector<DROP_DIR> DropEBoard::DropComps() const
{
    static constexpr DROP_DIR kGives[5] = {DROP_DIR::D, DROP_DIR::U, DROP_DIR::R, DROP_DIR::L, DROP_DIR::List};
    std::vector<DROP_DIR> dirs;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i]) dirs.push_back(kGives[i]);
    if (dirs.empty()) dirs.push_back(DROP_DIR::U);
    return dirs;
}

} // namespace m3::editor
