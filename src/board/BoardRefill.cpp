// Refill: pieces fall along the drop graph, through warps, and spawn at the drop starts.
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

// ---- Refill ---------------------------------------------------------------------------------------------------

Board* Board::GetDropBoard() const
{
    // A warp exit is fed by its entrance, whatever lies on its own fall side; the result is null
    // if set-up found no partner.
    if (IsWarpOutBoard) return m_warpInBoard;
    Board* b = Drop();
    // Holes are passed straight through; the walk is bounded by the grid in case holes feed each other.
    for (int guard = 0; b && b->IsEmptyPanel() && guard < kCellCount; ++guard)
    {
        Board* source = b->Drop();
        // A hole fed by a gravity cell is itself returned, so the caller gets the hole and not the
        // gravity cell behind it.
        if (source && source->IsGravityBoard()) break;
        b = source;
    }
    return b;
}

// Draws one of the cell's feeding sides at random. The draw stands if that side has no cell or a
// piece ready to fall; otherwise the cell turns to a side that does have one, if there is any.
// Cells with a single side return before the draw and use up no random number.
void Board::ChangeDropDir()
{
    const int n = static_cast<int>(m_PossibleDropDirs.size());
    if (n < 2) return;
    SeleteDropIndex = Ctx().Random().Range(0, n);
    const Board* chosen = Drop();
    if (!chosen || chosen->IsNowItemDrop()) return;
    // There is no break, so among several ready sides the last one listed wins.
    for (int i = 0; i < n; ++i)
        if (const Board* nb = (*this)[m_PossibleDropDirs[static_cast<std::size_t>(i)]]; nb && nb->IsNowItemDrop())
            SeleteDropIndex = i;
}

// True if a is two links up the drop graph: it feeds a cell that feeds this one. SideDrop uses it
// to accept a diagonal cell that does not fall in the same line.
bool Board::IsCheckDropLine(const Board* a) const
{
    if (!a) return false;
    for (const Board* s : Drops())
        if (s)
            for (const Board* ss : s->Drops())
                if (ss == a) return true;
    return false;
}

bool Board::GravityDropItemRow(Board* asker) { return GravityDropItemRow(asker, 0); }

// Pulls pieces toward this cell, then asks the source to refill itself, and so on up the chain.
// The result tells the asker whether this cell ends up with a piece that can fall on. Sources are
// tried in a fixed order: spawn or warp, the piece straight above, then a slide from the side.
bool Board::GravityDropItemRow(Board* asker, int depth)
{
    // Chains are at most as long as the board; a loop of warps must not recurse without end.
    if (depth > kCellCount) return false;
    if (IsPanelFixed()) return false;
    // The pull stops when the asker's direct source has no default panel and falls in another
    // direction than the asker.
    if (asker)
        if (const Board* n = asker->Drop(); n && !n->m_defaultPanel && n->DropDir() != asker->DropDir()) return false;
    // An occupied gravity cell answers no at once; an empty one picks its feeding side anew before
    // the source is looked up, because GetDropBoard follows the chosen side.
    if (IsGravityBoard())
    {
        if (!IsNowItemEmpty()) return false;
        ChangeDropDir();
    }
    Board* top = GetDropBoard();
    // An occupied cell takes nothing, but still passes the request on so that gaps further up the
    // chain fill too. A source with several sides is left out of this.
    if (!IsNowItemEmpty())
    {
        if (top && top->m_PossibleDropDirs.size() == 1) top->GravityDropItemRow(this, depth + 1);
        return IsCondItemDrop();
    }
    // Without a source this is the start of a chain, and only a spawn can fill it.
    if (!top) return TopSpawnItem() && IsCondItemDrop();
    bool got = CreatorSpawnItem(top);
    if (!got && top->IsNowItemDrop())
    {
        ItemDrop(top, false);
        got = true;
    }
    // A gravity source may give its piece, but the recursion does not go on into it.
    if (top->IsGravityBoard()) return got && IsCondItemDrop();
    // If the source gave its piece it is now empty, and this call refills it behind the falling
    // piece.
    if (top->GravityDropItemRow(this, depth + 1)) return IsCondItemDrop();
    if (IsItemExist()) return got && IsCondItemDrop();
    // Side slides come last: the cell is still empty here and the straight source has nothing to
    // give.
    if (Board* d = SideDrop())
    {
        if (d->CheckLastDrop())
        {
            ItemDrop(d, true);
            got = true;
        }
        return got && IsCondItemDrop();
    }
    // Under a hole, an empty-creator cell diagonally above may spawn into this one, left before
    // right. Warp entrances are left out.
    if (const Board* source = Drop(); source && source->IsEmptyPanel() && !IsWarpInBoard)
    {
        if (Board* left = DropLeft(); left && CreatorSpawnItem_Side(left)) return IsCondItemDrop();
        if (Board* right = DropRight()) return (got || CreatorSpawnItem_Side(right)) && IsCondItemDrop();
    }
    return got && IsCondItemDrop();
}

bool Board::SpawnPiece(ItemType type, ColorType color)
{
    if (!GenItem(type, color, true, false, false)) return false;
    ItemDropAnim(true, false);
    return true;
}

bool Board::TopSpawnItem()
{
    if (!m_stage) return false;
    // The column must be open for spawning, and in a gravity stage the row as well.
    if (!m_stage->defaultSpawnLine[static_cast<std::size_t>(X)]) return false;
    if (m_stage->isUseGravity && !m_stage->defaultSpawnLineY[static_cast<std::size_t>(Y)]) return false;
    PlayContext& ctx = Ctx();
    // Tutorial colours are used up from the front, one for each spawn, before any other kind is
    // considered. With two colours left, the next two spawns take them and the second also ends
    // the tutorial mode.
    if (ctx.IsTutorialSeed && !ctx.ListSeed.empty())
    {
        const ColorType seed = ctx.ListSeed.front();
        ctx.ListSeed.erase(ctx.ListSeed.begin());
        if (ctx.ListSeed.empty()) ctx.IsTutorialSeed = false;
        return SpawnPiece(ItemType::Normal, seed);
    }
    ctx.IsTutorialSeed = ctx.IsTutorialSeed && !ctx.ListSeed.empty();
    if (MissionManager* missions = ctx.Missions(); missions && missions->CreatFoodItem(this, true))
    {
        ItemDropAnim(true, false);
        return true;
    }
    ItemManager* im = ctx.Items();
    if (im)
    {
        // Asked in this order, stopping at the first yes: a later kind's spawn is then not recorded.
        if (im->IsCreateSpiral(this, true)) return SpawnPiece(ItemType::Spiral, ColorType::None);
        if (im->IsCreateDonut(this)) return SpawnPiece(ItemType::Donut, ColorType::None);
        if (im->IsCreateTimeBomb(this, true)) return SpawnPiece(ItemType::TimeBomb, ColorType::Rnd);
        if (im->IsCreateMystery(this)) return SpawnPiece(ItemType::Mystery, ColorType::Rnd);
        if (im->IsCreateChameleon(this)) return SpawnPiece(ItemType::Chameleon, ColorType::Rnd);
        if (im->IsCreateKey(this, true)) return SpawnPiece(ItemType::Key, ColorType::Rnd);
    }
    return SpawnPiece(ItemType::Normal, ColorType::Rnd);
}

// Fills the cell from a warp entrance or a creator. False also covers an ordinary source, and the
// caller then tries to take that source's piece.
bool Board::CreatorSpawnItem(Board* top)
{
    if (!top) return false;
    if (IsWarpOutBoard)
    {
        if (!top->IsNowItemDrop()) return false;
        if (Panel* p = m_warpOutPanel.Get()) p->PlayEffect();
        if (Panel* p = top->m_warpInPanel.Get()) p->PlayEffect();
        // The copy must be made first, as it reads the entrance's piece, which the next call
        // detaches.
        WarpOutItemCreate(top);
        WarpInItemDestroy(top);
        return true;
    }
    if (top->IsCreatorEmpty) return TopSpawnItem();
    PlayContext& ctx = Ctx();
    ItemManager* im = ctx.Items();
    MissionManager* missions = ctx.Missions();
    auto food = [&] { return missions && missions->CreatFoodItem(this, false); };
    auto spiral = [&]
    { return im && im->IsCreateSpiral(this, false) && GenItem(ItemType::Spiral, ColorType::None, true, false, false); };
    auto timeBomb = [&] {
        return im && im->IsCreateTimeBomb(this, false) &&
               GenItem(ItemType::TimeBomb, ColorType::Rnd, true, false, false);
    };
    auto key = [&]
    { return im && im->IsCreateKey(this, false) && GenItem(ItemType::Key, ColorType::Rnd, true, false, false); };
    auto plain = [&] { return GenItem(ItemType::Normal, ColorType::Rnd, true, false, false) != nullptr; };
    // The special kinds are tried in order and a plain piece is the fallback: a food and spiral
    // creator with neither due makes a normal piece. A source without any creator flag leaves
    // before the creator is told to act.
    bool made = false;
    if (top->IsCreatorFood)
        made = food() || plain();
    else if (top->IsCreatorSprial)
        made = spiral() || plain();
    else if (top->IsCreatorTimeBomb)
        made = timeBomb() || plain();
    else if (top->IsCreatorFoodSprial)
        made = food() || spiral() || plain();
    else if (top->IsCreatorFoodTimeBomb)
        made = food() || timeBomb() || plain();
    else if (top->IsCreatorSprialTimeBomb)
        made = spiral() || timeBomb() || plain();
    else if (top->IsCreatorKey)
        made = key() || plain();
    else if (top->IsCreatorKeyFood)
        made = key() || food() || plain();
    else if (top->IsCreatorKeyTimeBomb)
        made = key() || timeBomb() || plain();
    else
        return false;
    if (CreatorPanel* creator = top->GetPanel<CreatorPanel>()) creator->AddAction();
    if (made) ItemDropAnim(true, false);
    return made;
}

// The spawn lines tested are those of this cell, not of the side cell, since TopSpawnItem runs on
// this one.
bool Board::CreatorSpawnItem_Side(Board* side) { return side && side->IsCreatorEmpty && TopSpawnItem(); }

void Board::ItemDrop(Board* source, bool side)
{
    Item* piece = source ? source->GetItem() : nullptr;
    if (!piece) return;
    // The source lets go before this cell takes the piece, so two cells never hold it at once.
    source->m_item.Reset();
    SetItem(piece);
    ItemDropAnim(false, side);
}

// Sends the cell's current piece to its place. IsDropAnim stays set until the piece arrives, which
// keeps the cell out of matches (see IsRunCell); arrival then asks for a match check.
void Board::ItemDropAnim(bool create, bool side)
{
    Item* piece = GetItem();
    if (!piece) return;
    IsDropAnim = true;
    auto arrived = [this]
    {
        ChangeDropDir();
        IsMatchingCheck = true;
        IsDropAnim = false;
    };
    if (!piece->GetObject().ActiveInHierarchy())
    {
        // A hidden board runs no falls: the piece is simply there.
        piece->GetObject().SetWorldPosition(GetBoardPos());
        arrived();
        return;
    }
    piece->DropAnim(GetBoardPos(), create, side, this, arrived, DropDir());
}

// Picks the diagonal cell to slide from. A candidate needs a piece ready to fall, and must either
// share this cell's single fall direction or be two links up its drop graph.
Board* Board::SideDrop()
{
    Board* a = DropLeft();
    Board* b = DropRight();
    // With Side_Dir at TOPRIGHT the right cell is tried first. Only a slide from the second choice
    // changes Side_Dir.
    if (Side_Dir != SQR_DIR::TOPLEFT) std::swap(a, b);
    auto takes = [this](const Board* x)
    {
        if (!x || !x->IsNowItemDrop()) return false;
        const bool sameLine =
            x->m_PossibleDropDirs.size() == 1 && m_PossibleDropDirs.size() == 1 && x->DropDir() == DropDir();
        return sameLine || IsCheckDropLine(x);
    };
    if (takes(a)) return a;
    if (takes(b))
    {
        // The next slide of this cell tries first the side it just used.
        Side_Dir = Side_Dir == SQR_DIR::TOPLEFT ? SQR_DIR::TOPRIGHT : SQR_DIR::TOPLEFT;
        return b;
    }
    return nullptr;
}

// A warp shows two pieces for a moment: this copy coming out of the exit and the original sinking
// into the entrance. The copy also takes over the drop data and counts one more warp, so a piece
// that had passed two now shows three.
void Board::WarpOutItemCreate(Board* entrance)
{
    Item* p = entrance ? entrance->GetItem() : nullptr;
    if (!p) return;
    Item* copy = GenItem(p->m_ItemType, p->m_Color, false, false, false);
    if (!copy) return;
    copy->Copy(p);
    copy->m_ItemDrop.Copy(p->m_ItemDrop);
    copy->m_WarpPassCount = p->m_WarpPassCount + 1;
    copy->GetObject().SetWorldPosition(GetBoardPos() - GetWarpDropVector(0.02f));
    IsDropAnim = true;
    // The piece may be gone before it lands, so the callback goes through a Ref instead of a bare
    // pointer.
    Ref<Item> ref = copy;
    auto arrived = [this, ref]
    {
        IsMatchingCheck = true;
        IsDropAnim = false;
        // The fall ends 0.02 off the cell in z; this puts the piece exactly in place.
        if (Item* i = ref.Get()) i->GetObject().SetWorldPosition(GetBoardPos());
    };
    if (!copy->GetObject().ActiveInHierarchy())
    {
        arrived();
        return;
    }
    copy->DropAnim(GetBoardPos() - eng::Vec3{0.0f, 0.0f, 0.02f}, false, false, this, arrived, DropDir());
}

void Board::WarpInItemDestroy(Board* entrance)
{
    Item* p = entrance ? entrance->GetItem() : nullptr;
    if (!p) return;
    // The entrance is free at once and can be refilled while the old piece is still sinking.
    entrance->m_item.Reset();
    p->GetObject().SetWorldPosition(entrance->GetBoardPos() + eng::Vec3{0.0f, 0.0f, 0.02f});
    Ref<Item> ref = p;
    if (!p->GetObject().ActiveInHierarchy())
    {
        p->Destroy();
        return;
    }
    // No board is passed, since no cell receives this piece; it is destroyed on arrival.
    p->DropAnim(
        entrance->GetBoardPos() + entrance->GetWarpDropVector(0.02f), false, false, nullptr,
        [ref]
        {
            if (Item* i = ref.Get()) i->Destroy();
        },
        entrance->DropDir());
}

} // namespace m3
