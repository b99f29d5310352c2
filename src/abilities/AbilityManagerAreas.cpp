// The abilities that clear wide areas: the bomb combinations, the cake, the jelly monster, the ghost and the three
// boosters.
#include <array>
#include <cmath>
#include <vector>

#include "abilities/AbilityManager.h"
#include "abilities/IAbilityEffects.h"
#include "abilities/IBoardBrust.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "obstacles/RingPanel.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"

namespace m3
{

namespace
{

// Each ability here is a coroutine: most play a timed lead-in, then clear cells through the shared
// hits, rings and wide walkers. Across waits the combinations keep cells as plain pointers but
// pieces as Ref, and ask the cell for its piece again afterwards, because a piece may be gone by
// then. Calling the completion and ending the routine are separate moments: bomb combinations
// complete first and go on clearing, while the ghost completes at its end. Bomb + line, bomb +
// cross, the jelly monster and the ghost raise the special-effect hold at their start, so an exit
// added after that point must drop it.
constexpr std::string_view kTag = "Ability";
// On square cells a diagonal step is √2 times as long as an orthogonal one, so the longer delay
// gives both kinds of walker the same speed on screen.
constexpr float kCrossDelay = 0.08485281f; // SerialBrustDelay × √2

// One wide walker: where it starts next to the centre, where it goes, and whether its first step is one frame.
struct WideWalker
{
    // The centre's neighbour that is hit first. Where the centre has no such neighbour the walker
    // gets null and does nothing.
    SQR_DIR start;
    SQR_DIR dir;
    // A side lane starts one step behind the middle lane and makes it up by waiting one frame, not
    // the full delay, after its first cell. Going up in bomb + line, the middle lane hits row 1 at
    // 0 s and row 2 at 0.06 s; the left lane hits row 0 at 0 s, row 1 a frame later and row 2
    // about 0.06 s after that.
    bool shortFirst;
};

// Three rows and three columns through the centre; the side lanes start level with it.
constexpr std::array<WideWalker, 12> kBombLineWalkers{{
    {SQR_DIR::LEFT, SQR_DIR::TOP, true},
    {SQR_DIR::TOP, SQR_DIR::TOP, false},
    {SQR_DIR::RIGHT, SQR_DIR::TOP, true},
    {SQR_DIR::LEFT, SQR_DIR::BOTTOM, true},
    {SQR_DIR::BOTTOM, SQR_DIR::BOTTOM, false},
    {SQR_DIR::RIGHT, SQR_DIR::BOTTOM, true},
    {SQR_DIR::TOP, SQR_DIR::RIGHT, true},
    {SQR_DIR::RIGHT, SQR_DIR::RIGHT, false},
    {SQR_DIR::BOTTOM, SQR_DIR::RIGHT, true},
    {SQR_DIR::TOP, SQR_DIR::LEFT, true},
    {SQR_DIR::LEFT, SQR_DIR::LEFT, false},
    {SQR_DIR::BOTTOM, SQR_DIR::LEFT, true},
}};

// Both diagonals through the centre, each three cells wide.
constexpr std::array<WideWalker, 12> kBombCrossWalkers{{
    {SQR_DIR::TOP, SQR_DIR::TOPLEFT, true},
    {SQR_DIR::LEFT, SQR_DIR::TOPLEFT, true},
    {SQR_DIR::TOPLEFT, SQR_DIR::TOPLEFT, false},
    {SQR_DIR::BOTTOM, SQR_DIR::BOTTOMRIGHT, true},
    {SQR_DIR::RIGHT, SQR_DIR::BOTTOMRIGHT, true},
    {SQR_DIR::BOTTOMRIGHT, SQR_DIR::BOTTOMRIGHT, false},
    {SQR_DIR::TOP, SQR_DIR::TOPRIGHT, true},
    {SQR_DIR::RIGHT, SQR_DIR::TOPRIGHT, true},
    {SQR_DIR::TOPRIGHT, SQR_DIR::TOPRIGHT, false},
    {SQR_DIR::BOTTOM, SQR_DIR::BOTTOMLEFT, true},
    {SQR_DIR::LEFT, SQR_DIR::BOTTOMLEFT, true},
    {SQR_DIR::BOTTOMLEFT, SQR_DIR::BOTTOMLEFT, false},
}};

// Runs a walker and counts it off when it has made its last hit and step.
eng::Routine Counted(eng::Routine walker, int* running)
{
    // The counter is a local in the frame of the routine that started the walker. That routine
    // must stay alive until the count is back to zero, or the decrement below would write into a
    // freed frame.
    co_await std::move(walker);
    --*running;
}

} // namespace

// ---- Bomb + line, bomb + cross ---------------------------------------------------------------------------------

void AbilityManager::Ability_BombLine(ColorType color, AbilityCallback complete)
{
    (void)color;
    StartRoutine(Co_Ability_BombLine(std::move(complete), false));
}

void AbilityManager::Ability_BombCross(ColorType color, AbilityCallback complete)
{
    (void)color;
    StartRoutine(Co_Ability_BombLine(std::move(complete), true));
}

// Timeline: the pieces merge from 0 s, the line or cross piece gets its sign effect at 0.4 s, and
// at 0.7 s both pieces burst, the completion runs and the twelve walkers start. The hold lasts
// until the last walker has ended, so it outlives the completion.
eng::Routine AbilityManager::Co_Ability_BombLine(AbilityCallback complete, bool cross)
{
    Item* swapA = SwapItem(true);
    Item* swapB = SwapItem(false);
    // Checked before the hold is raised, so this exit has nothing to undo except calling the
    // completion.
    if (!swapA || !swapB || !swapA->m_Board || !swapB->m_Board)
    {
        eng::LogWarn(kTag, "bomb combination without its two swapped pieces");
        Finish(complete);
        co_return;
    }
    SetSpecialEffect(true);
    // The cells are fixed now because the swapped pieces may be gone after the waits; from here on
    // a piece is reached through its cell or through a Ref.
    Board* a = swapA->m_Board;
    Board* b = swapB->m_Board;
    // The line (or cross) piece grows over the bomb.
    const bool aIsBomb = swapA->m_ItemType == ItemType::Bomb;
    Item* line = aIsBomb ? swapB : swapA;
    if (aIsBomb)
        CombineEffect(swapB, swapA, 1.0f);
    else
        CombineEffect(swapA, swapB, 1.0f);
    const Ref<Item> lineRef = line;
    // The merge tweens last 0.3 s, so the sign effect starts only once they have finished.
    co_await eng::WaitSeconds{0.4f};

    if (Item* l = lineRef.Get(); l && l->m_SpriteRender) Effects().SignEffect(*l->m_SpriteRender, 0.5f, 1.0f);
    co_await eng::WaitSeconds{0.3f};

    Shake(0.05f);
    Sound("crossbomb");
    // The effect takes the colour of the line or cross piece, whichever cell it is on. With a red
    // line on a and a blue bomb on b, blue is read first and then replaced by red. If b is empty
    // by now the colour stays None; if only a is empty, the bomb's own colour is used.
    ColorType color = ColorType::None;
    if (const Item* pb = b->GetItem())
    {
        color = pb->m_Color;
        if (pb->m_ItemType == ItemType::Bomb)
            if (const Item* pa = a->GetItem()) color = pa->m_Color;
    }
    const eng::Vec3 pos = b->GetBoardPos();
    if (cross)
    {
        Effects().LineCEffect(pos, color, 3.0f);
    }
    else
    {
        Effects().LineXEffect(pos, color, 3.0f);
        Effects().LineYEffect(pos, color, 3.0f);
    }
    // Both pieces burst without their own abilities; otherwise the bomb and the line would fire on
    // top of the walkers.
    Release(a);
    Release(b);
    Finish(complete);

    const std::array<WideWalker, 12>& walkers = cross ? kBombCrossWalkers : kBombLineWalkers;
    const float delay = cross ? kCrossDelay : SerialBrustDelay;
    int running = 0;
    for (const WideWalker& w : walkers)
    {
        // Counted before the start, so the total is right even for a walker that ends at once
        // because it has no first cell.
        ++running;
        StartRoutine(Counted(BigShot_Dir((*b)[w.start], w.dir, delay, b->IsJamBoard, w.shortFirst), &running));
    }
    // The minimum length of the hold, which applies even when the centre is near an edge and the
    // walkers end early.
    co_await eng::WaitSeconds{0.5f};
    // The hold covers every hit: from a corner a diagonal walker is still hitting after half a second.
    while (running > 0)
        co_await eng::NextFrame{};
    SetSpecialEffect(false);
    co_await eng::NextFrame{};
}

// ---- Bomb + bomb -----------------------------------------------------------------------------------------------

void AbilityManager::Ability_BombBomb(Board* board, int range, AbilityCallback complete)
{
    (void)board;
    StartRoutine(Co_Ability_BombBomb(range, std::move(complete)));
}

// Merge at 0 s, sign effect at 0.3 s, big bomb effect at 0.6 s, burst and completion at 0.9 s. The
// rings follow the completion, one wave per RoundBrustDelay: with range 2, ring 1 is hit at 0.9 s
// and ring 2 at 1.0 s. A range below 1 hits no ring.
eng::Routine AbilityManager::Co_Ability_BombBomb(int range, AbilityCallback complete)
{
    Item* swapA = SwapItem(true);
    Item* swapB = SwapItem(false);
    if (!swapA || !swapB || !swapA->m_Board || !swapB->m_Board)
    {
        eng::LogWarn(kTag, "bomb+bomb without its two swapped pieces");
        Finish(complete);
        co_return;
    }
    Board* b = swapB->m_Board;
    // Both colours are read before the first wait, since the effect that uses them starts 0.6 s
    // later, when the pieces may be gone.
    const std::array<eng::Color, 2> tints{Tint(swapA->m_Color), Tint(swapB->m_Color)};
    const Ref<Item> aRef = swapA;
    CombineEffect(swapA, swapB, 1.0f);
    co_await eng::WaitSeconds{0.3f};

    if (Item* pa = aRef.Get(); pa && pa->m_SpriteRender) Effects().SignEffect(*pa->m_SpriteRender, 0.5f, 1.0f);
    co_await eng::WaitSeconds{0.3f};

    Effects().BombBigEffect(b->GetBoardPos(), tints);
    co_await eng::WaitSeconds{0.3f};

    Shake(0.1f);
    Sound("bomb");
    // The dragged bomb started the combination and completes through the callback. The pair counts once towards
    // the goals, from the running bomb: the partner goes without a report of its own.
    if (Item* partner = b->GetItem(); partner && !aRef.Is(partner)) partner->m_MissionApplied = true;
    Release(b);
    Finish(complete);
    for (int r = 1; r <= range; ++r)
    {
        Ring(b, r, b->IsJamBoard);
        co_await eng::WaitSeconds{RoundBrustDelay};
    }
}

// ---- Jelly monster ---------------------------------------------------------------------------------------------

void AbilityManager::Ability_JellyMon(Board* board, int range, AbilityCallback complete)
{
    if (!board)
    {
        Finish(complete);
        return;
    }
    StartRoutine(Co_Ability_JellyMon(board, range, std::move(complete)));
}

// Has two courses. If the piece already has a successor, the completion runs first and the
// monster's own cell is not hit; otherwise the cell is hit too and the completion waits for its
// burst to end. In both, all rings are hit in the same frame, without the wave delay of bomb +
// bomb.
eng::Routine AbilityManager::Co_Ability_JellyMon(Board* board, int range, AbilityCallback complete)
{
    SetSpecialEffect(true);
    Effects().SmokeEffect(board->GetBoardPos());
    Shake(0.05f);
    Sound("bomb");
    // Read once before any hit, so every ring uses the same answer.
    const bool jam = board->IsJamBoard;
    if (board->IsItemHaveNextItem())
    {
        // The piece under the monster turns into something else: only the ring around it is hit.
        Finish(complete);
        for (int r = 1; r <= range; ++r)
            Ring(board, r, jam);
    }
    else
    {
        // Has to be set before the hit below, which starts the burst that reads it.
        board->m_NextItemType = ItemType::JellyMon; // the burst keeps the cell for the monster
        Hit(board, true, 0.0f, true, false);
        for (int r = 1; r <= range; ++r)
            Ring(board, r, jam);
        // Relies on the hit having raised the flag during its call; with the flag down the loop is
        // skipped and the completion runs at once.
        while (board->IsItemBrusting)
            co_await eng::NextFrame{};
        Finish(complete);
    }
    if (MatchManager* mm = Match(); mm && mm->m_StepType != StepType::Matching) mm->SetStep(StepType::Matching);
    SetSpecialEffect(false);
}

// ---- Ghost -----------------------------------------------------------------------------------------------------

void AbilityManager::Ability_Ghost(Board* board, AbilityCallback complete, bool iscombine)
{
    if (!board || !board->GetItem())
    {
        Finish(complete);
        return;
    }
    StartRoutine(Co_Ability_Ghost(board, std::move(complete), iscombine));
}

// Draws one random start and scans the list from there, wrapping round: with 5 cells and start 3
// the order is 3, 4, 0, 1, 2. A match is therefore found whenever one exists, but the choice is
// not uniform: if only cells 0 and 4 qualify, starts 1 to 4 all give cell 4.
Board* AbilityManager::GetGhostTargetBoard()
{
    MatchManager* mm = Match();
    if (!mm || mm->m_ListBoard.empty()) return nullptr;
    const int count = static_cast<int>(mm->m_ListBoard.size());
    const int start = RandomRange(0, count);
    for (int i = 0; i < count; ++i)
    {
        Board* cell = mm->m_ListBoard[static_cast<std::size_t>((start + i) % count)];
        const Item* piece = cell ? cell->GetItem() : nullptr;
        if (piece && piece->m_ItemType == ItemType::Normal && !cell->IsDropAnim && !cell->IsItemBrusting) return cell;
    }
    return nullptr;
}

// With three targets the launches are at 0.4, 0.6 and 0.8 s, the targets become bombs at 1.8 s,
// and the partner's hit and the completion come at 2.1 s. Cells in use are reserved by
// IsItemBrusting, so each flag raised here must be lowered again before that cell is hit.
eng::Routine AbilityManager::Co_Ability_Ghost(Board* board, AbilityCallback complete, bool iscombine)
{
    SetSpecialEffect(true);
    Board* partner = nullptr;
    Ref<Item> kept;
    bool jam = false;
    if (iscombine)
    {
        Board* b = SwapCell(false);
        // The partner is the swap cell that is not the ghost's own: Swap_B's first, else Swap_A's.
        // If both are the ghost's cell or missing, the ghost flies without a partner.
        partner = b && b != board ? b : SwapCell(true);
        if (partner == board) partner = nullptr;
        jam = partner && partner->IsJamBoard;
        const Item* piece = partner ? partner->GetItem() : nullptr;
        // A range test on the enum's order: a type inserted between Butterfly and Rainbow would
        // count as special here.
        const bool special = piece && static_cast<int>(piece->m_ItemType) >= static_cast<int>(ItemType::Butterfly) &&
                             static_cast<int>(piece->m_ItemType) <= static_cast<int>(ItemType::Rainbow);
        // A plain partner, or a partner cell without a piece, is hit right away. Specials and a
        // second ghost are kept and fired after the flight.
        if (partner && !special && !(piece && piece->m_ItemType == ItemType::Ghost))
        {
            Hit(partner, false, 0.0f, true, true);
            partner = nullptr;
        }
        else if (partner && piece)
        {
            // Kept for the end: marked busy so that no other ability fires it meanwhile.
            kept = partner->GetItem();
            partner->IsItemBrusting = true;
        }
        else
        {
            partner = nullptr;
        }
    }
    else
    {
        jam = board->IsJamBoard;
    }

    const Ref<Item> ghost = board->GetItem();
    MatchManager* mm = Match();
    if (Item* g = ghost.Get())
    {
        eng::Object& o = g->GetObject();
        // Each effect already counted shifts the ghost by another 0.01, so ghosts running together
        // get different depths: -2.5 at count 0, -2.52 at count 2. This needs the count from
        // before the increment below.
        const float depth = -2.5f - 0.01f * static_cast<float>(mm ? mm->SpecialEffectBurstCount : 0);
        o.SetWorldPosition(o.WorldPosition() + eng::Vec3{0.0f, 0.0f, depth});
        GetScene().Tweens().Play(eng::ScaleTo(o, 2.5f, 0.3f).SetEase(eng::Ease::OutBack));
    }
    if (mm) ++mm->SpecialEffectBurstCount;
    co_await eng::WaitSeconds{0.4f};

    std::array<Board*, 3> targets{};
    std::size_t targetCount = 0;
    for (int d = 3; d > 0; --d)
    {
        Board* target = GetGhostTargetBoard();
        if (!target) break;
        // Reserves the cell so that the next pick cannot return it again; the flag stays up until
        // the ghost has arrived.
        target->IsItemBrusting = true;
        targets[targetCount++] = target;
        // Later launches fly faster, so all three arrive together.
        if (Item* g = ghost.Get(); g && target->GetItem())
            Effects().GhostEffect(*g, target->GetItem()->GetObject(), 0.8f + 0.2f * static_cast<float>(d));
        Sound("ghost_sound");
        co_await eng::WaitSeconds{0.2f};
    }
    co_await eng::WaitSeconds{0.8f};

    for (std::size_t i = 0; i < targetCount; ++i)
    {
        Board* target = targets[i];
        // The reservation is lifted first, then the piece is replaced by a bomb, and the delayed
        // hit sets that bomb off.
        target->IsItemBrusting = false;
        target->GenItem(ItemType::Bomb, ColorType::Rnd, false, false, true);
        Hit(target, false, 0.3f, true, false);
        if (jam) Jam(target, 0.8f);
    }
    if (Item* g = ghost.Get())
        GetScene().Tweens().Play(eng::ScaleTo(g->GetObject(), 0.0f, 0.3f).SetEase(eng::Ease::InBack));
    co_await eng::WaitSeconds{0.3f};

    if (partner)
    {
        // The Ref is tested before the comparison because a vanished piece and an empty cell would
        // both give null and count as equal.
        partner->IsItemBrusting = false;
        // Fired only when the piece that was kept still stands there.
        if (kept && partner->GetItem() == kept.Get()) Hit(partner, false, 0.0f, true, true);
    }
    Finish(complete);
    SetSpecialEffect(false);
    // Balances the increment made before the flight; the test keeps the count from going negative
    // if it was reset meanwhile.
    if (mm && mm->SpecialEffectBurstCount > 0) --mm->SpecialEffectBurstCount;
}

// ---- Boosters --------------------------------------------------------------------------------------------------

eng::Routine AbilityManager::Hammer(Board* board, AbilityCallback complete)
{
    (void)complete;
    if (!board) co_return;
    Effects().SmokeEffect(board->GetBoardPos());
    Sound("bomb");
    Shake(0.05f);
    // A ring on the cell takes the blow in place of the piece, which is hit only when there is no
    // ring.
    RingPanel* ring = board->IsRingBoard ? board->GetPanel<RingPanel>() : nullptr;
    if (ring)
    {
        // The callback captures the board and scene pointers by value and nothing of this routine,
        // so it still works if it runs after the routine has ended.
        eng::Scene* scene = &GetScene();
        ring->Brust(nullptr,
                    [board, scene](bool, Panel* panel)
                    {
                        board->IsRingBoard = false;
                        // Also removes entries whose panel no longer exists, not just the ring
                        // that has burst.
                        std::erase_if(PlayContext::For(*scene).ListRingPanel,
                                      [panel](const Ref<RingPanel>& r) { return !r || r.Get() == panel; });
                        MatchManager* mm = PlayContext::For(*scene).Match();
                        if (mm && mm->m_StepType != StepType::Matching) mm->SetStep(StepType::Matching);
                    });
    }
    else
    {
        Hit(board, false, 0.0f, true, false);
    }
    if (MatchManager* mm = Match()) mm->ComboPlus(false);
    co_await eng::NextFrame{};
}

eng::Routine AbilityManager::CrossBomb(Board* board, AbilityCallback complete)
{
    (void)complete;
    if (!board) co_return;
    const Item* piece = board->GetItem();
    // The colour is copied before the hit, since the piece may not survive it and both lines still
    // need the colour.
    const ColorType color = piece ? piece->m_Color : ColorType::None;
    Effects().SmokeEffect(board->GetBoardPos());
    Sound("bomb");
    Shake(0.05f);
    Hit(board, false, 0.0f, true, false);
    // Both lines run as routines of their own, so this one ends a frame later while they are still
    // clearing.
    Ability_LineX(board, color);
    Ability_LineY(board, color);
    if (MatchManager* mm = Match()) mm->ComboPlus(false);
    co_await eng::NextFrame{};
}

eng::Routine AbilityManager::ColorThunder(Board* board, AbilityCallback complete)
{
    (void)complete;
    const Item* chosen = board ? board->GetItem() : nullptr;
    const ColorType color = chosen ? chosen->m_Color : ColorType::None;
    // Depends on the coloured values lying together from RED to ORANGE in the enum. It also covers
    // a null board, which gives None, so the code below can use the board unchecked.
    if (color < ColorType::RED || color > ColorType::ORANGE)
    {
        // Only a coloured piece names a colour; anything else would strike every colourless piece.
        eng::LogWarn(kTag, "colour thunder needs a cell with a coloured piece");
        co_return;
    }
    Effects().SmokeEffect(board->GetBoardPos());
    Sound("bomb");
    Shake(0.05f);
    // Read before the loop, which also hits the chosen cell itself. For the same reason the loop
    // compares with the copied colour and not with the chosen piece.
    const bool jam = board->IsJamBoard;
    if (MatchManager* mm = Match())
        for (Board* cell : mm->m_ListBoard)
        {
            const Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece || piece->m_Color != color) continue;
            // These cells are passed over even when the colour matches, and get neither hit,
            // lightning nor jam.
            if (piece->m_ItemType == ItemType::JellyMon || cell->GetPanel(PanelType::Bottle_Cage)) continue;
            Hit(cell, false, 0.0f, true, false);
            // Drawn between the cells' objects, not the pieces', because the target piece has
            // already been hit.
            Effects().LightningEffect(board->GetObject(), cell->GetObject(), 0.4f, 0.8f,
                                      IAbilityEffects::kPlayWorldModule);
            if (jam) Jam(cell, 0.1f);
        }
    // Played once for the whole strike, however many cells were hit.
    Sound("lightning");
    if (MatchManager* mm = Match()) mm->ComboPlus(false);
    co_await eng::NextFrame{};
}

} // namespace m3
