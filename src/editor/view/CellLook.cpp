/*
 * Turns the state of the board's cells into a flat list of sprites to paint, with pictures and
 * sizes taken from JSON templates. GameLooks::FromTemplates parses the templates once into a Look
 * per panel and item kind plus the fall arrows, converting world units with y up into cells with y
 * down. Draws then walks the cells layer by layer, sending panels through DrawPanel and placing
 * pieces and arrows itself; the order of the list is the painting order. SpriteOf picks a single
 * picture name from the same tables for a palette entry.
 */
#include "editor/view/CellLook.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "editor/EBoard.h"
#include "editor/Palette.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace m3::editor
{
namespace
{

// Template sizes and positions are divided by this to get cells: a size of 0.36 becomes half a
// cell.
constexpr float kPitch = 0.72f; // the game's cell pitch in world units

// An absent file gives nullopt in silence, while one that does not parse, or holds something other
// than an object, is logged too. Callers can therefore search the result by key.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    std::string error;
    if (!eng::ParseJson(text.str(), j, error) || !j.is_object())
    {
        eng::LogWarn("Editor", "template " + file.string() + " does not read: " + error);
        return std::nullopt;
    }
    return j;
}

// Entries that are not strings are dropped, and a value that is not an array gives an empty list.
std::vector<std::string> Strings(const nlohmann::json& v)
{
    std::vector<std::string> out;
    if (v.is_array())
        for (const auto& s : v)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

// The first list of that name in any component's properties, searched through the whole object tree.
std::vector<std::string> FindList(const nlohmann::json& node, const char* key)
{
    // The node's own components come before its children. A key found here ends the search even
    // when its list is empty, while an empty result from a child lets the next sibling be tried.
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps)
            if (const auto props = c.find("properties"); props != c.end() && props->is_object())
                if (const auto f = props->find(key); f != props->end()) return Strings(*f);
    if (const auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids)
            if (auto found = FindList(k, key); !found.empty()) return found;
    return {};
}

struct Renderer
{
    std::string sprite;
    // The default makes a renderer without a size exactly one cell wide.
    float size = kPitch;
    float x = 0, y = 0; // world units, y up
};

// The sprite renderer of a direct child of that name.
std::optional<Renderer> ChildSprite(const nlohmann::json& node, const std::string& name)
{
    // Unlike FindList this does not descend further, and a child with the right name but no sprite
    // renderer does not stop the search. Just the first number of the size is read, so the picture
    // is treated as square; without a usable position it stays at 0, 0.
    const auto kids = node.find("children");
    if (kids == node.end() || !kids->is_array()) return std::nullopt;
    for (const auto& k : *kids)
    {
        if (k.value("name", std::string()) != name) continue;
        const auto comps = k.find("components");
        if (comps == k.end() || !comps->is_array()) continue;
        for (const auto& c : *comps)
        {
            if (c.value("type", std::string()) != "SpriteRenderer") continue;
            Renderer r;
            const auto props = c.value("properties", nlohmann::json::object());
            r.sprite = props.value("sprite", std::string());
            if (const auto s = props.find("size");
                s != props.end() && s->is_array() && !s->empty() && (*s)[0].is_number())
                r.size = (*s)[0].get<float>();
            if (const auto t = k.find("transform"); t != k.end() && t->is_object())
                if (const auto p = t->find("position");
                    p != t->end() && p->is_array() && p->size() >= 2 && (*p)[0].is_number() && (*p)[1].is_number())
                {
                    r.x = (*p)[0].get<float>();
                    r.y = (*p)[1].get<float>();
                }
            return r;
        }
    }
    return std::nullopt;
}

// Takes a centre and stores the top-left corner: centre 0.5, 0.5 with size 0.8 gives x = y = 0.1.
SpriteDraw Centred(std::string sprite, float cx, float cy, float w, float h)
{
    SpriteDraw d;
    d.sprite = std::move(sprite);
    d.x = cx - w / 2;
    d.y = cy - h / 2;
    d.w = w;
    d.h = h;
    return d;
}

// The centre of a stele's picture from its anchor cell's centre and its size, in cells, by shape.
bool SteleBlock(int shape, float& dx, float& dy, float& w, float& h)
{
    // Width and height for shapes 1 to 5. The anchor is the block's top-left cell, so the centre
    // lies half of the extra cells away: shape 4 is 3 by 2, giving dx = 1 and dy = 0.5. Another
    // shape returns false and leaves the outputs as they were.
    static constexpr float kBlock[5][2] = {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}};
    if (shape < 1 || shape > 5) return false;
    w = kBlock[shape - 1][0];
    h = kBlock[shape - 1][1];
    dx = (w - 1) / 2;
    dy = (h - 1) / 2;
    return true;
}

} // namespace

GameLooks GameLooks::FromTemplates(const std::filesystem::path& templatesDir)
{
    GameLooks looks;
    // Shared by panels and pieces, which differ here in the key of their picture list. y is
    // negated because the templates count it upwards and the grid downwards: a y of 0.18 becomes
    // dy = -0.25.
    auto read = [](const nlohmann::json& j, const char* listKey)
    {
        Look look;
        look.list = FindList(j, listKey);
        if (auto r = ChildSprite(j, "sprite"))
        {
            look.sprite = r->sprite;
            look.size = r->size / kPitch;
            look.dx = r->x / kPitch;
            look.dy = -r->y / kPitch;
        }
        // A creator's handle sits on its plate in every state.
        if (auto h = ChildSprite(j, "sr_handle"))
            look.extras.push_back(
                Centred(h->sprite, 0.5f + h->x / kPitch, 0.5f - h->y / kPitch, h->size / kPitch, h->size / kPitch));
        look.eyes = FindList(j, "m_openSprite");
        return look;
    };
    // A kind that yields no JSON gets no map entry, and the drawing code skips kinds it cannot
    // find.
    for (PanelType type : EnumValues(PanelType{}))
        if (auto j = ReadJson(templatesDir / "panels" / (std::string(PanelTypeName(type)) + ".json")))
            looks.m_panels[type] = read(*j, "List_Sprite");
    for (ItemType type : EnumValues(ItemType{}))
        if (auto j = ReadJson(templatesDir / "pieces" / (std::string(ItemTypeName(type)) + ".json")))
            looks.m_items[type] = read(*j, "List_KindSprite");
    if (auto board = ReadJson(templatesDir / "board" / "Board.json"))
    {
        // Copies at most four names by position; those the template lacks stay empty, which Draws
        // tests for.
        const auto arrows = FindList(*board, "m_dropDirections");
        for (std::size_t i = 0; i < looks.m_arrows.size() && i < arrows.size(); ++i)
            looks.m_arrows[i] = arrows[i];
        // When several children have an arrow, the size of the last one is kept.
        if (auto gravity = board->find("children"); gravity != board->end() && gravity->is_array())
            for (const auto& g : *gravity)
                if (auto r = ChildSprite(g, "arrow")) looks.m_arrowSize = r->size / kPitch;
    }
    return looks;
}

void GameLooks::DrawPanel(std::vector<SpriteDraw>& out, const EBoard& cell, PanelType type, int defence) const
{
    const auto it = m_panels.find(type);
    if (it == m_panels.end()) return;
    const Look& look = it->second;
    const float cx = cell.X + 0.5f, cy = cell.Y + 0.5f;
    std::string sprite = look.sprite;
    // An index outside the list leaves the plain picture in place, so the cases below can pass a
    // strength without checking its range.
    auto pick = [&](int i)
    {
        if (i >= 0 && i < static_cast<int>(look.list.size())) sprite = look.list[static_cast<std::size_t>(i)];
    };
    SpriteDraw d;
    switch (type)
    {
    // Rows have nine cells, an odd number, so the parity of a row-by-row index alternates both
    // across and down: cells 0 and 9 get pictures 0 and 1. A defence of 0 or more is the list
    // index itself, without the subtraction of 1 used for other kinds.
    case PanelType::Default_Full:
        // A plain cell shows the checkerboard by parity; a strong one its own plate.
        pick(defence < 0 ? cell.INDEX % 2 : defence);
        break;
    case PanelType::Stele:
    {
        // Only the anchor draws, over the whole block of its shape.
        float dx = 0, dy = 0, w = 1, h = 1;
        // A cell whose PanelB_Value is another cell's index returns here, so the block is drawn
        // once. Shape 4 anchored at X 2, Y 3 is centred on 3.5, 4 and covers columns 2 to 4 and
        // rows 3 to 4.
        if (cell.PanelB_Value != cell.INDEX || !SteleBlock(defence, dx, dy, w, h)) return;
        pick(defence - 1);
        out.push_back(Centred(sprite, cx + dx, cy + dy, w, h));
        return;
    }
    case PanelType::ConveyerBelt:
        // Two pictures are enough because the turn and the mirroring come from the cell. Returning
        // from this case leaves out the template's offset and extras.
        pick(cell.beltSprite == BeltSprite::Straight ? 0 : 1);
        d = Centred(sprite, cx, cy, look.size, look.size);
        d.rotationZ = cell.PanelUn_Img.rotationZ;
        d.flippedX = cell.PanelUn_Img.flippedX;
        out.push_back(d);
        return;
    case PanelType::Warp_In:
    case PanelType::Warp_Out:
    {
        // On the edge the pieces pass, turned with the cell's fall: an entrance where they leave the cell, an exit
        // where they come in.
        DROP_DIR dir = DROP_DIR::U;
        // The first direction other than List decides, and a cell without one counts as U. List
        // has to be skipped because the tables below have rows for the four real directions alone.
        for (DROP_DIR d : cell.Drop_EBoard.DropComps())
            if (d != DROP_DIR::List)
            {
                dir = d;
                break;
            }
        static constexpr float kEdge[4][2] = {{0, 0.5f}, {0, -0.5f}, {0.5f, 0}, {-0.5f, 0}}; // U, D, L, R (y down)
        static constexpr float kTurn[4] = {0, 180, 90, -90};
        const auto i = static_cast<std::size_t>(dir);
        // The sign moves an exit to the opposite edge: for U an entrance is centred half a cell
        // below the cell's centre and an exit half a cell above it, both with the same turn.
        const float sign = type == PanelType::Warp_In ? 1.f : -1.f;
        d = Centred(sprite, cx + sign * kEdge[i][0], cy + sign * kEdge[i][1], look.size, look.size);
        d.rotationZ = kTurn[i];
        out.push_back(d);
        return;
    }
    case PanelType::Cake_A:
    case PanelType::Cake_B:
    case PanelType::Cake_C:
    case PanelType::Cake_D:
    case PanelType::Jam:
        pick(0); // an untouched cake part; a lone jam tile
        break;
    default:
        // Strengths count from 1 and the list from 0; strength 0 gives -1 and so keeps the plain
        // picture.
        pick(defence - 1);
        break;
    }
    if (sprite.empty()) return;
    d = Centred(sprite, cx + look.dx, cy + look.dy, look.size, look.size);
    out.push_back(d);
    // The loop variable is a copy, so adding the cell's position leaves the shared Look unchanged.
    // The extras already hold their offset inside the cell.
    for (SpriteDraw extra : look.extras)
    {
        extra.x += cell.X;
        extra.y += cell.Y;
        out.push_back(extra);
    }
}

std::vector<SpriteDraw> GameLooks::Draws(const std::array<EBoard, 81>& cells) const
{
    std::vector<SpriteDraw> out;
    // comp selects the entry a pass looks at, null meaning the cell has none, and shown can still
    // hide it. Each call covers the whole board before the next layer starts.
    auto layer = [&](auto comp, auto shown)
    {
        for (const EBoard& cell : cells)
            if (const Comp* c = comp(cell); c && shown(cell)) DrawPanel(out, cell, c->m_PanelType, c->Defence);
    };
    auto always = [](const EBoard&) { return true; };
    layer([](const EBoard& c) { return c.PanelD_Comp; }, [](const EBoard& c) { return c.PanelD_Img.shown; });
    layer([](const EBoard& c) { return c.PanelB_Comp; }, always);
    layer([](const EBoard& c) { return c.PanelF_Comp; }, always);
    layer([](const EBoard& c) { return c.PanelUn_Comp; }, always);
    for (const EBoard& cell : cells)
    {
        if (!cell.Item_Comp) continue;
        const auto it = m_items.find(cell.Item_Comp->m_ItemType);
        if (it == m_items.end()) continue;
        const Look& look = it->second;
        const int colour = static_cast<int>(cell.Item_Comp->m_ColorType) - 1; // Rnd and None show the plain picture
        // Colour values 1 to 6 become indices 0 to 5. When the list is shorter than that, the
        // piece keeps its plain picture.
        const bool coloured = colour >= 0 && colour < 6;
        std::string sprite = look.sprite;
        if (coloured && colour < static_cast<int>(look.list.size()))
            sprite = look.list[static_cast<std::size_t>(colour)];
        const float cx = cell.X + 0.5f + look.dx, cy = cell.Y + 0.5f + look.dy;
        SpriteDraw d = Centred(sprite, cx, cy, look.size, look.size);
        d.tint = cell.Item_Comp->tint;
        out.push_back(d);
        // The eyes use the body's rectangle and must follow it in the list to lie on top. They
        // keep the default tint, so a tinted piece changes its body alone.
        if (coloured && colour < static_cast<int>(look.eyes.size()))
            out.push_back(Centred(look.eyes[static_cast<std::size_t>(colour)], cx, cy, look.size, look.size));
    }
    layer([](const EBoard& c) { return c.PanelUp_Comp; }, always);
    layer([](const EBoard& c) { return c.PanelT_Comp; }, always);
    for (const EBoard& cell : cells)
    {
        if (!cell.Drop_EBoard.visible) continue;
        for (DROP_DIR dir : cell.Drop_EBoard.DropComps())
        {
            const auto i = static_cast<std::size_t>(dir);
            if (i < m_arrows.size() && !m_arrows[i].empty())
                out.push_back(Centred(m_arrows[i], cell.X + 0.5f, cell.Y + 0.5f, m_arrowSize, m_arrowSize));
        }
    }
    return out;
}

std::string GameLooks::SpriteOf(const Comp& entry) const
{
    // The same fallback as pick in DrawPanel: an index outside the list gives the plain picture.
    auto from = [](const Look& look, int i)
    { return i >= 0 && i < static_cast<int>(look.list.size()) ? look.list[static_cast<std::size_t>(i)] : look.sprite; };
    switch (entry.m_CompType)
    {
    case CompType::Item:
    {
        const auto it = m_items.find(entry.m_ItemType);
        if (it == m_items.end()) return {};
        const int colour = static_cast<int>(entry.m_ColorType) - 1;
        return colour >= 0 && colour < 6 ? from(it->second, colour) : it->second.sprite;
    }
    case CompType::Panel:
    {
        PanelType type = entry.m_PanelType;
        int index = entry.Defence - 1;
        switch (type)
        {
        // These show their first picture whatever the strength, since an entry has no cell to
        // supply a parity or a belt shape.
        case PanelType::Default_Full:
        case PanelType::ConveyerBelt:
        case PanelType::Cake_A:
        case PanelType::Cake_B:
        case PanelType::Cake_C:
        case PanelType::Cake_D:
        case PanelType::Jam:
            index = 0;
            break;
        case PanelType::JewelTree_B:
        case PanelType::JewelTree_C:
        case PanelType::JewelTree_D:
            type = PanelType::JewelTree_A; // the tree's parts draw as the whole tree
            index = 0;
            break;
        default:
            break;
        }
        const auto it = m_panels.find(type);
        return it == m_panels.end() ? std::string() : from(it->second, index);
    }
    case CompType::Drop:
    {
        const auto i = static_cast<std::size_t>(entry.m_DropDir);
        // A direction numbered past the four arrows gives an empty name, which callers take as no
        // picture.
        return i < m_arrows.size() ? m_arrows[i] : std::string();
    }
    case CompType::Etc:
        break;
    }
    return {};
}

} // namespace m3::editor
