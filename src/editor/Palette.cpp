/*
 * Builds the editor's palette from a fixed table or a JSON file, and gives cells and buttons their
 * lookups and click handling. Both builders pass lists of entries to AddButton, which copies each
 * entry into the palette's storage and puts the same pointer into the button and the registry.
 * Cells later find entries by exact value through the registry, while clicks change which entry a
 * button shows. The file reader drops bad rows one at a time, then checks the finished registry
 * and adds the entries that cells depend on.
 */
#include "editor/Palette.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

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
    // The switch names all four kinds and has no default, so this is reached only when m_CompType
    // holds a value outside the enumerators.
    return {};
}

// The list is chosen once, from m_CompType at this moment, so the kind must be set before
// registering and not changed afterwards. Only the pointer is kept: the entry has to outlive the
// registry. Null is ignored.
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

// Both values must match exactly. Rnd is a colour like the others here, not a wildcard: asking for
// a red piece does not find an entry registered as Rnd.
const Comp* CompRegistry::GetItemComp(ItemType type, ColorType color) const
{
    for (const Comp* c : m_ListItemComp)
        if (c->m_ItemType == type && c->m_ColorType == color) return c;
    return nullptr;
}

// The strength must match exactly, with no nearest match. With the standard palette Stele 5 finds
// an entry and Stele 6 gives null, so callers need to handle null for stored strengths the palette
// does not list.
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

// Drops the pointers only. The entries stay in the palette's storage and the buttons still point
// at them, but lookups return null until entries are registered again.
void CompRegistry::Destory_Comp()
{
    m_ListItemComp.clear();
    m_ListPanelComp.clear();
    m_ListEtcComp.clear();
    m_ListDropComp.clear();
}

const Comp* CompManager::SetFirstComp()
{
    // Refreshed before the empty check, so the count is right for an empty button too; ShowComp is
    // then left as it was.
    Ext_Cnt = static_cast<int>(entries.size());
    if (entries.empty()) return nullptr;
    SetShowComp(entries.front());
    return ShowComp;
}

const Comp* CompManager::OnLeftSingleClick(int entry)
{
    // An index outside the list, such as -1 for the button itself or 3 on a button with three
    // entries, leaves the shown entry in place, and that entry becomes the selection.
    if (entry >= 0 && entry < static_cast<int>(entries.size())) SetShowComp(entries[static_cast<std::size_t>(entry)]);
    // A button cannot reach the others, so their flags stay as they were; whoever handles the
    // click has to clear them.
    m_ToggleOn = true;
    SetShowExtension(false);
    return ShowComp;
}

void CompManager::OnRightSingleClick()
{
    // Uses the stored count, not entries.size(), so code that changes entries directly must also
    // update Ext_Cnt.
    if (Ext_Cnt >= 2) SetShowExtension(!m_ShowExtention);
}

// The entries are copied, so the caller's vector may be a temporary. The returned reference points
// into m_buttons and holds only until the next button is added, which may move the vector's
// elements.
CompManager& Palette::AddButton(std::string name, const std::vector<Comp>& entries)
{
    CompManager button;
    button.name = std::move(name);
    for (const Comp& c : entries)
    {
        // The copy is stored first and its address taken afterwards. Appending to a deque does not
        // move existing elements, so pointers handed out for earlier entries stay valid; a vector
        // here would leave them dangling when it grew.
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
    // An empty button returns null and does not replace the selection found so far. For the
    // standard palette the result is the Focus entry, since that button is added last.
    for (CompManager& b : m_buttons)
        if (const Comp* c = b.SetFirstComp()) selected = c;
    return selected;
}

namespace
{

// This and the two helpers below set only the fields of their own kind. The rest keep the defaults
// of Comp, including the empty sprite name, which leaves the drawing to the view.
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
    // Both ends are included: 1 to 5 adds five entries in rising order, and a start above the end
    // adds none.
    for (int d = from; d <= to; ++d)
        out.push_back(Panel(type, d, sort));
}

// The order matters: Rnd comes first, so it is the entry each coloured piece button shows at the
// start. None is left out; pieces without a colour are listed separately.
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
    // The colour given here is part of the lookup key. Spiral, Donut and JellyBear are registered
    // with None, so asking for one of them with Rnd finds nothing in this palette.
    p.AddButton("Obstacle pieces", {Item(ItemType::Chameleon, ColorType::Rnd), Item(ItemType::Mystery, ColorType::Rnd),
                                    Item(ItemType::TimeBomb, ColorType::Rnd), Item(ItemType::JellyMon, ColorType::Rnd),
                                    Item(ItemType::Ghost, ColorType::Rnd), Item(ItemType::Key, ColorType::Rnd),
                                    Item(ItemType::Spiral, ColorType::None), Item(ItemType::Donut, ColorType::None),
                                    Item(ItemType::JellyBear, ColorType::None)});

    using PS = PanelSort;
    // The plain cell and the hole use defence -1, and FromFile looks for them with that same
    // value. Creator_Empty is an ordinary record with strength 1.
    p.AddButton("Cell",
                {Panel(PanelType::Default_Full, -1, PS::B_Default), Panel(PanelType::Default_Empty, -1, PS::B_Default),
                 Panel(PanelType::Creator_Empty, 1, PS::B_Default)});
    std::vector<Comp> stele;
    Strengths(stele, PanelType::Stele, 1, 5, PS::B_Bottom);
    // Added after shapes 1 to 5, so the button starts on shape 1 while a lookup for Stele with
    // defence 0 still succeeds.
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
    // Four parts with five strengths each give 20 entries, grouped by part: Cake_A 1 to 5, then
    // Cake_B 1 to 5, and so on.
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
    // Palette can be moved but not copied. A move hands over the deque's elements where they are,
    // so the pointers in the buttons and the registry remain valid; a memberwise copy would still
    // point into the old palette.
    return p;
}

std::vector<DROP_DIR> DropEBoard::DropComps() const
{
    // Indexed by arrow and the exact inverse of ImageFor: direction U lights the D arrow at index
    // 1, and index 1 gives U back. Change the two together, or painted directions would be read
    // back as different ones.
    static constexpr DROP_DIR kGives[5] = {DROP_DIR::D, DROP_DIR::U, DROP_DIR::R, DROP_DIR::L, DROP_DIR::List};
    std::vector<DROP_DIR> dirs;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i]) dirs.push_back(kGives[i]);
    // The result is therefore never empty, and callers can read its first element without a check.
    if (dirs.empty()) dirs.push_back(DROP_DIR::U);
    return dirs;
}

} // namespace m3::editor

namespace m3::editor
{
namespace
{

constexpr const char* kTag = "Editor";

std::optional<PanelSort> PanelSortFromName(std::string_view name)
{
    static constexpr std::pair<std::string_view, PanelSort> kNames[] = {
        {"B_Default", PanelSort::B_Default}, {"B_Bottom", PanelSort::B_Bottom}, {"I_Back", PanelSort::I_Back},
        {"I_Front", PanelSort::I_Front},     {"B_Upper", PanelSort::B_Upper},
    };
    for (const auto& [n, v] : kNames)
        if (n == name) return v;
    return std::nullopt;
}

// A missing key and a value that is not a string both give an empty string, so callers that must
// tell them apart test contains first.
std::string Text(const nlohmann::json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One entry from its row, or the reason it is not one.
std::variant<Comp, std::string> EntryFrom(const nlohmann::json& row)
{
    if (!row.is_object()) return std::string("not an object");
    // The keys are tried in a fixed order and the first one present decides the kind: a row with
    // both item and panel is read as a piece, and its panel key is ignored.
    if (row.contains("item"))
    {
        const auto type = ItemTypeFromName(Text(row, "item"));
        // Only an absent colour key means None. A key that is present goes through the name
        // lookup, so a misspelled colour is reported instead of quietly becoming None.
        const auto colour = ColorTypeFromName(row.contains("color") ? Text(row, "color") : "None");
        // None is a value of the enum, but it stands for no piece, so it is refused even when the
        // name lookup accepts it.
        if (!type || *type == ItemType::None) return "unknown piece kind '" + Text(row, "item") + "'";
        if (!colour) return "unknown colour '" + Text(row, "color") + "'";
        return Item(*type, *colour);
    }
    if (row.contains("panel"))
    {
        const auto type = PanelTypeFromName(Text(row, "panel"));
        if (!type) return "unknown panel kind '" + Text(row, "panel") + "'";
        const auto defence = row.find("defence");
        // The number must be written as an integer: 2 passes, while 2.0 and "2" are refused.
        if (defence == row.end() || !defence->is_number_integer()) return std::string("no whole-number defence");
        const auto sort = PanelSortFromName(row.contains("sort") ? Text(row, "sort") : "B_Default");
        if (!sort) return "unknown sort '" + Text(row, "sort") + "'";
        // Read at 64 bits so that the range check comes before the narrowing to int. A value such
        // as 4294967297 is refused here; cast first, it could turn into 1.
        const auto d = defence->get<std::int64_t>();
        if (d < -1 || d > 99) return "defence " + std::to_string(d) + " outside -1 to 99";
        return Panel(*type, static_cast<int>(d), *sort);
    }
    if (row.contains("drop"))
    {
        const auto dir = DROP_DIRFromName(Text(row, "drop"));
        if (!dir) return "unknown fall direction '" + Text(row, "drop") + "'";
        return Drop(*dir);
    }
    if (row.contains("etc"))
    {
        if (Text(row, "etc") != "Focus") return "unknown mark '" + Text(row, "etc") + "'";
        Comp c;
        c.m_CompType = CompType::Etc;
        c.m_EtcType = EtcType::Focus;
        return c;
    }
    return std::string("neither item, panel, drop nor etc");
}

} // namespace

Palette Palette::FromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    nlohmann::json j;
    std::string error;
    // The order of the tests matters. Each one relies on those before it: the text is parsed only
    // if the file opened, and buttons is indexed only once j is known to be an object that
    // contains it.
    if (!in || !eng::ParseJson(text.str(), j, error) || !j.is_object() || !j.contains("buttons") ||
        !j["buttons"].is_array())
    {
        eng::LogWarn(kTag, "palette " + file.string() + " does not read (" + (in ? error : "no file") +
                               "); using the built-in palette");
        return Standard();
    }
    Palette p;
    int skipped = 0;
    std::size_t index = 0;
    for (const auto& button : j["buttons"])
    {
        // Counted before any check, so the numbers in the log start at 1 and match positions in
        // the file even after skipped buttons. rowIndex works the same way.
        ++index;
        const std::string name = button.is_object() ? Text(button, "name") : std::string();
        const auto rows = button.is_object() ? button.find("entries") : button.end();
        if (name.empty() || rows == button.end() || !rows->is_array())
        {
            eng::LogWarn(kTag, "palette button " + std::to_string(index) + " skipped: it needs a name and entries");
            // A dropped button adds one to the total, however many rows it holds.
            ++skipped;
            continue;
        }
        std::vector<Comp> entries;
        std::size_t rowIndex = 0;
        for (const auto& row : *rows)
        {
            ++rowIndex;
            auto entry = EntryFrom(row);
            if (auto* why = std::get_if<std::string>(&entry))
            {
                eng::LogWarn(kTag,
                             "palette button '" + name + "' row " + std::to_string(rowIndex) + " skipped: " + *why);
                ++skipped;
                continue;
            }
            entries.push_back(std::get<Comp>(entry));
        }
        // A button whose rows were all refused, or that had none, is left out, so a palette read
        // from a file has no empty buttons.
        if (!entries.empty()) p.AddButton(name, entries);
    }
    // What the cells themselves fall back on: the plain cell, the hole, the random plain piece, each direction and
    // the focus mark. Without them painting would leave cells it cannot draw or write.
    std::vector<Comp> missing;
    // The check runs on the finished registry, so it does not matter which button supplies a
    // needed entry. It asks for exact values: a Default_Full row with defence 1 does not count as
    // the plain cell.
    const CompRegistry& reg = p.Registry();
    for (PanelType t : {PanelType::Default_Full, PanelType::Default_Empty})
        if (!reg.GetPanelComp(t, -1)) missing.push_back(Panel(t, -1, PanelSort::B_Default));
    if (!reg.GetItemComp(ItemType::Normal, ColorType::Rnd)) missing.push_back(Item(ItemType::Normal, ColorType::Rnd));
    for (DROP_DIR d : {DROP_DIR::U, DROP_DIR::D, DROP_DIR::L, DROP_DIR::R, DROP_DIR::List})
        if (!reg.GetDropComp(d)) missing.push_back(Drop(d));
    if (!reg.GetEtcComp(EtcType::Focus))
    {
        Comp c;
        c.m_CompType = CompType::Etc;
        // m_EtcType needs no assignment because Comp starts with Focus.
        missing.push_back(c);
    }
    if (!missing.empty())
    {
        eng::LogWarn(kTag, "palette " + file.string() + " lacks " + std::to_string(missing.size()) +
                               " entries the cells need; they are added under 'Required'");
        // Added last, so the file's own buttons keep their places. It also means Start() then
        // selects this button's first entry: if only the hole was missing, the editor starts with
        // the hole selected.
        p.AddButton("Required", missing);
    }
    eng::LogInfo(kTag, "palette " + file.string() + ": " + std::to_string(p.Buttons().size()) + " buttons" +
                           (skipped ? ", " + std::to_string(skipped) + " bad rows skipped" : std::string()));
    return p;
}

} // namespace m3::editor
