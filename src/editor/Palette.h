#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "stage/ColorType.h"
#include "stage/DROP_DIR.h"
#include "stage/ItemType.h"
#include "stage/PanelType.h"

namespace m3::editor
{

enum class CompType : std::uint8_t
{
    Item = 0,
    Panel = 1,
    Drop = 2,
    Etc = 3,
};

enum class EtcType : std::uint8_t
{
    Focus = 0, // the cell belongs to the stage's tutorial focus list
};

// A sorting label of a panel entry; nothing reads it, it only groups the palette.
enum class PanelSort : std::uint8_t
{
    B_Default = 0,
    B_Bottom = 1,
    I_Back = 2,
    I_Front = 3,
    B_Upper = 4,
};

// One palette entry: a piece, a panel of some strength, a fall direction or a cell mark. Only the fields of its
// own kind mean anything. Cells copy `sprite` and `tint` when the entry is painted on them.
struct Comp
{
    CompType m_CompType = CompType::Item;
    std::string sprite;       // sprite name the view draws; empty = the view's own drawing for the kind
    std::uint32_t tint = ~0u; // RGBA
    ItemType m_ItemType = ItemType::None;
    ColorType m_ColorType = ColorType::None;
    PanelType m_PanelType = PanelType::Default_Full;
    PanelSort m_PanelSort = PanelSort::B_Default;
    int Defence = 0; // panel record defence; a stele's shape 1 to 5; -1 for the plain cell and the hole
    int Value = 0;   // not read
    DROP_DIR m_DropDir = DROP_DIR::U;
    EtcType m_EtcType = EtcType::Focus;

    // What the entry's label shows: the panel kind's name, the piece kind and colour, the direction or the mark.
    [[nodiscard]] std::string Text() const;
};

// The four registries through which cells find the entry for a stored value. Each lookup returns the first
// matching entry in registration order, or null. Entries are never de-duplicated.
class CompRegistry
{
public:
    void Register(const Comp* comp);
    [[nodiscard]] const Comp* GetItemComp(ItemType type, ColorType color) const;
    [[nodiscard]] const Comp* GetPanelComp(PanelType type, int defence) const;
    [[nodiscard]] const Comp* GetEtcComp(EtcType type) const;
    [[nodiscard]] const Comp* GetDropComp(DROP_DIR dir) const;
    // Empties all four, so that building the palette again registers every entry once.
    void Destory_Comp();

    [[nodiscard]] const std::vector<const Comp*>& Items() const { return m_ListItemComp; }
    [[nodiscard]] const std::vector<const Comp*>& Panels() const { return m_ListPanelComp; }
    [[nodiscard]] const std::vector<const Comp*>& Drops() const { return m_ListDropComp; }
    [[nodiscard]] const std::vector<const Comp*>& Etcs() const { return m_ListEtcComp; }

private:
    std::vector<const Comp*> m_ListItemComp;
    std::vector<const Comp*> m_ListPanelComp;
    std::vector<const Comp*> m_ListEtcComp;
    std::vector<const Comp*> m_ListDropComp;
};

// One palette button with its pop-out list of entries. The button shows one entry; a left click selects it, a
// right click opens or closes the pop-out when there is anything to choose from.
class CompManager
{
public:
    std::string name;
    std::vector<const Comp*> entries; // the pop-out's entries in their order
    const Comp* ShowComp = nullptr;
    int Ext_Cnt = 0;
    bool m_ShowExtention = false;
    bool m_ToggleOn = false; // the button is the one whose entry is selected

    // The first entry is shown and becomes the selection; returns it (null for an empty button).
    const Comp* SetFirstComp();
    void SetShowComp(const Comp* comp) { ShowComp = comp; }
    void SetShowExtension(bool show) { m_ShowExtention = show; }
    // Left click on the button itself (entry < 0) or on pop-out entry `entry`: that entry is shown and selected
    // and the pop-out closes. Returns the selected entry (null when there is none).
    const Comp* OnLeftSingleClick(int entry);
    // Right click: toggles the pop-out, but only for a button with at least two entries.
    void OnRightSingleClick();
};

// The whole palette: the entries (owned), the buttons in a fixed order, and the registries built from them.
class Palette
{
public:
    // The shipped palette: every piece kind and colour, panel kind and strength a stage holds, the five fall
    // directions and the focus mark, in a fixed order that never depends on anything but this table.
    [[nodiscard]] static Palette Standard();
    // The palette of a data file (assets/editor/palette.json): buttons in file order, each with its entries. A bad
    // row is logged and skipped; a file that does not read gives Standard(); entries the cells cannot do without
    // (plain cell, hole, random plain piece, the directions, the focus mark) are added when the file lacks them.
    [[nodiscard]] static Palette FromFile(const std::filesystem::path& file);

    Palette() = default;
    Palette(Palette&&) = default;
    Palette& operator=(Palette&&) = default;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Adds a button; its entries are registered by kind in their order.
    CompManager& AddButton(std::string name, const std::vector<Comp>& entries);
    // Every button shows and selects its first entry; the selection is that of the button started last.
    const Comp* Start();

    [[nodiscard]] const CompRegistry& Registry() const { return m_registry; }
    [[nodiscard]] CompRegistry& Registry() { return m_registry; }
    [[nodiscard]] std::vector<CompManager>& Buttons() { return m_buttons; }
    [[nodiscard]] const std::vector<CompManager>& Buttons() const { return m_buttons; }

private:
    std::deque<Comp> m_storage; // stable addresses for the registries and buttons
    std::vector<CompManager> m_buttons;
    CompRegistry m_registry;
};

// The five direction arrows of a cell. The arrow lit for a direction points the way pieces move, so a cell fed
// from above (U) lights the downward arrow.
class DropEBoard
{
public:
    enum Image : std::uint8_t
    {
        Drop_U = 0,
        Drop_D = 1,
        Drop_L = 2,
        Drop_R = 3,
        Drop_Last = 4,
    };
    static constexpr Image ImageFor(DROP_DIR dir)
    {
        switch (dir)
        {
        case DROP_DIR::U:
            return Drop_D;
        case DROP_DIR::D:
            return Drop_U;
        case DROP_DIR::L:
            return Drop_R;
        case DROP_DIR::R:
            return Drop_L;
        case DROP_DIR::List:
            return Drop_Last;
        }
        return Drop_D;
    }

    // The lit directions in arrow order (U, D, L, R, Last arrows); the single direction U when none is lit.
    [[nodiscard]] std::vector<DROP_DIR> DropComps() const;
    void SetDropImage(const Comp& entry) { enabled[ImageFor(entry.m_DropDir)] = true; }
    void DeleteDropImage() { enabled.fill(false); }

    std::array<bool, 5> enabled{};
    bool visible = false; // arrows are shown only while a direction entry is selected
};

} // namespace m3::editor
