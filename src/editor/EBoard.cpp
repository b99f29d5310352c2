/*
 * Edits one cell of the 9 by 9 stage editor board: panels in layers, an item, a focus mark, drop
 * directions and a conveyor belt record. Clicks and wheel turns change the cell's own layers
 * first; SaveCopyData then rebuilds the cell's entry in the manager's stage from them. SetPanel
 * holds the rules on which layers may stand together, and the click, delete and item methods lean
 * on it. Init must run first, since the palette, the rules and the stage are all reached through
 * the manager pointer.
 */
#include "editor/EBoard.h"

#include <algorithm>

#include "core/Extensions.h"
#include "editor/EditorManager.h"
#include "stage/Stage.h"

namespace m3::editor
{
namespace
{

// Needs a non-null entry, while Is below takes null as "no match".
int Kind(const Comp* c) { return static_cast<int>(c->m_PanelType); }
bool Is(const Comp* c, PanelType t) { return c && c->m_PanelType == t; }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

const ConveyerBeltInfo kFreshBelt{ConveyerBeltType::Start, ConveyerBeltDir::Left, ConveyerBeltDir::Left, 0};

// The image goes back to its defaults on each call, so offsets, rotation or a flip from the panel
// before never carry over. Callers that need an offset set it afterwards.
void Show(const Comp*& layer, LayerImage& img, const Comp* c)
{
    layer = c;
    img = LayerImage{};
    img.shown = c != nullptr;
}

void Clear(const Comp*& layer, LayerImage& img) { Show(layer, img, nullptr); }

} // namespace

// Columns are compared before rows, so a diagonal cell counts as left or right: from 40 (column 4,
// row 4), cell 48 (column 3, row 5) gives Left. The cell itself gives Bottom.
ConveyerBeltDir GeDirOtherBoard(int c_index, int o_index)
{
    const int cx = c_index % 9, cy = c_index / 9, ox = o_index % 9, oy = o_index / 9;
    if (ox < cx) return ConveyerBeltDir::Left;
    if (ox > cx) return ConveyerBeltDir::Right;
    if (oy < cy) return ConveyerBeltDir::Top;
    return ConveyerBeltDir::Bottom;
}

// Bottom is also the answer for cells that do not touch, so the result means something only once
// IsArroundBoard has said yes.
ConveyerBeltDir GetArroundDir(int c_index, int o_index)
{
    const int cx = c_index % 9, cy = c_index / 9, ox = o_index % 9, oy = o_index / 9;
    if (ox == cx + 1) return ConveyerBeltDir::Right;
    if (ox == cx - 1) return ConveyerBeltDir::Left;
    if (oy == cy - 1) return ConveyerBeltDir::Top;
    return ConveyerBeltDir::Bottom;
}

// True only for cells that share an edge. Working on column and row keeps the board's sides apart:
// 8 and 9 are consecutive indexes, but lie at opposite ends of two rows.
bool IsArroundBoard(int c_index, int o_index)
{
    const int cx = c_index % 9, cy = c_index / 9, ox = o_index % 9, oy = o_index / 9;
    return (cx == ox && (cy - oy == 1 || oy - cy == 1)) || (cy == oy && (cx - ox == 1 || ox - cx == 1));
}

// The tests run from high to low and the first match wins, so their order matters: 80 gives 2, 35
// gives 3, -30 gives 5. The results follow the order in which SaveCopyData writes the layers.
int LayerOf(PanelType type)
{
    const int v = static_cast<int>(type);
    if (v >= 90) return 0;
    if (v == 82) return 1;
    if (v >= 79) return 2;
    if (v >= 19) return 3;
    if (v >= -28) return 4;
    return 5;
}

// The text SaveCopyData stores with a belt panel. The names are inserted without escaping, so they
// must hold no quotes or backslashes.
std::string BeltJson(const ConveyerBeltInfo& info)
{
    return std::string("{\"Type\":\"") + std::string(ConveyerBeltTypeName(info.Type)) + "\",\"Dir_In\":\"" +
           std::string(ConveyerBeltDirName(info.Dir_In)) + "\",\"Dir_Out\":\"" +
           std::string(ConveyerBeltDirName(info.Dir_Out)) + "\",\"WaropIndex\":" + std::to_string(info.WaropIndex) +
           "}";
}

void EBoard::Init(EditorManager* mgr, int x, int y)
{
    Edit_Mgr = mgr;
    X = x;
    Y = y;
    // Row by row, nine to a row: x 3, y 2 gives 21.
    INDEX = x + 9 * y;
    Reset();
}

Stage& EBoard::CCS() const { return Edit_Mgr->CSD; }

// Touches only the cell's own layers and values. The focus mark, the drop directions and the stage
// stay as they are, so a caller that wants the change stored must save it.
void EBoard::Reset()
{
    Clear(PanelD_Comp, PanelD_Img);
    Clear(PanelB_Comp, PanelB_Img);
    Clear(PanelF_Comp, PanelF_Img);
    Clear(PanelUn_Comp, PanelUn_Img);
    Clear(Item_Comp, Item_Img);
    Clear(PanelUp_Comp, PanelUp_Img);
    Clear(PanelT_Comp, PanelT_Img);
    PanelUn_Img_Sub = LayerImage{};
    PanelB_TextShown = PanelT_TextShown = false;
    PanelB_Value = PanelT_Value = 0;
    m_ConveyerBeltInfo = kFreshBelt;
}

void EBoard::ClearUn()
{
    Clear(PanelUn_Comp, PanelUn_Img);
    PanelUn_Img_Sub = LayerImage{};
    // A stale record would join a belt laid here later to the one that was deleted.
    m_ConveyerBeltInfo = kFreshBelt;
}

// The value goes with the panel; otherwise the next panel on this layer would be saved with the
// old anchor index.
void EBoard::ClearB()
{
    Clear(PanelB_Comp, PanelB_Img);
    PanelB_Value = 0;
    PanelB_TextShown = false;
}

void EBoard::ClearT()
{
    Clear(PanelT_Comp, PanelT_Img);
    PanelT_Value = 0;
    PanelT_TextShown = false;
}

// An absent layer forbids nothing. The flag picks the rule: true asks whether a mission panel may
// share the cell, false whether an item may.
bool EBoard::Allows(const Comp* c, bool together) const
{
    if (!c) return true;
    const auto info = Edit_Mgr->m_Rules.Get(c->m_PanelType);
    return together ? info.TogetherMission : info.ItemExist;
}

bool EBoard::CheckPossbleItem(const Comp* comp) const { return Allows(comp, false); }
bool EBoard::CheckPossbleTogetherMission(const Comp* comp) const { return Allows(comp, true); }

// One refusing layer is enough for a no, and a cell with no panel at all is a no as well, so
// nothing can be placed before a base panel exists.
bool EBoard::EveryLayerAllows(bool together) const
{
    const Comp* layers[] = {PanelD_Comp, PanelB_Comp, PanelF_Comp, PanelUn_Comp, PanelUp_Comp, PanelT_Comp};
    bool any = false;
    for (const Comp* c : layers)
        if (c)
        {
            any = true;
            if (!Allows(c, together)) return false;
        }
    return any;
}

bool EBoard::CheckPossbleItem() const { return EveryLayerAllows(false); }
bool EBoard::CheckBoardMission() const { return EveryLayerAllows(true); }

// Lays a panel on the layer its kind belongs to, after removing what cannot stay beside it. Null
// and entries that are not panels change nothing and save nothing.
void EBoard::SetPanel(const Comp* pcomp, bool save)
{
    if (!pcomp || pcomp->m_CompType != CompType::Panel) return;
    // The new panel's own rules are applied before it is laid: an item or a mission panel it does
    // not tolerate goes first.
    if (!CheckPossbleItem(pcomp)) Clear(Item_Comp, Item_Img);
    if (!CheckPossbleTogetherMission(pcomp)) Clear(PanelF_Comp, PanelF_Img);
    const CompRegistry& reg = Edit_Mgr->m_Palette.Registry();
    const int kind = Kind(pcomp);
    auto clearAll = [&]
    {
        Clear(PanelD_Comp, PanelD_Img);
        ClearB();
        Clear(PanelF_Comp, PanelF_Img);
        ClearUn();
        Clear(PanelUp_Comp, PanelUp_Img);
        ClearT();
        Clear(Item_Comp, Item_Img);
    };
    if (pcomp->m_PanelType == PanelType::Creator_Empty)
    {
        // This panel stands alone in the cell, so all else goes, the item included.
        clearAll();
        Show(PanelD_Comp, PanelD_Img, pcomp);
    }
    else if (pcomp->m_PanelType == PanelType::Default_Full)
    {
        Show(PanelD_Comp, PanelD_Img, pcomp);
        // With nine cells to a row, odd and even indexes make a checkerboard in both directions: 0
        // and 10 get Spr1, 1 and 9 get Spr2. A defence of 0 or more takes Spr3 instead.
        baseSprite = pcomp->Defence >= 0 ? BaseSprite::Spr3 : (INDEX % 2 ? BaseSprite::Spr2 : BaseSprite::Spr1);
        // Not saved here, because the save at the end of SetPanel covers it. If an overlay forbids
        // items, SetItem leaves the cell as it was.
        SetItem(reg.GetItemComp(ItemType::Normal, ColorType::Rnd), false);
    }
    else if (pcomp->m_PanelType == PanelType::Default_Empty)
    {
        clearAll();
        PanelD_Comp = pcomp; // a hole: the entry stays, its image does not show
        PanelD_Img = LayerImage{};
    }
    else
    {
        // Every other panel needs a full base beneath it, so a hole or a creator is turned into a
        // plain cell first. A full base already there keeps its defence.
        if (!Is(PanelD_Comp, PanelType::Default_Full))
            if (const Comp* plain = reg.GetPanelComp(PanelType::Default_Full, -1))
            {
                Show(PanelD_Comp, PanelD_Img, plain);
                baseSprite = INDEX % 2 ? BaseSprite::Spr2 : BaseSprite::Spr1;
            }
        if (InRange(kind, 19, 23) || InRange(kind, 28, 31))
        {
            // The belt is left out because ClearUn would reset the belt record, which
            // ConveyerBeltUpdate reads right after to choose picture and rotation.
            if (pcomp->m_PanelType != PanelType::ConveyerBelt) ClearUn();
            Show(PanelUn_Comp, PanelUn_Img, pcomp);
            if (pcomp->m_PanelType == PanelType::ConveyerBelt) ConveyerBeltUpdate(save);
        }
        else if (InRange(kind, 24, 35))
        {
            // Kinds 28 to 31 were taken by the branch above, so 24 to 27 and 32 to 35 arrive here.
            // Both groups remove the upper layers and the item; the second also removes the B and
            // F layers.
            if (InRange(kind, 32, 35))
            {
                ClearB();
                Clear(PanelF_Comp, PanelF_Img);
            }
            ClearUn();
            Clear(PanelUp_Comp, PanelUp_Img);
            ClearT();
            Clear(Item_Comp, Item_Img);
            Show(PanelUn_Comp, PanelUn_Img, pcomp);
        }
        else if (InRange(kind, 79, 81))
        {
            // Asked after the base was put in place, since an empty cell would answer no. Any
            // layer that refuses a mission panel blocks it.
            if (CheckBoardMission()) Show(PanelF_Comp, PanelF_Img, pcomp);
        }
        else if (pcomp->m_PanelType == PanelType::Stele)
        {
            Show(PanelB_Comp, PanelB_Img, pcomp);
            PanelB_TextShown = true;
        }
        else if (kind == -33 || kind == -32)
        {
            Show(PanelT_Comp, PanelT_Img, pcomp);
            PanelT_Img.x = 40;
            PanelT_Img.y = -70;
            PanelT_TextShown = false;
            PanelT_Value = 0;
        }
        else if (kind == -31 || kind == -30)
        {
            Show(PanelT_Comp, PanelT_Img, pcomp);
            PanelT_Img.x = 40;
            // PanelT_Value is not reset here, unlike for the pair above, so laying such a panel
            // again keeps its number.
            PanelT_Img.y = kind == -31 ? -10 : -70;
            PanelT_TextShown = true;
        }
        else if (InRange(kind, -28, -20))
        {
            // clearAll empties the base too, so it is copied first and put back. The new panel
            // then stands on the same base with nothing else in the cell.
            const Comp* base = PanelD_Comp;
            const LayerImage baseImg = PanelD_Img;
            clearAll();
            PanelD_Comp = base;
            PanelD_Img = baseImg;
            Show(PanelUp_Comp, PanelUp_Img, pcomp);
        }
        else if (InRange(kind, -12, -10))
        {
            Show(PanelUp_Comp, PanelUp_Img, pcomp);
        }
    }
    // Nested calls that pass false leave the writing to this one save.
    if (save) SaveCopyData();
}

// Lays what a click means: a single panel, or every part of one that spans several cells, with the
// clicked cell as its top left corner.
void EBoard::SetPanel_Click(const Comp* pcomp)
{
    if (!pcomp) return;
    const CompRegistry& reg = Edit_Mgr->m_Palette.Registry();
    auto multi = [&](PanelType b, PanelType c, PanelType d)
    {
        SetPanel(pcomp, true);
        const struct
        {
            int dx, dy;
            PanelType type;
        } parts[] = {{1, 0, b}, {0, 1, c}, {1, 1, d}};
        for (const auto& p : parts)
        {
            // Without this test a part right of column 8 would land in column 0 of the next row,
            // since INDEX + 1 runs on. Parts off the board are left out and the rest are still
            // laid.
            if (X + p.dx > 8 || Y + p.dy > 8) continue;
            const Comp* entry = reg.GetPanelComp(p.type, pcomp->Defence);
            if (EBoard* cell = Edit_Mgr->GetEBoard(INDEX + p.dx + 9 * p.dy); cell && entry) cell->SetPanel(entry, true);
        }
    };
    switch (pcomp->m_PanelType)
    {
    case PanelType::Cake_A:
        multi(PanelType::Cake_B, PanelType::Cake_C, PanelType::Cake_D);
        break;
    case PanelType::JewelTree_A:
        multi(PanelType::JewelTree_B, PanelType::JewelTree_C, PanelType::JewelTree_D);
        break;
    case PanelType::Stele:
    {
        // The anchor carries the shape; the other cells name the anchor and carry no shape of their own, as the
        // stage files and the game's stage check expect.
        const Comp* part = reg.GetPanelComp(PanelType::Stele, 0);
        for (EBoard* cell : GetSteleBoads(pcomp->Defence))
        {
            // Set before SetPanel, which saves the cell at once. For shape 1 clicked at 40, cells
            // 40 and 41 both store 40.
            cell->PanelB_Value = INDEX;
            cell->SetPanel(cell == this || !part ? pcomp : part, true);
        }
        break;
    }
    default:
        SetPanel(pcomp, true);
        break;
    }
}

// The cells a shape covers from this anchor, or none if it does not fit. Shapes 1 to 5 are 2x1,
// 1x2, 2x2, 3x2 and 2x3, width first. The last index guards the bottom edge and the column guards
// the right: shape 4 just fits at 69, which is column 6 and ends at 80.
std::vector<EBoard*> EBoard::GetSteleBoads(int type)
{
    const int i = INDEX;
    const int col = i % 9;
    std::vector<int> cells;
    switch (type)
    {
    case 1:
        if (i + 1 <= 80 && col != 8) cells = {i, i + 1};
        break;
    case 2:
        if (i + 9 <= 80) cells = {i, i + 9};
        break;
    case 3:
        if (i + 10 <= 80 && col != 8) cells = {i, i + 1, i + 9, i + 10};
        break;
    case 4:
        if (i + 11 <= 80 && col <= 6) cells = {i, i + 1, i + 2, i + 9, i + 10, i + 11};
        break;
    case 5:
        if (i + 19 <= 80 && col != 8) cells = {i, i + 1, i + 9, i + 10, i + 18, i + 19};
        break;
    default:
        break;
    }
    std::vector<EBoard*> out;
    for (int c : cells)
    {
        EBoard* cell = Edit_Mgr->GetEBoard(c);
        // One cell already taken rejects the whole shape, so no partial one is laid.
        if (!cell || Is(cell->PanelB_Comp, PanelType::Stele)) return {};
        out.push_back(cell);
    }
    return out;
}

// An item the layers refuse is dropped silently and the old one stays; the save is made either
// way.
void EBoard::SetItem(const Comp* icomp, bool save)
{
    if (icomp && icomp->m_CompType == CompType::Item && CheckPossbleItem()) Show(Item_Comp, Item_Img, icomp);
    if (save) SaveCopyData();
}

// Empties the layer that the panel's kind belongs to, whatever entry lies there now. Removing a
// creator or a hole brings back a plain full cell.
void EBoard::DeletePanel(const Comp* pcomp)
{
    if (!pcomp || pcomp->m_CompType != CompType::Panel) return;
    const CompRegistry& reg = Edit_Mgr->m_Palette.Registry();
    const int kind = Kind(pcomp);
    if (InRange(kind, 19, 35))
        ClearUn();
    else if (InRange(kind, 79, 81))
        Clear(PanelF_Comp, PanelF_Img);
    else if (pcomp->m_PanelType == PanelType::Stele)
        ClearB();
    else if (pcomp->m_PanelType == PanelType::Creator_Empty || pcomp->m_PanelType == PanelType::Default_Empty)
        SetPanel(reg.GetPanelComp(PanelType::Default_Full, -1), true);
    else if (pcomp->m_PanelType == PanelType::Default_Full)
    {
        // Taking away the base turns the cell into a hole, which keeps no overlays, item or drop
        // directions.
        Reset();
        Drop_EBoard.DeleteDropImage();
        SetPanel(reg.GetPanelComp(PanelType::Default_Empty, -1), true);
    }
    else if (InRange(kind, -33, -30))
        ClearT();
    else if (InRange(kind, -28, -20) || InRange(kind, -12, -10))
        Clear(PanelUp_Comp, PanelUp_Img);
    // A panel that forbade items left the cell without one, so a random normal item fills it. This
    // must follow the removal, and another layer that forbids items still prevents it.
    if (!CheckPossbleItem(pcomp)) SetItem(reg.GetItemComp(ItemType::Normal, ColorType::Rnd), false);
    SaveCopyData();
}

void EBoard::DeleteItem(const Comp* /*icomp*/)
{
    if (!Item_Comp) return;
    Clear(Item_Comp, Item_Img);
    // With control the cell stays without an item; otherwise the removed item is replaced by a
    // random normal one.
    if (Edit_Mgr->isControl)
        SaveCopyData();
    else
        SetItem(Edit_Mgr->m_Palette.Registry().GetItemComp(ItemType::Normal, ColorType::Rnd), true);
}

void EBoard::SetEtc(const Comp* ecomp)
{
    if (!ecomp || ecomp->m_CompType != CompType::Etc || ecomp->m_EtcType != EtcType::Focus) return;
    Show(Etc_Comp, Etc_Img, ecomp);
    auto& focus = CCS().focus;
    // The focus list lives in the stage itself, so no SaveCopyData is needed. The search keeps an
    // index from being listed twice.
    if (std::find(focus.begin(), focus.end(), INDEX) == focus.end()) focus.push_back(INDEX);
}

void EBoard::DeleteEtc(const Comp* ecomp)
{
    if (!ecomp || ecomp->m_CompType != CompType::Etc || ecomp->m_EtcType != EtcType::Focus) return;
    Clear(Etc_Comp, Etc_Img);
    auto& focus = CCS().focus;
    focus.erase(std::remove(focus.begin(), focus.end(), INDEX), focus.end());
}

void EBoard::SetDropDir(const Comp* dcomp, bool save)
{
    if (!dcomp || dcomp->m_CompType != CompType::Drop) return;
    Drop_EBoard.SetDropImage(*dcomp);
    if (save) SaveCopyData();
}

void EBoard::DeleteDropDir(const Comp* dcomp)
{
    // The argument only has to be present: all directions of the cell go, not just the one given.
    if (!dcomp) return;
    Drop_EBoard.DeleteDropImage();
    SaveCopyData();
}

// Replaces the shown directions with the given ones without saving. A direction with no palette
// entry is skipped.
void EBoard::IninDropDir(const std::vector<DROP_DIR>& dirs)
{
    Drop_EBoard.DeleteDropImage();
    for (DROP_DIR d : dirs)
        if (const Comp* c = Edit_Mgr->m_Palette.Registry().GetDropComp(d)) Drop_EBoard.SetDropImage(*c);
}

void EBoard::SaveCopyData()
{
    Stage& s = CCS();
    // A list of the wrong size is rebuilt for the whole board with U in each cell, before this
    // cell's entry is written. The panels, items and colors are indexed directly and must already
    // cover the board.
    if (s.DropDirs.size() != static_cast<std::size_t>(kCellCount))
        s.DropDirs.assign(static_cast<std::size_t>(kCellCount), std::vector<DROP_DIR>{DROP_DIR::U});
    const auto i = static_cast<std::size_t>(INDEX);
    s.DropDirs[i] = Drop_EBoard.DropComps();
    auto& list = s.panels[i].listinfo;
    // The list is built anew each time, from the base upwards, so removed layers vanish from the
    // stage and the order stays fixed.
    list.clear();
    auto add = [&](const Comp* c, int value, bool belt)
    {
        if (!c) return;
        PanelData p;
        p.paneltype = c->m_PanelType;
        p.defence = c->Defence;
        p.value = value;
        if (belt) p.addData = BeltJson(m_ConveyerBeltInfo);
        list.push_back(std::move(p));
    };
    add(PanelD_Comp, 0, false);
    add(PanelB_Comp, PanelB_Value, false);
    add(PanelF_Comp, 0, false);
    add(PanelUn_Comp, 0, Is(PanelUn_Comp, PanelType::ConveyerBelt));
    add(PanelUp_Comp, 0, false);
    add(PanelT_Comp, PanelT_Value, false);
    s.items[i] = Item_Comp ? Item_Comp->m_ItemType : ItemType::None;
    s.colors[i] = Item_Comp ? Item_Comp->m_ColorType : ColorType::None;
    Edit_Mgr->TextInfoUpdate();
}

// Picks the belt's picture from its two directions, closes a loop where two ends meet, and marks
// the open side.
void EBoard::ConveyerBeltUpdate(bool save)
{
    ConveyerBeltInfo& info = m_ConveyerBeltInfo;
    const int in = static_cast<int>(info.Dir_In);
    const int out = static_cast<int>(info.Dir_Out);
    PanelUn_Img.flippedX = false;
    // Opposite sides differ by two in either order: in 0, out 2 gives -2 + 4 = 2, and in 2, out 0
    // gives 6 % 4 = 2. Anything else, equal sides included, is drawn as a corner.
    if ((in - out + 4) % 4 == 2)
    {
        beltSprite = BeltSprite::Straight;
        PanelUn_Img.rotationZ = static_cast<float>(in * -90);
    }
    else
    {
        beltSprite = BeltSprite::Corner;
        if (Extensions::Next(info.Dir_Out) == info.Dir_In)
            PanelUn_Img.rotationZ = static_cast<float>(in * -90);
        else
        {
            // The corner picture covers one turning sense; the other is its mirror image, rotated
            // with the opposite sign: in 1 gives 90 here and -90 above.
            PanelUn_Img.flippedX = true;
            PanelUn_Img.rotationZ = static_cast<float>(in * 90);
        }
    }

    // A start and an end of one belt that lie side by side and face each other become one closed loop.
    if (info.Type == ConveyerBeltType::End || info.Type == ConveyerBeltType::Start)
    {
        const bool isEnd = info.Type == ConveyerBeltType::End;
        const ConveyerBeltType want = isEnd ? ConveyerBeltType::Start : ConveyerBeltType::End;
        EBoard* other = nullptr;
        for (int c = 0; c < kCellCount && !other; ++c)
        {
            EBoard* cell = Edit_Mgr->GetEBoard(c);
            // A partner has the opposite type and the same WaropIndex; the lowest cell index wins.
            if (cell != this && Is(cell->PanelUn_Comp, PanelType::ConveyerBelt) &&
                cell->m_ConveyerBeltInfo.Type == want && cell->m_ConveyerBeltInfo.WaropIndex == info.WaropIndex)
                other = cell;
        }
        if (other && IsArroundBoard(INDEX, other->INDEX))
        {
            const ConveyerBeltDir mine = isEnd ? info.Dir_Out : info.Dir_In;
            const ConveyerBeltDir theirs = isEnd ? other->m_ConveyerBeltInfo.Dir_In : other->m_ConveyerBeltInfo.Dir_Out;
            // Both open sides must point at each other: an end at 40 going out Right meets a start
            // at 41 coming in from Left.
            if (mine == GetArroundDir(INDEX, other->INDEX) && theirs == GetArroundDir(other->INDEX, INDEX))
            {
                // Both types change before the nested call, so the other cell finds itself Mid and
                // does not search again. That cell is saved even when this one is not asked to be.
                info.Type = ConveyerBeltType::Mid;
                other->m_ConveyerBeltInfo.Type = ConveyerBeltType::Mid;
                other->ConveyerBeltUpdate(true);
            }
        }
    }

    if (info.Type == ConveyerBeltType::Mid)
        PanelUn_Img_Sub = LayerImage{};
    else
    {
        // The open side is where a start takes in or an end lets out. The mark sits 30 units from
        // the point (40, -40) towards that side, turned by 90 for left and right.
        const ConveyerBeltDir side = info.Type == ConveyerBeltType::Start ? info.Dir_In : info.Dir_Out;
        PanelUn_Img_Sub = LayerImage{};
        PanelUn_Img_Sub.shown = true;
        switch (side)
        {
        case ConveyerBeltDir::Left:
            PanelUn_Img_Sub.x = 10, PanelUn_Img_Sub.y = -40, PanelUn_Img_Sub.rotationZ = 90;
            break;
        case ConveyerBeltDir::Top:
            PanelUn_Img_Sub.x = 40, PanelUn_Img_Sub.y = -10;
            break;
        case ConveyerBeltDir::Right:
            PanelUn_Img_Sub.x = 70, PanelUn_Img_Sub.y = -40, PanelUn_Img_Sub.rotationZ = 90;
            break;
        case ConveyerBeltDir::Bottom:
            PanelUn_Img_Sub.x = 40, PanelUn_Img_Sub.y = -70;
            break;
        }
    }
    if (save) SaveCopyData();
}

void EBoard::OnWheel(float delta)
{
    if (delta == 0) return;
    if (Edit_Mgr->isControl)
    {
        if (!Is(PanelT_Comp, PanelType::Warp_In) && !Is(PanelT_Comp, PanelType::Warp_Out)) return;
        // The number stops at 0 going down and has no upper limit here.
        PanelT_Value = delta < 0 ? std::max(0, PanelT_Value - 1) : PanelT_Value + 1;
        PanelT_TextShown = true;
        SaveCopyData();
        return;
    }
    if (!Is(PanelUn_Comp, PanelType::ConveyerBelt)) return;
    ConveyerBeltInfo& info = m_ConveyerBeltInfo;
    // The wheel's sign alone counts: one call makes one step, however large delta is.
    auto turn = [delta](ConveyerBeltDir d) { return delta < 0 ? Extensions::Next(d) : Extensions::Before(d); };
    if (info.Type == ConveyerBeltType::End)
        info.Dir_Out = turn(info.Dir_Out);
    else if (info.Type == ConveyerBeltType::Start)
        info.Dir_In = turn(info.Dir_In);
    else
        return;
    // Turning an end towards its partner can close the loop at once. Both pieces are then Mid,
    // which the wheel no longer turns.
    ConveyerBeltUpdate(true);
}

} // namespace m3::editor
