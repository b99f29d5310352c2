// Sections: grid and neighbours | fall sides and drop graph | piece and layer queries | pieces
#include "board/Board.h"

#include <algorithm>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/CreatorPanel.h"
#include "obstacles/JamPanel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/RingPanel.h"
#include "obstacles/StelePanel.h"
#include "pieces/FoodItem.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "stage/Stage.h"

namespace m3
{

namespace
{
// World units a piece is offset by for one cell of travel; GenItem and GetWarpDropVector both
// scale by it.
constexpr float kPitch = 0.72f;
constexpr float kHalf = 0.36f;
} // namespace

// The context is looked up through the scene, so every cell of one scene shares the same one, with
// its random numbers, panel lists and warp limit.
PlayContext& Board::Ctx() const { return PlayContext::For(GetScene()); }

void Board::OnCreated()
{
    // The match searches of every swap fill these: sized once for the most a cell can collect (two lines and a
    // square), so a running stage never grows them.
    MatchItemList.reserve(MatchDefine::MaxX + MatchDefine::MaxY + 3);
    TempList.reserve(MatchDefine::MaxX + MatchDefine::MaxY);
    // Cell and gravity marker are linked both ways here. If several children carry a
    // GravityDisplayer, each is pointed at this cell but only the last one is kept.
    for (eng::Object* child : GetObject().Children())
        if (auto* g = child->Get<GravityDisplayer>())
        {
            m_GravityDisplayer = g;
            g->m_Board = this;
        }
}

// ---- Grid and neighbours -------------------------------------------------------------------------------------

Board* Board::At(int x, int y) const { return m_matchMgr ? m_matchMgr->GetBoard(x, y) : nullptr; }
// Grid Y grows downward, while world Y in GetDropVector grows upward: the Top of cell (3, 4) is
// (3, 3). These lookups can give null, so callers check the result.
Board* Board::Top() const { return At(X, Y - 1); }
Board* Board::Bottom() const { return At(X, Y + 1); }
Board* Board::Left() const { return At(X - 1, Y); }
Board* Board::Right() const { return At(X + 1, Y); }
Board* Board::TopLeft() const { return At(X - 1, Y - 1); }
Board* Board::TopRight() const { return At(X + 1, Y - 1); }
Board* Board::BottomLeft() const { return At(X - 1, Y + 1); }
Board* Board::BottomRight() const { return At(X + 1, Y + 1); }

Board* Board::operator[](SQR_DIR dir) const
{
    if (dir == SQR_DIR::NONE) return nullptr;
    const GridStep s = StepOf(dir);
    return At(X + s.dx, Y + s.dy);
}

// List stands for "no side" and gives null. That is how Drop() comes to return null for a cell
// without a selected fall side.
Board* Board::operator[](DROP_DIR dir) const
{
    switch (dir)
    {
    case DROP_DIR::U:
        return Top();
    case DROP_DIR::D:
        return Bottom();
    case DROP_DIR::L:
        return Left();
    case DROP_DIR::R:
        return Right();
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

// The numbering here is 0 top, 1 bottom, 2 right, 3 left, with right before left; other numbers
// give null.
Board* Board::operator[](int dir) const
{
    switch (dir)
    {
    case 0:
        return Top();
    case 1:
        return Bottom();
    case 2:
        return Right();
    case 3:
        return Left();
    default:
        return nullptr;
    }
}

// Collects the square around this cell row by row, leaving out places without a cell. Range 1
// covers 3 x 3, so up to 9 cells including this one, or 8 with onlyboundary. At range 0 the cell
// is its own boundary and is returned either way.
GridCells Board::GetBoardAround(int range, bool onlyboundary) const
{
    GridCells out;
    for (int y = Y - range; y <= Y + range; ++y)
        for (int x = X - range; x <= X + range; ++x)
        {
            const bool edge = y == Y - range || y == Y + range || x == X - range || x == X + range;
            if (onlyboundary && !edge) continue;
            if (Board* b = At(x, y)) out.push_back(b);
        }
    return out;
}

// Treats this cell as the top left of a 2 x 2 block and widens that block by `range` on each side.
// Range 0 gives the block's 4 cells; range 1 gives 4 x 4, so up to 16, or 12 with onlyboundary.
GridCells Board::GetBoardAround2X2(int range, bool onlyboundary) const
{
    GridCells out;
    const int y0 = Y - range, y1 = Y + range + 1, x0 = X - range, x1 = X + range + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const bool edge = y == y0 || y == y1 || x == x0 || x == x1;
            if (onlyboundary && !edge) continue;
            if (Board* b = At(x, y)) out.push_back(b);
        }
    return out;
}

// The line starts with this cell, and `rimit` counts it: 3 means this cell and at most two more.
// Zero or less means no limit of the caller's own. The line ends at the first missing cell.
Board::BoardLine Board::GetBoardDir(SQR_DIR dir, int rimit) const
{
    BoardLine out;
    out.push_back(const_cast<Board*>(this));
    if (dir == SQR_DIR::NONE) return out;
    // The cap at the array's size holds for a large `rimit` too, as the line is kept in a fixed
    // array.
    const std::size_t limit =
        rimit > 0 ? std::min(static_cast<std::size_t>(rimit), out.cells.size()) : out.cells.size();
    for (Board* b = (*this)[dir]; b && out.size() < limit; b = (*b)[dir])
        out.push_back(b);
    return out;
}

eng::Vec3 Board::GetBoardPos() const { return GetObject().WorldPosition(); }

// ---- Fall sides and the drop graph ---------------------------------------------------------------------------

DROP_DIR Board::DropDir() const
{
    // A selection outside the list, or an empty list, reads as List, which the drop lookups turn
    // into null instead of indexing out of bounds.
    if (SeleteDropIndex < 0 || SeleteDropIndex >= static_cast<int>(m_PossibleDropDirs.size())) return DROP_DIR::List;
    return m_PossibleDropDirs[static_cast<std::size_t>(SeleteDropIndex)];
}

// A side that is not among the possible ones is ignored, and the earlier selection stays.
void Board::SetDropDir(DROP_DIR dir)
{
    const auto it = std::find(m_PossibleDropDirs.begin(), m_PossibleDropDirs.end(), dir);
    if (it != m_PossibleDropDirs.end()) SeleteDropIndex = static_cast<int>(it - m_PossibleDropDirs.begin());
}

// Keeps one entry per possible side, nulls included, so that positions here match the indices
// SeleteDropIndex uses.
std::vector<Board*> Board::Drops() const
{
    std::vector<Board*> out;
    out.reserve(m_PossibleDropDirs.size());
    for (DROP_DIR d : m_PossibleDropDirs)
        out.push_back((*this)[d]);
    return out;
}

// The fall side names where pieces come from, not where they go: with U the source is the cell
// above, and pieces move down into this one.
Board* Board::Drop() const { return (*this)[DropDir()]; }

// The source's neighbour on the left hand of someone in this cell facing the source. For cell (3,
// 4) with side U that is (2, 3); with side D the source is (3, 5) and its left hand is (4, 5).
// Null when there is no source or no cell there.
Board* Board::DropLeft() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U:
        return s->Left();
    case DROP_DIR::D:
        return s->Right();
    case DROP_DIR::L:
        return s->Bottom();
    case DROP_DIR::R:
        return s->Top();
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

// The mirror of DropLeft: the right hand when facing the source, so (4, 3) for cell (3, 4) with
// side U.
Board* Board::DropRight() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U:
        return s->Right();
    case DROP_DIR::D:
        return s->Left();
    case DROP_DIR::L:
        return s->Top();
    case DROP_DIR::R:
        return s->Bottom();
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

bool Board::IsDropSourceOf(const Board* other) const
{
    if (!other) return false;
    // The selected side counts for any cell. The other possible sides count only for a gravity
    // board, which may be fed from each of them.
    if (other->Drop() == this) return true;
    if (!other->IsGravityBoard()) return false;
    for (DROP_DIR d : other->m_PossibleDropDirs)
        if ((*other)[d] == this) return true;
    return false;
}

// Looks the fall graph up backwards: the neighbours that take their pieces from this cell. A fixed
// cell feeds nobody, and fixed neighbours take nothing. Warp-out neighbours are left out because
// CheckLastDrop reaches a warp's exit through m_warpOutBoard.
Board::SideCells Board::DropReference() const
{
    SideCells out;
    if (IsPanelFixed()) return out;
    for (Board* n : {Top(), Bottom(), Right(), Left()})
        if (n && !n->IsPanelFixed() && !n->IsWarpOutBoard && IsDropSourceOf(n)) out.push_back(n);
    return out;
}

// Wider than DropReference: fixed cells and warp-out cells stay in, and only neighbours marked
// IsCreatorEmpty are dropped.
Board::SideCells Board::GravityReference() const
{
    SideCells out;
    for (Board* n : {Top(), Bottom(), Right(), Left()})
        if (n && !n->IsCreatorEmpty && IsDropSourceOf(n)) out.push_back(n);
    return out;
}

bool Board::GravityReferenceItemExist() const
{
    for (Board* n : GravityReference())
        if (n->IsItemExist()) return true;
    return false;
}

// A unit vector from this cell towards its source, against the direction of the fall. GenItem uses
// it to place a falling piece before it enters the cell. Without a selected side it points up, as
// for U.
eng::Vec3 Board::GetDropVector() const
{
    switch (DropDir())
    {
    case DROP_DIR::U:
        return {0.0f, 1.0f, 0.0f};
    case DROP_DIR::D:
        return {0.0f, -1.0f, 0.0f};
    case DROP_DIR::L:
        return {-1.0f, 0.0f, 0.0f};
    case DROP_DIR::R:
        return {1.0f, 0.0f, 0.0f};
    case DROP_DIR::List:
        break;
    }
    return {0.0f, 1.0f, 0.0f};
}

// Points the other way from GetDropVector, along the fall and one pitch long, with the caller's z:
// side U gives (0, -0.72, z).
eng::Vec3 Board::GetWarpDropVector(float z) const
{
    switch (DropDir())
    {
    case DROP_DIR::U:
        return {0.0f, -kPitch, z};
    case DROP_DIR::D:
        return {0.0f, kPitch, z};
    case DROP_DIR::L:
        return {kPitch, 0.0f, z};
    case DROP_DIR::R:
        return {-kPitch, 0.0f, z};
    case DROP_DIR::List:
        break;
    }
    return {0.0f, 1.0f, 0.0f};
}

bool Board::CheckLastDrop() const { return CheckLastDrop(0); }

// Tells whether a piece here has come to rest: true unless a cell it feeds is empty and open. It
// looks one cell ahead and goes further only through warps. If (3, 4) feeds (3, 5), an open empty
// (3, 5) gives false, and one holding a piece gives true.
bool Board::CheckLastDrop(int depth) const
{
    // Warps may chain into each other; a loop of them must not recurse forever.
    if (depth > 16) return true;
    // A warp entrance passes the question to its exit, since its pieces continue from there. An
    // entrance without an exit is an end.
    if (IsWarpInBoard) return m_warpOutBoard ? m_warpOutBoard->CheckLastDrop(depth + 1) : true;
    for (Board* r : DropReference())
    {
        // A cell whose piece cannot fall, or is bursting, does not keep this one moving. An open
        // cell without a piece passes IsCondItemDrop and so reaches the empty test below. Cells
        // with an Empty layer skip this filter.
        if (!r->IsEmptyPanel() && (!r->IsCondItemDrop() || r->IsItemBrusting)) continue;
        if (r->IsNowItemEmpty()) return false;
        // A full warp entrance may still have room behind its exit, so the search follows it.
        if (r->IsWarpInBoard && !r->CheckLastDrop(depth + 1)) return false;
    }
    return true;
}

// ---- Piece and layer queries ---------------------------------------------------------------------------------

bool Board::IsItemMatch() const
{
    // These piece queries answer false for a cell without a piece, so callers need no null check
    // first.
    const Item* i = GetItem();
    return i && i->Match;
}
bool Board::IsItemSwitch() const
{
    const Item* i = GetItem();
    return i && i->Switch;
}
bool Board::IsItemDrop() const
{
    const Item* i = GetItem();
    return i && i->Drop;
}
bool Board::IsItemBrust() const
{
    const Item* i = GetItem();
    return i && i->m_Brust;
}
bool Board::IsItemArountBrust() const
{
    const Item* i = GetItem();
    return i && i->ArountBrust;
}
bool Board::IsItemHaveNextItem() const
{
    const Item* i = GetItem();
    return i && i->HaveNextItem;
}

// A fresh list without the references that no longer resolve, so positions may differ from
// m_listPanel. The pointers are plain and keep no layer alive.
std::vector<Panel*> Board::Panels() const
{
    std::vector<Panel*> out;
    out.reserve(m_listPanel.size());
    for (const auto& ref : m_listPanel)
        if (Panel* p = ref.Get()) out.push_back(p);
    return out;
}

namespace
{

// True for a cell without layers: nothing there objects. References that no longer resolve are
// passed over.
template <class Pred> bool Every(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && !pred(*p)) return false;
    return true;
}

// The counterpart of Every: false for a cell without layers.
template <class Pred> bool Some(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && pred(*p)) return true;
    return false;
}

} // namespace

// For the permissions below, a single layer that refuses is enough to refuse for the whole cell.
bool Board::IsPanelItemExist() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemExist; });
}
bool Board::IsPanelItemDrop() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemDrop; });
}
bool Board::IsPanelItemMatch() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemMatch; });
}
bool Board::IsPanelItemSwitch() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemSwitch; });
}
bool Board::IsPanelItemBrust() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemBrust; });
}
// Asks every layer and is true for a bare cell, unlike IsNowPanelBrust, which asks the top layer
// alone and is false for a bare cell.
bool Board::IsPanelBrust() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.PanelBrust; });
}
bool Board::IsPanelDestory() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.PanelDestroy; });
}
// From here on one layer is enough to make the answer true.
bool Board::IsPanelArountBrust() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.ArountBrust; });
}
bool Board::IsPanelTogetherMission() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.TogetherMission; });
}
// A cage is a layer that lets a piece be in the cell but does not let it fall.
bool Board::IsPanelCage() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.ItemExist && !p.ItemDrop; });
}
// Fixed means a layer that admits no piece and can never be destroyed. DropReference takes such
// cells out of the fall graph.
bool Board::IsPanelFixed() const
{
    return Some(m_listPanel, [](const Panel& p) { return !p.ItemExist && !p.PanelDestroy; });
}
bool Board::IsPanelNeverMission() const
{
    return Some(m_listPanel, [](const Panel& p) { return !p.TogetherMission && !p.PanelDestroy; });
}

// The end of the list is the top of the stack. References that no longer resolve are skipped, so
// the layer below then counts as the top.
Panel* Board::TopPanel() const
{
    for (auto it = m_listPanel.rbegin(); it != m_listPanel.rend(); ++it)
        if (Panel* p = it->Get()) return p;
    return nullptr;
}

bool Board::IsPanelBrustDestroy() const
{
    const Panel* top = TopPanel();
    return top && top->PanelBrust && top->PanelDestroy;
}

bool Board::IsNowPanelBrust() const
{
    const Panel* top = TopPanel();
    return top && top->PanelBrust;
}

// Empty here means ready to be filled. A cell under a layer that admits no piece is not empty in
// this sense, even though it holds none.
bool Board::IsNowItemEmpty() const { return !IsItemExist() && IsPanelItemExist(); }

// The IsItemBrusting test keeps a piece that is already bursting from being burst again.
bool Board::IsNowItemBrust() const
{
    const Item* i = GetItem();
    return i && IsPanelItemBrust() && i->m_Brust && !IsItemBrusting;
}

bool Board::IsNowItemDrop() const
{
    if (IsItemBrusting || IsDropAnim) return false;
    const Item* i = GetItem();
    if (!i || !i->Drop) return false;
    // Limits how often a piece may go through warps, which stops it circling in a loop. With
    // WarpCount at 2, a piece that has passed twice stays, and one that has passed once may enter
    // again.
    if (IsWarpInBoard && i->m_WarpPassCount >= Ctx().WarpCount) return false;
    return IsPanelItemDrop();
}

// The lasting conditions for a fall, without the momentary burst and animation flags of
// IsNowItemDrop. A cell without a piece also passes when its layers allow one, and CheckLastDrop
// relies on that.
bool Board::IsCondItemDrop() const
{
    if (const Item* i = GetItem())
    {
        if (!i->Drop) return false;
        if (IsWarpInBoard && i->m_WarpPassCount >= Ctx().WarpCount) return false;
    }
    return IsPanelItemExist() && IsPanelItemDrop();
}

Panel* Board::GetPanel(PanelType type) const
{
    for (const auto& ref : m_listPanel)
        if (Panel* p = ref.Get(); p && p->m_PanelType == type) return p;
    return nullptr;
}

// Belts are found through the scene's belt list, by the cell they stand on, and not in
// m_listPanel.
ConveyerBeltPanel* Board::GetConveyerBeltPanel() const
{
    for (const auto& ref : Ctx().ListConveyerBeltPanel)
        if (ConveyerBeltPanel* p = ref.Get(); p && p->m_Board == this) return p;
    return nullptr;
}

// Asks for a layer of the Empty class; a cell that simply has no layers gives false.
bool Board::IsEmptyPanel() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.Kind() == PanelClass::Empty; });
}

// ---- Pieces --------------------------------------------------------------------------------------------------

void Board::SetItem(Item* item)
{
    // Links cell and piece both ways. The piece held before is neither destroyed nor told that it
    // left, so a caller replacing one must deal with it. Null just empties the cell.
    m_item = item;
    if (item) item->m_Board = this;
}

// Replaces whatever the cell holds with a new piece. `falling` starts it one cell towards the
// source, `changed` plays the pulse and `score` shows its points. Type None returns before the old
// piece is touched.
Item* Board::GenItem(ItemType type, ColorType color, bool falling, bool score, bool changed)
{
    if (type == ItemType::None) return nullptr;
    if (Item* old = GetItem())
    {
        // A bear turned back into a plain piece is not a collected bear.
        if (!(type == ItemType::Normal && old->m_ItemType == ItemType::JellyBear)) old->MissionApply();
        // Goals are counted before this, while the cell still holds the old piece; ItemDestroy
        // itself counts nothing.
        ItemDestroy();
        // The new piece may complete a run with its neighbours (a bear at the top, a key left without cages):
        // the next matching pass must look at this cell, whoever replaced the piece.
        IsMatchingCheck = true;
    }
    // The old piece is already gone by now, so when creation fails the caller gets null and an
    // empty cell.
    ItemManager* im = Ctx().Items();
    eng::Object* o = im ? im->CreateItem(type) : nullptr;
    Item* item = o ? o->Get<Item>() : nullptr;
    if (!item)
    {
        Util::Debug::LogWarning("Board: no template for piece " + std::string(ItemTypeName(type)));
        // An object that came without an Item component goes back to the pool.
        if (o && ObjectPool::Instance()) ObjectPool::Instance()->Restore(o);
        return nullptr;
    }
    item->Init(this, type, color);
    m_item = item; // after Init: binding raises the piece's serial
    eng::Vec3 pos = GetBoardPos();
    // With side U the piece starts 0.72 above the cell. Nothing in this method moves it into
    // place.
    if (falling) pos += GetDropVector() * kPitch;
    o->SetWorldPosition(pos);
    eng::Scene& scene = GetScene();
    if (changed)
    {
        o->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Three steps of 0.1 s: down to half size, up to 1.1, back to 1. The 0.3 s in all equals
        // BearJumpStep::kReplaceSeconds.
        scene.Tweens().Play(eng::Sequence()
                                .Append(eng::ScaleTo(*o, 0.5f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .Append(eng::ScaleTo(*o, 1.1f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .Append(eng::ScaleTo(*o, 1.0f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .OnComplete(
                                    [&scene, h = o->GetHandle()]
                                    {
                                        // The handle is resolved again when the pulse ends,
                                        // because the piece may have been destroyed by then; a
                                        // plain pointer could dangle.
                                        if (eng::Object* obj = scene.Get(h)) obj->SetLocalScale({1.0f, 1.0f, 1.0f});
                                    })
                                .SetTarget(o->Key()));
    }
    else
    {
        o->SetLocalScale({0.5f, 0.5f, 1.0f});
        scene.Tweens().Play(eng::ScaleTo(*o, 1.0f, 0.1f).SetEase(eng::Ease::OutCubic));
    }
    if (score && m_matchMgr) m_matchMgr->ScoreTextShow(item->CreateScore, this, color);
    return item;
}

// Makes a piece bound to this cell but, unlike GenItem, leaves m_item and any piece already here
// alone and plays no animation. A caller that wants the cell to hold it must set it, for instance
// with SetItem.
Item* Board::CreateItem(ItemType type, ColorType color)
{
    ItemManager* im = Ctx().Items();
    eng::Object* o = im ? im->CreateItem(type) : nullptr;
    Item* item = o ? o->Get<Item>() : nullptr;
    if (!item) return nullptr;
    item->Init(this, type, color);
    o->SetWorldPosition(GetBoardPos());
    return item;
}

// Turns the mystery piece into a weighted random piece or layer: the stage picks a row of weights,
// a draw picks the column, and the switch below carries it out. The column stays 0 when there is
// no data, no stage or no such row.
void Board::MysteryChange(ColorType color)
{
    ItemManager* im = Ctx().Items();
    if (!im) return;
    eng::IRandom& random = Ctx().Random();
    int column = 0;
    if (im->m_MysteryData && m_stage)
    {
        MysteryData& data = *im->m_MysteryData;
        // The totals are summed on first use. The test compares only the number of rows, so new
        // weights in the same number of rows do not trigger a new sum.
        if (data.total.size() != data.List_Prob.size()) data.InitTotal();
        const auto row = static_cast<std::size_t>(m_stage->Mystery_SettingType);
        if (row < data.List_Prob.size())
        {
            const MysteryData::Row& weights = data.List_Prob[row];
            const bool onlyItems = IsConveyerBeltBoard; // a belt carries pieces, never layers
            const int total = onlyItems ? data.totalonlyItem[row] : data.total[row];
            // The draw falls into one column's share of the total. With weights 50, 30, 20 and a
            // draw of 60, the running sum is 50, then 80, so the second column wins. A column of
            // weight 0 can never win.
            const int r = random.Range(0, total);
            int sum = 0;
            for (std::size_t c = 0; c < MysteryData::kColumns; ++c)
            {
                // The columns skipped here must be the ones totalonlyItem leaves out; otherwise
                // the sum and the drawn range no longer fit together.
                if (onlyItems && !MysteryData::IsItemOnlyColumn(c)) continue;
                sum += weights[c];
                if (r < sum)
                {
                    column = static_cast<int>(c);
                    break;
                }
            }
        }
    }
    // GenItem counts the replaced mystery piece towards the goals; the new piece appears in place,
    // without points or pulse.
    auto piece = [&](ItemType t, ColorType c) { GenItem(t, c, false, false, false); };
    // Takes a second number from the play's random source, but only for the line results, so the
    // numbers drawn later depend on the result.
    auto line = [&] { return random.Range(0, 2) == 0 ? ItemType::Line_X : ItemType::Line_Y; };
    auto layer = [&](PanelType t, int def) { GenPanel(t, def, 0, {}); };
    auto clearPiece = [&] { ItemDestroy(); }; // a piece that becomes a layer counts for no goal
    // There is no default case: a column that matches none of these leaves the cell as it was.
    switch (static_cast<MysteryItemType>(column))
    {
    case MysteryItemType::Normal:
        piece(ItemType::Normal, color);
        break;
    case MysteryItemType::Line:
        piece(line(), color);
        break;
    case MysteryItemType::Bomb:
        piece(ItemType::Bomb, color);
        break;
    case MysteryItemType::XLine:
        piece(ItemType::Line_X, color);
        break;
    case MysteryItemType::Rainbow:
        piece(ItemType::Rainbow, ColorType::None);
        break;
    case MysteryItemType::Normal_Ice:
        piece(ItemType::Normal, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Line_Ice:
        piece(line(), color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Bomb_Ice:
        piece(ItemType::Bomb, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::XLine_Ice:
        piece(ItemType::Line_X, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Rainbow_Ice:
        piece(ItemType::Rainbow, ColorType::None), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Bread1:
    case MysteryItemType::Bread2:
    case MysteryItemType::Bread3:
    case MysteryItemType::Bread4:
    case MysteryItemType::Bread5:
        clearPiece();
        // Turns the column into the block's level, so Bread3 gives 3. This needs the five Bread
        // values to stay consecutive in the enum.
        layer(PanelType::Bread_Block, column - static_cast<int>(MysteryItemType::Bread1) + 1);
        break;
    case MysteryItemType::IceCream:
        clearPiece(), layer(PanelType::IceCream_Block, 1);
        break;
    case MysteryItemType::JellyBear:
        piece(ItemType::JellyBear, color);
        break;
    case MysteryItemType::Spiral:
        piece(ItemType::Spiral, ColorType::None);
        break;
    case MysteryItemType::TimeBomb:
        piece(ItemType::TimeBomb, color);
        break;
    case MysteryItemType::Normal_Lolly:
        piece(ItemType::Normal, color), layer(PanelType::Lolly_Cage, 1);
        break;
    case MysteryItemType::Chameleon:
        piece(ItemType::Chameleon, color);
        break;
    case MysteryItemType::Butterfly:
        piece(ItemType::Butterfly, color);
        break;
    case MysteryItemType::Last:
        piece(ItemType::Normal, color);
        break;
    }
}

// Removes the piece without counting it for a goal; callers that want it counted call MissionApply
// first, as GenItem does. On an empty cell it only resets the state.
void Board::ItemDestroy()
{
    if (Item* item = GetItem()) item->Destroy();
    m_item.Reset();
    // The flag belongs to the piece that left. If it stayed set, IsNowItemDrop would refuse to let
    // the next piece fall.
    IsDropAnim = false;
}

} // namespace m3
