// The rainbow: the colour burst (alone or with a plain piece), the conversions with a special partner, rainbow +
// rainbow, and the rainbow's grow and shrink.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "abilities/AbilityManager.h"
#include "abilities/IAbilityEffects.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/core/BlockPool.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"
#include "pieces/RainbowItem.h"

namespace m3
{

namespace
{

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
[[nodiscard]] int NearestEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// A jelly monster and a caged piece are never struck by colour.
[[nodiscard]] bool ColourExempt(const Board& cell)
{
    const Item* piece = cell.GetItem();
    return (piece && piece->m_ItemType == ItemType::JellyMon) || cell.GetPanel(PanelType::Bottle_Cage);
}

} // namespace

// One colour burst's struck pieces and their cells, kept by the burst routine for its groups.
struct RainbowTargets
{
    // Both lists run in step: pieces[i] is the piece that stood in cells[i]. The groups draw bolts
    // to the pieces, while the final burst walks the cells.
    std::vector<Board*, eng::PoolAllocator<Board*>> cells;
    // Refs, because a piece can disappear between the choice and its group's bolt.
    std::vector<Ref<Item>, eng::PoolAllocator<Ref<Item>>> pieces;
};

// ---- Grow and shrink -------------------------------------------------------------------------------------------

void AbilityManager::StartRainBowEffect(Item* item)
{
    if (!item) return;
    eng::Object& o = item->GetObject();
    eng::TweenRunner& tweens = GetScene().Tweens();
    // Running tweens are dropped without jumping to their end; otherwise they would compete with
    // the hold and the growth below.
    tweens.KillTarget(o.Key(), eng::Complete::No);
    MatchManager* mm = Match();
    const int before = mm ? mm->SpecialEffectBurstCount : 0;
    // Later rainbows and ghosts lie in front of earlier ones.
    o.SetWorldPosition(o.WorldPosition() + eng::Vec3{0.0f, 0.0f, -2.5f - 0.01f * static_cast<float>(before)});
    // Each count taken here is given back by EndRainBowEffect, so every start needs its matching
    // end.
    if (mm) ++mm->SpecialEffectBurstCount;
    o.SetLocalEuler({});
    const Ref<Item> ref = item;
    // Read after the shift in depth, so holding the piece also keeps it in front.
    const eng::Vec3 held = o.WorldPosition();
    // The piece stays where it grows, whatever else (a fall, a slide) would move it meanwhile.
    auto hold = [ref, held](float)
    {
        if (Item* it = ref.Get()) it->GetObject().SetWorldPosition(held);
    };
    // The hold covers the whole 0.3 s. The growth to three times the size runs from 0.1 to 0.3 s,
    // and the piece's own effect starts as it ends.
    tweens.Play(eng::Sequence()
                    .Insert(0.0f, eng::Leaf(0.3f, {}, hold))
                    .Insert(0.1f, eng::ScaleTo(o, 3.0f, 0.2f).SetEase(eng::Ease::OutBack))
                    .InsertCallback(0.3f,
                                    [ref]
                                    {
                                        if (Item* it = ref.Get()) it->PlayEffect();
                                    })
                    .SetTarget(o.Key()));
}

void AbilityManager::EndRainBowEffect(Item* item, AbilityCallback complete)
{
    if (item)
    {
        eng::Object& o = item->GetObject();
        // Copied now, since the piece may be gone when the delayed burst effect needs its place.
        const eng::Vec3 pos = o.WorldPosition();
        eng::TweenRunner& tweens = GetScene().Tweens();
        tweens.Play(eng::ScaleTo(o, 0.0f, 0.3f).SetEase(eng::Ease::InBack));
        IAbilityEffects* effects = &Effects();
        // The burst appears 0.1 s before the shrink ends. This delay is given no target key, so
        // ending the piece's tweens by key does not cancel it.
        tweens.Play(eng::Delay(0.2f).OnComplete([effects, pos] { effects->RainbowBrustEffect(pos); }));
    }
    // The end is kept by the ability, not by the piece's tweens, so the count and the callback never get lost.
    const Ref<Item> ref = item;
    StartRoutine(Co_After(0.3f,
                          [this, ref, complete = std::move(complete)]() mutable
                          {
                              if (Item* it = ref.Get())
                                  if (auto* rainbow = it->GetObject().Get<RainbowItem>()) rainbow->StopEffect();
                              // The test keeps the count from dropping below zero when an end
                              // comes without a counted start.
                              if (MatchManager* mm = Match(); mm && mm->SpecialEffectBurstCount > 0)
                                  --mm->SpecialEffectBurstCount;
                              Finish(complete);
                          }));
}

// ---- Colour burst ----------------------------------------------------------------------------------------------

void AbilityManager::Ability_Rainbow(Board* board, AbilityCallback complete)
{
    if (!board)
    {
        Finish(complete);
        return;
    }
    // A rainbow going off alone has no partner to name a colour, so one is drawn. Without a match
    // manager the colour stays None, and the burst plays with no struck cells.
    MatchManager* mm = Match();
    const ColorType color = mm ? mm->GetRandomColor() : ColorType::None;
    StartRoutine(Co_Ability_RainBowColorBrust(board, color, board->IsJamBoard, std::move(complete)));
}

void AbilityManager::Ability_RainbowNormal(Board* board, AbilityCallback complete)
{
    if (!board)
    {
        Finish(complete);
        return;
    }
    Board* a = SwapCell(true);
    Board* b = SwapCell(false);
    // The partner is whichever swapped cell is not the rainbow's own. If it is empty the colour
    // becomes None, and the routine still plays its effect and completes.
    Board* partner = board->Equals(a) ? b : a;
    const Item* piece = partner ? partner->GetItem() : nullptr;
    const ColorType color = piece ? piece->m_Color : ColorType::None;
    // Jam spreads according to the second swapped cell, not necessarily the rainbow's.
    StartRoutine(Co_Ability_RainBowColorBrust(board, color, b && b->IsJamBoard, std::move(complete)));
}

// Marks the cells of one colour, sends bolts to them in groups, then hits them all together. The
// cell must not be null; both callers check it before starting the routine.
eng::Routine AbilityManager::Co_Ability_RainBowColorBrust(Board* board, ColorType color, bool isJam,
                                                          AbilityCallback complete)
{
    Sound("line_ready");
    const Ref<Item> rainbow = board->GetItem();
    StartRainBowEffect(rainbow.Get());
    // Longer than the 0.3 s growth, so the cells are collected from the board as it stands once
    // the rainbow is fully grown.
    co_await eng::WaitSeconds{0.5f};

    RainbowTargets targets;
    if (MatchManager* mm = Match(); mm && color != ColorType::None)
        for (Board* cell : mm->m_ListBoard)
        {
            Item* piece = cell ? cell->GetItem() : nullptr;
            // Cells that are mid-animation or already claimed by another ability are passed over,
            // as are the exempt ones.
            if (!piece || piece->m_Color != color || cell->IsDropAnim || cell->IsItemBrusting || ColourExempt(*cell))
                continue;
            cell->IsItemBrusting = true; // no other ability takes it until the burst
            targets.cells.push_back(cell);
        }
    ShuffleList(targets.cells);
    // Filled after the shuffle, not during the search; otherwise the two lists would no longer
    // match index by index.
    for (Board* cell : targets.cells)
        targets.pieces.emplace_back(cell->GetItem());
    const std::size_t n = targets.cells.size();

    // Half the struck count, from 1 to 6, with halves going to the even side: 5 pieces give 2
    // groups, 7 give 4, 20 give 6. No pieces still give 1, so the division below never meets zero.
    const int groups = NearestEven(std::clamp(static_cast<double>(n) * 0.5, 1.0, 6.0));
    // Rounded down, and the last group takes the rest: 7 pieces in 4 groups give 1, 1, 1 and 4.
    const std::size_t size = n / static_cast<std::size_t>(groups);
    for (int i = 0; i < groups; ++i)
    {
        const float r = RandomRange(0.1f, 0.2f);
        const std::size_t from = size * static_cast<std::size_t>(i);
        if (i < groups - 1)
        {
            // Each group's bolts last 0.2 s less than the previous group's, which makes up for
            // starting at most 0.2 s later. Four groups get 1.4, 1.2, 1.0 and then 0.8 s for the
            // last, so no later group outlasts the first.
            const float time = static_cast<float>(groups - i) * 0.2f + 0.6f;
            // The group's routine ends when its delay has passed and its bolts are out: wait just as long.
            const float delay = i == 0 ? 0.0f : r;
            StartRoutine(RainBowColorBrustEffect(&targets, from, from + size, board, delay, time));
            if (delay > 0.0f) co_await eng::WaitSeconds{delay};
        }
        else
        {
            StartRoutine(RainBowColorBrustEffect(&targets, from, n, board, groups < 2 ? 0.0f : r, 0.8f));
            // Covers the last group's delay of up to 0.2 s plus its 0.8 s bolts.
            co_await eng::WaitSeconds{1.0f};
        }
    }

    for (Board* cell : targets.cells)
    {
        // Has to be cleared before the hit, or the hit would reach the cell's layers and spare its
        // piece.
        cell->IsItemBrusting = false;
        Hit(cell, false, 0.0f, true, false);
        if (isJam) Jam(cell, 0.0f);
    }
    Sound("bomb");
    Shake(0.05f);
    // No callback is passed, because this routine reports completion itself after a wait as long
    // as the shrink.
    EndRainBowEffect(rainbow.Get(), nullptr);
    co_await eng::WaitSeconds{0.3f};

    Finish(complete);
    co_await eng::NextFrame{};
}

eng::Routine AbilityManager::RainBowColorBrustEffect(const RainbowTargets* targets, std::size_t from, std::size_t to,
                                                     Board* startBoard, float delay, float time)
{
    // The list lives in the burst routine, which outlasts this one: it waits for every group but the last, and
    // a whole second after starting the last, whose delay is at most 0.2 s.
    if (!targets || !startBoard || !startBoard->GetItem()) co_return;
    if (delay > 0.0f) co_await eng::WaitSeconds{delay};
    // Fetched again after the delay, since the rainbow may have left its cell; without it there is
    // no starting point for the bolts.
    Item* start = startBoard->GetItem();
    if (!start) co_return;
    for (std::size_t k = from; k < to && k < targets->pieces.size(); ++k)
    {
        Item* piece = targets->pieces[k].Get();
        if (!piece) continue;
        Effects().LightningEffect(start->GetObject(), piece->GetObject(), time, 0.4f,
                                  IAbilityEffects::kPlayWorldModule);
        // When its bolt has struck, the piece stops whatever it was doing and waits for the burst.
        eng::Scene* scene = &GetScene();
        const Ref<Item> ref = piece;
        // The callback runs when this routine is already over, so it takes copies of the scene
        // pointer and the Ref and nothing from the target list.
        StartRoutine(Co_After(time,
                              [scene, ref]
                              {
                                  if (Item* it = ref.Get()) scene->Tweens().KillTarget(it->GetObject().Key());
                              }));
    }
    Sound("lightning");
}

// ---- Conversions -----------------------------------------------------------------------------------------------

void AbilityManager::Ability_RainbowButterfly(Board* board, AbilityCallback complete)
{
    StartRoutine(Co_Ability_RainBowChangeItem(board, ItemType::Butterfly, std::move(complete)));
}

void AbilityManager::Ability_RainbowLine(Board* board, AbilityCallback complete)
{
    // Line_X stands for both directions here: the target search also accepts Line_Y pieces, and
    // each arrival draws its own direction.
    StartRoutine(Co_Ability_RainBowChangeItem(board, ItemType::Line_X, std::move(complete)));
}

void AbilityManager::Ability_RainbowCross(Board* board, AbilityCallback complete)
{
    StartRoutine(Co_Ability_RainBowChangeItem(board, ItemType::Line_C, std::move(complete)));
}

void AbilityManager::Ability_RainbowBomb(Board* board, AbilityCallback complete)
{
    StartRoutine(Co_Ability_RainBowChangeItem(board, ItemType::Bomb, std::move(complete)));
}

// Turns plain pieces of the partner's colour into the partner's kind by travelling bolts, then
// fires them one after another while the partner fires from the second swapped cell.
eng::Routine AbilityManager::Co_Ability_RainBowChangeItem(Board* board, ItemType type, AbilityCallback complete)
{
    Board* a = SwapCell(true);
    Board* b = SwapCell(false);
    if (!board || !a || !b)
    {
        Finish(complete);
        co_return;
    }
    // Switched on after the early exit, so that path has nothing to undo; the end of the routine
    // switches it off.
    SetSpecialEffect(true);
    Board* rainbowCell = a->Equals(board) ? a : b;
    Board* partner = rainbowCell == a ? b : a;
    Sound("ch_2");
    const Ref<Item> rainbow = rainbowCell->GetItem();
    StartRainBowEffect(rainbow.Get());
    co_await eng::WaitSeconds{0.4f};

    // The partner is looked up after the wait, so its colour is the one it has now. If it has
    // gone, there are no targets and the rest still runs to completion.
    const Item* partnerPiece = partner->GetItem();
    const ColorType color = partnerPiece ? partnerPiece->m_Color : ColorType::None;
    CellVector targets;
    if (MatchManager* mm = Match(); mm && partnerPiece)
        for (Board* cell : mm->m_ListBoard)
        {
            const Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece || cell->IsItemBrusting || ColourExempt(*cell) || piece->m_Color != color) continue;
            const ItemType kind = piece->m_ItemType;
            // Plain pieces and those already of the wanted kind are taken; other specials are left
            // alone, so a bomb survives a line conversion. The partner is excluded because
            // RainbowPartnerFire handles it.
            if (kind == ItemType::Normal || kind == type || (type == ItemType::Line_X && kind == ItemType::Line_Y))
                if (cell != partner) targets.push_back(cell);
        }
    ShuffleList(targets);
    const std::size_t n = targets.size();

    // One chain for every ten targets, from 1 to 5, with halves going to the even side: 25 targets
    // give 2 chains of 12 and 13, and 35 give 4, of 8, 8, 8 and 11.
    const int chains = NearestEven(std::clamp(static_cast<double>(n) / 10.0, 1.0, 5.0));
    const std::size_t size = n / static_cast<std::size_t>(chains);
    for (int i = 0; i < chains - 1; ++i)
    {
        const auto from = targets.begin() + static_cast<std::ptrdiff_t>(size * static_cast<std::size_t>(i));
        // Each chain owns a copy of its slice, so it does not depend on this list while it runs by
        // itself.
        StartRoutine(RainbowChangeEffectVisit(CellVector(from, from + static_cast<std::ptrdiff_t>(size)), b, type));
    }
    const auto last = targets.begin() + static_cast<std::ptrdiff_t>(size * static_cast<std::size_t>(chains - 1));
    // The last chain alone is awaited, so the others may still be under way when it returns.
    co_await RainbowChangeEffectVisit(CellVector(last, targets.end()), b, type);

    // Whatever stands in the target cells now fires, converted or not yet: the chains race the collection.
    CellVector converted;
    for (Board* cell : targets)
        if (cell->GetItem()) converted.push_back(cell);
    // A bolt takes 0.4 s to land, so the awaited chain's last conversions are in place before the
    // hits begin.
    co_await eng::WaitSeconds{0.7f};

    // Set until RainbowPartnerFire has finished with the cell; its hit relies on this mark to
    // spare the piece that is about to fire.
    partner->IsItemBrusting = true;
    partner->IsDropAnim = true;
    EndRainBowEffect(rainbow.Get(), [this, partner, b] { RainbowPartnerFire(partner, b); });
    // Counting from 1 staggers the hits at 0.05, 0.10, 0.15 s and so on, in the shuffled order.
    int k = 1;
    for (Board* cell : converted)
        Hit(cell, false, 0.05f * static_cast<float>(k++), true, false);
    co_await eng::WaitSeconds{0.3f};

    Finish(complete);
    SetSpecialEffect(false);
    co_await eng::NextFrame{};
}

void AbilityManager::RainbowPartnerFire(Board* partner, Board* center)
{
    // The partner is marked bursting, so this hit reaches only its layers.
    Hit(partner, false, 0.0f, true, true);
    Item* piece = partner->GetItem();
    // Ends the partner's turn: takes off the marks, destroys the piece and asks for a new match
    // check. It must run exactly once on each path.
    auto done = [partner]
    {
        partner->IsItemBrusting = false;
        partner->IsDropAnim = false;
        partner->ItemDestroy();
        partner->IsMatchingCheck = true;
    };
    if (!piece)
    {
        done();
        return;
    }
    // Copied because done destroys the piece.
    const ColorType color = piece->m_Color;
    switch (piece->m_ItemType)
    {
    case ItemType::Butterfly:
        Ability_Butterfly(center, color, ItemType::None, ColorType::None);
        break;
    case ItemType::Line_X:
        Ability_LineX(center, color);
        break;
    case ItemType::Line_Y:
        Ability_LineY(center, color);
        break;
    case ItemType::Line_C:
        Ability_Cross(center, color);
        break;
    case ItemType::Bomb:
        Ability_Bomb(center, piece, 1, true, done);
        // The bomb is still using the piece, so done waits for the blast's callback; falling
        // through would run it twice.
        return;
    default:
        break;
    }
    done();
}

eng::Routine AbilityManager::RainbowChangeEffectVisit(CellVector targets, Board* startBoard, ItemType type)
{
    if (targets.empty()) co_return;
    // Shared with the bolts of this chain, which may land after the chain has moved on or ended.
    const std::shared_ptr<bool> running = std::allocate_shared<bool>(eng::PoolAllocator<bool>{}, false);
    // The first bolt leaves from the start cell and each later one from the cell before it.
    // Without a start cell the first bolt is not drawn, but its conversion still happens.
    Board* from = startBoard;
    for (Board* cell : targets)
    {
        *running = true;
        if (from)
            Effects().LightningEffect(from->GetObject(), cell->GetObject(), 0.4f, 0.4f,
                                      IAbilityEffects::kPlayWorldModule);
        StartRoutine(Co_After(0.4f,
                              [this, running, cell, type]
                              {
                                  *running = false;
                                  RainbowChangeEffectArrived(cell, type);
                              }));
        Sound("lightning");
        // Half of the bolts do not wait for their arrival: the chain runs ahead and bolts overlap.
        if (RandomRange(0, 2) == 0) *running = false;
        // The flag is shared by the whole chain, so a late bolt from an earlier step can also end
        // this wait.
        while (*running)
            co_await eng::NextFrame{};
        from = cell;
    }
}

void AbilityManager::RainbowChangeEffectArrived(Board* targetBoard, ItemType type)
{
    const Item* piece = targetBoard ? targetBoard->GetItem() : nullptr;
    // A piece that has vanished before its bolt lands is not replaced.
    if (!piece) return;
    if (type == ItemType::Line_X && RandomRange(0, 2) == 0) type = ItemType::Line_Y;
    // The new piece keeps the colour of the one it replaces.
    targetBoard->GenItem(type, piece->m_Color, false, false, true);
    if (Board* b = SwapCell(false); b && b->IsJamBoard) Jam(targetBoard, 0.0f);
}

// ---- Rainbow + rainbow -----------------------------------------------------------------------------------------

void AbilityManager::Ability_RainbowRainbow(Board* board, AbilityCallback complete)
{
    StartRoutine(Co_Ability_RainbowRainbow(board, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_RainbowRainbow(Board* board, AbilityCallback complete)
{
    Item* swapA = SwapItem(true);
    Item* swapB = SwapItem(false);
    if (!board || !swapA || !swapB || !swapA->m_Board || !swapB->m_Board)
    {
        Finish(complete);
        co_return;
    }
    SetSpecialEffect(true);
    Board* a = swapA->m_Board;
    Board* b = swapB->m_Board;
    // first is the cell the ability was called for and second the other swapped cell, where the
    // big burst and the smoke appear.
    Board* first = a->Equals(board) ? a : b;
    Board* second = first == a ? b : a;
    StartCombineEffect(swapA, swapB, 2.5f, 1.2f, 0);
    for (Item* piece : {swapA, swapB})
        if (piece->m_SpriteRender) Effects().SignEffect(*piece->m_SpriteRender, 0.8f, 1.0f);
    const Ref<Item> refA = swapA;
    const Ref<Item> refB = swapB;
    co_await eng::WaitSeconds{0.5f};

    EndCombineEffect(refA.Get(), refB.Get(), 1.0f);
    co_await eng::WaitSeconds{0.3f};

    Shake(0.3f);
    Sound("bomb");
    Effects().RainbowBigBrustEffect(second->GetBoardPos());
    co_await eng::WaitSeconds{0.1f};

    Effects().SmokeEffect(second->GetBoardPos());
    // Completion is reported before the cells are released and the rings run, so the board is
    // still bursting when the caller hears of it.
    Finish(complete);
    Release(first);
    Release(second);
    // Eight rings reach every cell of the grid from any centre.
    for (int r = 1; r <= 8; ++r)
    {
        // The rings spread from b, one step wider each time, and lay jam if b is jammed at that
        // moment.
        Ring(b, r, b->IsJamBoard);
        co_await eng::WaitSeconds{RoundBrustDelay};
    }
    // Stays on through all eight rings, past the completion callback.
    SetSpecialEffect(false);
    co_await eng::NextFrame{};
}

} // namespace m3
