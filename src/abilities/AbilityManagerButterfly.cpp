// The butterfly: where it flies (the stage's goals first), the flight with its sway, the arrival with a carried
// special, and the butterfly combinations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "abilities/AbilityManager.h"
#include "abilities/IAbilityEffects.h"
#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/tween/Ease.h"
#include "obstacles/CakePanel.h"
#include "obstacles/Panel.h"
#include "pieces/ButterFlyItem.h"
#include "pieces/Item.h"

namespace m3
{

namespace
{

// Picks a cell for a butterfly, flies a copy there and strikes the cell when the flight time is
// over. Ability_Butterfly starts a routine that asks GetFlyTargetBoard for a cell, marks it as
// bursting, hands a FlightTween to the scene and waits on its own clock; ButterflyArrive then
// clears the marks, hits the cell and fires a carried line, cross or bomb. The combination
// routines merge the two swapped pieces, release their cells and end in the same launch. Choosing
// and marking happen before the routine's first wait, which lets several launches in a row see
// each other's marks.
constexpr std::string_view kTag = "Ability";
constexpr float kRadToDeg = 57.29578f;
constexpr float kShortestFlight = 0.8f; // seconds; also the single-arc case
constexpr float kLongestFlight = 1.6f;

// A range test on enum order: the food goals must stay contiguous from StrawberryCake to
// Hamburger. A kind inserted between them would be treated as food here and skipped by the
// ordinary goal pass.
[[nodiscard]] bool IsFoodKind(MissionKind k) { return k >= MissionKind::StrawberryCake && k <= MissionKind::Hamburger; }

[[nodiscard]] bool IsFoodPiece(ItemType t) { return t >= ItemType::Misson_Food1 && t <= ItemType::Misson_Food6; }

// Relies on Cake_A to Cake_D being neighbours in the enum, in that order; CakeTopLeft depends on
// there being no other type in the range.
[[nodiscard]] bool IsCakeType(PanelType t) { return t >= PanelType::Cake_A && t <= PanelType::Cake_D; }

// Gives the cell's cake layer, or null when it has none, so callers use it both as a test and to
// read Defence.
[[nodiscard]] Panel* CakeOf(const Board& cell)
{
    return cell.FindPanel([](const Panel& p) { return IsCakeType(p.m_PanelType); });
}

// A launched butterfly sets both marks on its target, so a cell that is already being flown to
// fails this test until the arrival clears them.
[[nodiscard]] bool Free(const Board& cell) { return !cell.IsItemBrusting && !cell.IsPanelBrusting; }

[[nodiscard]] bool PieceIs(const Board& cell, ItemType kind)
{
    // An empty cell answers false, so callers need no null test of their own.
    const Item* piece = cell.GetItem();
    return piece && piece->m_ItemType == kind;
}

// The eased share of one sway segment at time t: 0 before it starts, 1 after it ends.
[[nodiscard]] float Segment(float t, float from, float to, eng::Ease ease)
{
    // The two early returns also keep the division below away from a zero-length segment: with
    // from equal to to, any t is caught by one of them. Between 0.2 and 0.6, a t of 0.3 evaluates
    // the ease at 0.25.
    if (t <= from) return 0.0f;
    if (t >= to) return 1.0f;
    return eng::Evaluate(ease, (t - from) / (to - from));
}

} // namespace

// ---- Target choice ---------------------------------------------------------------------------------------------

bool AbilityManager::IsMissionTargetBoard(const Board* board) const
{
    if (!board) return false;
    // A cell is refused when it holds a Bottle_Cage layer or a cake quarter with Defence below 2:
    // a quarter at 1 is refused, one at 2 passes. A cell with neither layer passes.
    return !board->FindPanel(
        [](const Panel& p)
        { return p.m_PanelType == PanelType::Bottle_Cage || (IsCakeType(p.m_PanelType) && p.Defence < 2); });
}

// Appends the quarters of one cake, found from its top-left cell and the three neighbours to the
// right, below and diagonal. A missing neighbour, a cell without a cake layer and a quarter at
// Defence -1 are left out. The list is not cleared, and a second call for the same cake adds the
// same cells again.
void AbilityManager::GetRemainCakeBoard(Board* cakeTopLeft, std::vector<Board*>& list)
{
    if (!cakeTopLeft) return;
    for (Board* cell : {cakeTopLeft, (*cakeTopLeft)[SQR_DIR::RIGHT], (*cakeTopLeft)[SQR_DIR::BOTTOM],
                        (*cakeTopLeft)[SQR_DIR::BOTTOMRIGHT]})
        if (const Panel* cake = cell ? CakeOf(*cell) : nullptr; cake && cake->Defence != -1) list.push_back(cell);
}

namespace
{

// The top-left cell of the cake a cake cell belongs to: the quarters lie A B over C D.
[[nodiscard]] Board* CakeTopLeft(Board& cell)
{
    const Panel* cake = CakeOf(cell);
    if (!cake) return nullptr;
    // The quarter's own link to part A is preferred; the type and the neighbouring cells decide
    // just when that link is not set.
    if (const auto* part = cell.GetPanel<CakePanel>(); part && part->CakePanel_A) return part->CakePanel_A->m_Board;
    switch (cake->m_PanelType)
    {
    case PanelType::Cake_A:
        return &cell;
    case PanelType::Cake_B:
        return cell[SQR_DIR::LEFT];
    case PanelType::Cake_C:
        return cell[SQR_DIR::TOP];
    // Cake_D remains here, because CakeOf returns no type outside A to D.
    default:
        return cell[SQR_DIR::TOPLEFT];
    }
}

} // namespace

// Adds the cells that serve one goal to whatever the list already holds, which lets
// GetFlyTargetBoard merge several goals by calling this repeatedly. The food kinds share one
// branch that looks at food pieces of every type, so a single call covers all food goals.
void AbilityManager::GetMissionTargetBoards(MissionKind mskind, std::vector<Board*>& list)
{
    MatchManager* mm = Match();
    if (!mm) return;
    if (IsFoodKind(mskind))
    {
        // The cells the food pieces would fall into, not the food pieces themselves.
        for (Board* cell : mm->m_ListBoard)
        {
            if (!cell || !cell->GetItem() || !IsFoodPiece(cell->GetItem()->m_ItemType)) continue;
            // The test is on the food piece's own cell, not on the cell that is fed.
            if (!IsMissionTargetBoard(cell)) continue;
            for (Board* fed : cell->DropReference())
            {
                if (!fed || !fed->IsNowBoardBrust() || fed->IsMatchBrust) continue;
                // A fed cake cell is replaced by all remaining quarters of its cake. Two food
                // pieces above the same cake add those quarters twice, which doubles their weight
                // in the random pick.
                if (fed->IsCakeBoard)
                    GetRemainCakeBoard(CakeTopLeft(*fed), list);
                else
                    list.push_back(fed);
            }
        }
        return;
    }
    // Goal kinds and piece colours are compared as plain numbers, so the colour goals must keep
    // the same values as their ColorType counterparts. Reordering either enum would send
    // butterflies to the wrong colour.
    const auto colour = static_cast<int>(mskind);
    for (Board* cell : mm->m_ListBoard)
    {
        // This filter applies to every goal below, so a cell with a Bottle_Cage layer is no target
        // even when its piece matches the goal.
        if (!cell || !IsMissionTargetBoard(cell)) continue;
        const Board& c = *cell;
        const Item* piece = c.GetItem();
        bool take = false;
        switch (mskind)
        {
        case MissionKind::Red:
        case MissionKind::Yellow:
        case MissionKind::Green:
        case MissionKind::Blue:
        case MissionKind::Purple:
        case MissionKind::Orange:
            // IsNowItemBrust has to come first: piece is read without a null test, relying on that
            // call being false for an empty cell.
            take = c.IsNowItemBrust() && piece->m_ItemType == ItemType::Normal &&
                   static_cast<int>(piece->m_Color) == colour && !c.IsMatchBrust;
            break;
        case MissionKind::Donut:
            take = c.IsNowItemBrust() && PieceIs(c, ItemType::Donut);
            break;
        case MissionKind::Spiral:
            take = c.IsNowItemBrust() && PieceIs(c, ItemType::Spiral);
            break;
        case MissionKind::Bread:
            take = Free(c) && c.GetPanel(PanelType::Bread_Block);
            break;
        case MissionKind::LollyCage:
            take = Free(c) && c.GetPanel(PanelType::Lolly_Cage);
            break;
        case MissionKind::IceCage:
            take = Free(c) && c.GetPanel(PanelType::Ice_Cage);
            break;
        case MissionKind::Cracker:
            take = Free(c) && c.GetPanel(PanelType::Cracker);
            break;
        case MissionKind::Bottle:
            // The bottle goal is served by Key pieces; stage 3 of GetFlyTargetBoard uses this same
            // case when no bottle goal is listed.
            take = c.IsNowItemBrust() && PieceIs(c, ItemType::Key) && !c.IsMatchBrust;
            break;
        case MissionKind::S_Tree:
            take = Free(c) && c.GetPanel(PanelType::S_Tree);
            break;
        case MissionKind::TimeBomb:
            take = c.IsNowItemBrust() && PieceIs(c, ItemType::TimeBomb) && !c.IsMatchBrust;
            break;
        case MissionKind::Wafer:
            take = Free(c) && c.GetPanel(PanelType::Wafer_floor) && c.IsNowPanelBrustDestroy();
            break;
        case MissionKind::Bear:
            take = c.IsNowItemBrust() && PieceIs(c, ItemType::JellyBear) && !c.IsMatchBrust;
            break;
        case MissionKind::IceCream:
            take = Free(c) && c.GetPanel(PanelType::IceCream_Block);
            break;
        case MissionKind::Jam:
        {
            take = Free(c) && !c.IsPanelNeverMission() && !c.IsJamBoard;
            // The predicate accepts any layer, so this takes the first one FindPanel meets. It
            // must be burstable with Defence of at least 1; a cell where no layer is found keeps
            // take as it was and stays a target.
            if (take)
                if (const Panel* bottom = c.FindPanel([](const Panel&) { return true; }))
                    take = bottom->PanelBrust && bottom->Defence >= 1;
            break;
        }
        case MissionKind::Stele:
            // Both Stele and Stele_Hide must be present, and a Ring on the cell rules it out.
            take = Free(c) && c.IsNowPanelBrustDestroy() && !c.IsMatchBrust && c.GetPanel(PanelType::Stele) &&
                   c.GetPanel(PanelType::Stele_Hide) && !c.GetPanel(PanelType::Ring);
            break;
        default:
            break; // the special-piece goals are never flown to
        }
        if (take) list.push_back(cell);
    }
}

// Searches in ranked stages and returns a random cell from the first stage that finds any; a later
// stage runs just when the list is still empty. Null means nothing on the board qualifies, and the
// launch then ends without a copy.
Board* AbilityManager::GetFlyTargetBoard(bool isJam)
{
    MatchManager* mm = Match();
    if (!mm) return nullptr;
    // The list is a member reused between calls, so its contents hold for the current search and
    // must be cleared before each one.
    std::vector<Board*>& list = m_flyCandidates;
    list.clear();
    list.reserve(static_cast<std::size_t>(MatchDefine::MaxX * MatchDefine::MaxY)); // room for every cell, once
    const MissionManager* missions = PlayContext::For(GetScene()).Missions();
    static const std::vector<MissionInfo> kNoGoals;
    // Without a mission manager there are no open goals. The search then reaches stage 3, where
    // none_of over an empty list is true, so keys are tried next.
    const std::vector<MissionInfo>& goals = missions ? missions->List_MsInfo_PC : kNoGoals;
    auto open = [&](MissionKind kind)
    {
        return std::any_of(goals.begin(), goals.end(),
                           [&](const MissionInfo& g) { return g.kind == kind && g.count > 0; });
    };
    // The list must not be empty, which each caller tests first. The upper bound is taken as
    // excluded: with 3 entries the index is 0, 1 or 2.
    auto pick = [&]() -> Board*
    { return list[static_cast<std::size_t>(RandomRange(0, static_cast<int>(list.size())))]; };

    // 1. The one goal that comes first of all, when it is still open.
    if (open(MissionKind::Stele))
        GetMissionTargetBoards(MissionKind::Stele, list);
    else if (open(MissionKind::Wafer))
        GetMissionTargetBoards(MissionKind::Wafer, list);
    else if (isJam)
        GetMissionTargetBoards(MissionKind::Jam, list); // a launch from jam spreads jam, goal or not
    else if (std::any_of(goals.begin(), goals.end(),
                         [](const MissionInfo& g) { return IsFoodKind(g.kind) && g.count > 0; }))
        GetMissionTargetBoards(MissionKind::StrawberryCake, list);
    // One branch of the chain above is tried at most. If that goal is open but has no cell to
    // offer, the search goes on with stage 2, not with the next branch.
    if (!list.empty()) return pick();

    // 2. The other open goals, in their order.
    for (const MissionInfo& g : goals)
    {
        if (g.count <= 0 || g.kind == MissionKind::Stele || g.kind == MissionKind::Wafer ||
            g.kind == MissionKind::Jam || IsFoodKind(g.kind))
            continue;
        // The cells of all these goals go into one list, so the draw is even over entries, not
        // over goals: nine cells for one goal and one for another give the first a 90% chance.
        GetMissionTargetBoards(g.kind, list);
    }
    if (!list.empty()) return pick();

    // 3. Keys, when no goal collects bottles.
    if (std::none_of(goals.begin(), goals.end(), [](const MissionInfo& g) { return g.kind == MissionKind::Bottle; }))
        GetMissionTargetBoards(MissionKind::Bottle, list);
    if (!list.empty()) return pick();

    // 4. Any layer that breaks now; a cake only through its top-left quarter, with all its remaining cells.
    for (Board* cell : mm->m_ListBoard)
    {
        if (!cell || cell->IsItemBrusting || !cell->IsNowPanelBrustDestroy()) continue;
        if (CakeOf(*cell))
        {
            // Acting on the top-left cell alone lists a whole cake once; four quarters each adding
            // all four would give sixteen entries instead of four.
            if (CakeTopLeft(*cell) == cell) GetRemainCakeBoard(cell, list);
            continue;
        }
        list.push_back(cell);
    }
    if (!list.empty()) return pick();

    // 5. Any piece that bursts now.
    for (Board* cell : mm->m_ListBoard)
        if (cell && cell->IsNowItemBrust() && cell->GetObject().ActiveInHierarchy() && !cell->IsMatchBrust)
            list.push_back(cell);
    if (!list.empty()) return pick();
    return nullptr;
}

// ---- Flight ----------------------------------------------------------------------------------------------------

void AbilityManager::Ability_Butterfly(Board* bd, ColorType color, ItemType combine, ColorType combinecolor)
{
    // The routine reads bd at once without a test, so a null cell has to be stopped here.
    if (!bd) return;
    StartRoutine(Co_Ability_Butterfly(bd, color, combine, combinecolor));
}

namespace
{

// The flight as one tween node: the straight path, the sway segments, the swell and the facing, all from the
// elapsed time, so the moves add up exactly and the copy ends on the target.
class FlightTween final : public eng::TweenNode
{
public:
    // m_last starts at the starting point, so the first turn is measured from there and not from
    // the world origin.
    FlightTween(eng::Scene& scene, eng::ObjectHandle copy, eng::Vec3 from, eng::Vec3 to, eng::Vec3 sway, float time,
                float imageAngle)
        : m_scene(scene), m_copy(copy), m_from(from), m_to(to), m_sway(sway), m_time(time), m_imageAngle(imageAngle),
          m_last(from)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_time; }
    // The tween's own eased value is ignored. Each part applies its own ease to passTime, and
    // position and scale are computed afresh on every call, so uneven frames add no drift.
    void Apply(float eased, float passTime) override
    {
        (void)eased;
        // The copy is looked up by handle each time, because it may leave the scene during the
        // flight; the tween then does nothing more.
        eng::Object* o = m_scene.Get(m_copy);
        if (!o) return;
        const float t = std::clamp(passTime, 0.0f, m_time);
        const float T = m_time;
        float side = 0.0f; // multiples of the sway vector
        if (T <= kShortestFlight)
        {
            // One arc: side climbs from 0 to T at half time and returns to 0. With T at 0.8 it
            // peaks at 0.8 after 0.4 s.
            side = T * Segment(t, 0.0f, T / 2.0f, eng::Ease::OutSine) - T * Segment(t, T / 2.0f, T, eng::Ease::InSine);
        }
        else
        {
            // An S-curve: with T at 1.6, side is 0.8 after 0.4 s, -0.8 after 1.2 s and 0.8 - 1.6 +
            // 0.8 = 0 at the end. The three factors must keep adding up to zero, or the copy would
            // miss its target.
            side = T / 2.0f * Segment(t, 0.0f, T / 4.0f, eng::Ease::OutSine) -
                   T * Segment(t, T / 4.0f, 3.0f * T / 4.0f, eng::Ease::InOutSine) +
                   T / 2.0f * Segment(t, 3.0f * T / 4.0f, T, eng::Ease::InSine);
        }
        const eng::Vec3 pos = m_from + (m_to - m_from) * (t / T) + m_sway * side;
        o->SetWorldPosition(pos);
        // Both halves meet at 1.75, so the size does not jump at mid-flight, and it is back at 1
        // on landing.
        const float swell = t <= T / 2.0f ? 1.0f + 0.75f * Segment(t, 0.0f, T / 2.0f, eng::Ease::OutCubic)
                                          : 1.75f - 0.75f * Segment(t, T / 2.0f, T, eng::Ease::InCubic);
        o->SetLocalScale({swell, swell, swell});
        const eng::Vec3 d = pos - m_last;
        // Steps too short to give a steady direction are not used for turning. m_last is moved on
        // together with a turn, so several tiny steps add up until they count.
        if (std::sqrt(d.x * d.x + d.y * d.y) > 0.001f)
        {
            // The image angle corrects for how the picture is drawn. With -90, a move to the right
            // gives -90 degrees and a move straight up gives 0.
            o->SetLocalEuler({0.0f, 0.0f, std::atan2(d.y, d.x) * kRadToDeg + m_imageAngle});
            m_last = pos;
        }
    }

private:
    // Held by reference, so the scene must outlive the tween.
    eng::Scene& m_scene;
    eng::ObjectHandle m_copy;
    eng::Vec3 m_from;
    eng::Vec3 m_to;
    eng::Vec3 m_sway;
    float m_time;
    float m_imageAngle;
    eng::Vec3 m_last;
};

} // namespace

eng::Routine AbilityManager::Co_Ability_Butterfly(Board* bd, ColorType color, ItemType combine, ColorType combinecolor)
{
    Board* target = GetFlyTargetBoard(bd->IsJamBoard);
    if (!target) co_return;
    // A missing copy is tolerated from here on: the flight is then not drawn, but the wait and the
    // strike still take place.
    Item* copy = bd->CreateItem(ItemType::Butterfly, color);
    auto* flyer = copy ? copy->GetObject().Get<ButterFlyItem>() : nullptr;
    if (flyer) flyer->Animation_Fly();
    const float imageAngle = flyer ? flyer->ImageAngle : -90.0f;
    // These marks reserve the cell, and ButterflyArrive is where they are taken off again. An
    // early exit added between here and the arrival would leave the cell locked.
    target->IsItemBrusting = true;
    target->IsPanelBrusting = true;
    target->IsDropAnim = true;
    // Read before the wait, so the landing follows the launch cell's state at take-off even if
    // that changes during the flight.
    const bool isJam = bd->IsJamBoard;

    const eng::Vec3 start = bd->GetBoardPos() + eng::Vec3{0.0f, 0.0f, -1.0f};
    const eng::Vec3 dest = target->GetBoardPos() + eng::Vec3{0.0f, 0.0f, -1.0f};
    const eng::Vec3 delta = dest - start;
    const float length = delta.Length();
    // A flight onto its own cell has no direction: no facing change and no sway.
    const eng::Vec3 u = length > 0.00001f ? delta * (1.0f / length) : eng::Vec3{};
    // The direction turned a quarter left in the plane: (1, 0) becomes (0, 1). The sway is
    // measured along it.
    const eng::Vec3 v{-u.y, u.x, 0.0f};
    // Three units take a second, within the limits: a length of 3 gives 1.0 s, 1.5 is raised from
    // 0.5 to 0.8 s, and 9 is cut from 3 to 1.6 s.
    const float time = std::clamp(length / 3.0f, kShortestFlight, kLongestFlight);
    // The sway changes the path's look, never its time.
    const float sign = PlayContext::For(GetScene()).EffectRandom().Range(0, 2) == 1 ? -1.0f : 1.0f;
    // Longer flights swing wider: the vector's length is 0.2 at 0.8 s and 1.0 at 1.6 s.
    // FlightTween multiplies it by side, giving peaks of 0.16 and 0.8 units.
    const eng::Vec3 sway = v * ((time - 0.6f) * sign);
    Sound("butterfly_ready", time); // the sound lasts the flight

    // The copy may be gone when the wait ends, so the arrival gets a Ref that it can test instead
    // of a raw pointer.
    const Ref<Item> copyRef = copy;
    if (copy)
    {
        eng::Object& o = copy->GetObject();
        o.SetWorldPosition(start);
        if (length > 0.00001f) o.SetLocalEuler({0.0f, 0.0f, std::atan2(u.y, u.x) * kRadToDeg + imageAngle});
        if (flyer) flyer->SetLineSprite(combine);
        if (combine == ItemType::Bomb) Effects().SignEffect(*copy, time, 1.0f);
        eng::TweenRunner& tweens = GetScene().Tweens();
        tweens.Play(
            eng::Tween(std::make_unique<FlightTween>(GetScene(), o.GetHandle(), start, dest, sway, time, imageAngle))
                .SetTarget(o.Key()));
        if (eng::Object* shadow = SpecialPieces::FindNamed(o, "shadow"))
        {
            // The shadow shrinks over the first 0.5 s and grows again near the landing. The second
            // tween starts at 0.64 s at the earliest, so the two do not overlap.
            tweens.Play(eng::ScaleTo(*shadow, 0.3f, 0.5f));
            tweens.Play(eng::ScaleTo(*shadow, 0.5f, 0.3f).SetDelay(0.8f * time));
        }
    }
    // The arrival keeps the flight's time on the ability, whatever happens to the copy's tweens.
    co_await eng::WaitSeconds{time};
    ButterflyArrive(copyRef, target, isJam, combine, combinecolor);
}

void AbilityManager::ButterflyArrive(Ref<Item> copy, Board* target, bool isJam, ItemType combine,
                                     ColorType combinecolor)
{
    // The marks must come off before Hit: on a cell marked as bursting, a hit reaches its layers
    // but not its piece.
    target->IsItemBrusting = false;
    target->IsPanelBrusting = false;
    target->IsDropAnim = false;
    if (isJam) Jam(target, 0.0f);
    Hit(target, false, 0.0f, true, true);
    // A plain flight passes None or Butterfly and takes the default, so the hit above is its whole
    // effect.
    switch (combine)
    {
    case ItemType::Line_X:
        Ability_LineX(target, combinecolor);
        break;
    case ItemType::Line_Y:
        Ability_LineY(target, combinecolor);
        break;
    case ItemType::Line_C:
        Ability_Cross(target, combinecolor);
        break;
    case ItemType::Bomb:
        // The blast takes the butterfly's colour; the copy goes back when the bomb has blasted.
        Ability_Bomb(target, copy.Get(), 1, false,
                     [copy]
                     {
                         if (Item* c = copy.Get()) c->ReStore(1.0f);
                     });
        // Leaves before the shared ReStore below, because the blast still needs the copy and the
        // callback returns it.
        return;
    default:
        break;
    }
    if (Item* c = copy.Get()) c->ReStore(1.0f);
}

// ---- Combinations ----------------------------------------------------------------------------------------------

void AbilityManager::Ability_LineXButterfly(AbilityCallback complete)
{
    // The type tells the shared routine which swapped piece carries the special; the other one is
    // taken to be the butterfly.
    StartRoutine(Co_Ability_SpecialButterfly(ItemType::Line_X, std::move(complete)));
}

void AbilityManager::Ability_LineYButterfly(AbilityCallback complete)
{
    StartRoutine(Co_Ability_SpecialButterfly(ItemType::Line_Y, std::move(complete)));
}

void AbilityManager::Ability_CrossButterfly(AbilityCallback complete)
{
    StartRoutine(Co_Ability_SpecialButterfly(ItemType::Line_C, std::move(complete)));
}

void AbilityManager::Ability_BombButterfly(AbilityCallback complete)
{
    StartRoutine(Co_Ability_SpecialButterfly(ItemType::Bomb, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_SpecialButterfly(ItemType special, AbilityCallback complete)
{
    Item* swapA = SwapItem(true);
    Item* swapB = SwapItem(false);
    if (!swapA || !swapB || !swapA->m_Board || !swapB->m_Board)
    {
        eng::LogWarn(kTag, "butterfly combination without its two swapped pieces");
        // The callback is served on this path too, so a caller waiting for it is not left hanging.
        Finish(complete);
        co_return;
    }
    const bool aCarried = swapA->m_ItemType == special;
    // l is the cell of the carried special and f the butterfly's. When the first piece is the
    // butterfly, aCarried is false and l is the second piece's cell. The flight itself starts from
    // b, the second piece's cell, in either case.
    Board* l = aCarried ? swapA->m_Board : swapB->m_Board;
    Board* f = aCarried ? swapB->m_Board : swapA->m_Board;
    Board* b = swapB->m_Board;
    // Both colours are noted before the waits as a fallback. They are read again from the cells
    // afterwards, and these values stand if a cell has become empty.
    ColorType color = (aCarried ? swapB : swapA)->m_Color;
    ColorType carried = (aCarried ? swapA : swapB)->m_Color;
    StartCombineEffect(swapA, swapB, 2.0f, 0.8f, 0);
    const Ref<Item> refA = swapA;
    const Ref<Item> refB = swapB;
    co_await eng::WaitSeconds{0.4f};
    EndCombineEffect(refA.Get(), refB.Get(), 1.0f);
    co_await eng::WaitSeconds{0.3f};

    if (const Item* pf = f->GetItem()) color = pf->m_Color;
    if (const Item* pl = l->GetItem()) carried = pl->m_Color;
    if (special != ItemType::Bomb) Release(l); // the bomb's cell is the starting piece's own
    Release(f);
    // Completion is reported before the flight is launched, so it must not be taken as the
    // landing.
    Finish(complete);
    Ability_Butterfly(b, color, special, carried);
    co_await eng::NextFrame{};
}

void AbilityManager::Ability_ButterflyButterfly(ColorType color, AbilityCallback complete)
{
    (void)color;
    StartRoutine(Co_Ability_ButterflyButterfly(std::move(complete)));
}

// Takes both colours from the swapped pieces themselves, then merges them, frees their cells and
// sends off three plain butterflies from the second piece's cell.
eng::Routine AbilityManager::Co_Ability_ButterflyButterfly(AbilityCallback complete)
{
    Item* swapA = SwapItem(true);
    Item* swapB = SwapItem(false);
    if (!swapA || !swapB || !swapA->m_Board || !swapB->m_Board)
    {
        eng::LogWarn(kTag, "butterfly+butterfly without its two swapped pieces");
        Finish(complete);
        co_return;
    }
    Board* a = swapA->m_Board;
    Board* b = swapB->m_Board;
    // Copied before the waits and the releases, after which the pieces may no longer be there to
    // ask.
    const ColorType colorA = swapA->m_Color;
    const ColorType colorB = swapB->m_Color;
    StartCombineEffect(swapA, swapB, 2.0f, 0.8f, 0);
    const Ref<Item> refA = swapA;
    const Ref<Item> refB = swapB;
    co_await eng::WaitSeconds{0.4f};
    EndCombineEffect(refA.Get(), refB.Get(), 1.0f);
    co_await eng::WaitSeconds{0.3f};

    Release(a);
    Release(b);
    Finish(complete);
    // Two of the dragged piece's colour, one of the other's; each picks its target after the last marked its own.
    for (ColorType c : {colorA, colorA, colorB})
        Ability_Butterfly(b, c, ItemType::Butterfly, ColorType::None);
    co_await eng::NextFrame{};
}

} // namespace m3
