/*
 * Keeps a stage's goals, food supply and move count, and decides whether the stage is won or lost.
 * MissionSetting comes first: it stores the stage and builds parallel goal lists, one holding the
 * true counts and one the shown counts. MissionApply lowers the true count at once and the shown
 * count when the piece's flight ends. Food has a third list, of pieces still to be spawned, which
 * CreatFoodItem draws on under the limits that MissionInterval renews. Remaining moves live in the
 * stage itself, so spending a move and a continue both change the same number.
 */
#include "board/MissionManager.h"

#include <algorithm>
#include <optional>

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ClearBooking.h"
#include "effects/EffectManager.h"
#include "effects/SignEffect.h"
#include "obstacles/Panel.h"
#include "obstacles/PanelManager.h"
#include "pieces/Item.h"
#include "pieces/ItemKind.h"
#include "pieces/TimeBombItem.h"
#include "stage/Stage.h"

namespace m3
{

// Null when there is no current play context, so callers must test the result.
MissionManager* MissionManager::Instance()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->Missions() : nullptr;
}

// The first manager created in a scene registers itself; a later one leaves that registration
// alone.
void MissionManager::OnCreated()
{
    PlayContext& ctx = PlayContext::For(GetScene());
    if (!ctx.missionManager.Get(GetScene())) ctx.missionManager.Set(this);
}

PlayContext& MissionManager::Ctx() const { return PlayContext::For(GetScene()); }

// ---- Set-up --------------------------------------------------------------------------------------------------

int MissionManager::CheckPanelCnt(PanelType type) const
{
    // Adds up layers rather than panels: two panels with defence 3 and 1 give 4. Entries with a
    // defence of zero or less are skipped so that they cannot lower the sum.
    int sum = 0;
    if (m_stage)
        for (const Pannels& cell : m_stage->panels)
            for (const PanelData& d : cell.listinfo)
                if (d.paneltype == type && d.defence > 0) sum += d.defence;
    return sum;
}

// Counts the entries themselves, whatever their defence, so a panel listed with defence 0 still
// adds one.
int MissionManager::CheckPanelCnt_NotDef(PanelType type) const
{
    int n = 0;
    if (m_stage)
        for (const Pannels& cell : m_stage->panels)
            for (const PanelData& d : cell.listinfo)
                n += d.paneltype == type;
    return n;
}

int MissionManager::CheckItemCnt(ItemType type) const
{
    return m_stage ? static_cast<int>(std::count(m_stage->items.begin(), m_stage->items.end(), type)) : 0;
}

int MissionManager::CheckIceCreamCnt() const { return CheckPanelCnt(PanelType::IceCream_Block); }

// Counts the cells that jam still has to cover. One blocking panel rules out the whole cell, as
// does a cell with no panels at all.
int MissionManager::CheckNotJamBoard() const
{
    if (!m_stage) return 0;
    PanelManager* pm = Ctx().Panels();
    int n = 0;
    for (const Pannels& cell : m_stage->panels)
    {
        if (cell.listinfo.empty()) continue;
        bool counts = true;
        for (const PanelData& d : cell.listinfo)
        {
            if (d.paneltype == PanelType::Default_Empty || d.paneltype == PanelType::Jam)
            {
                counts = false;
                break;
            }
            // A panel type without info, or a missing panel manager, does not rule the cell out.
            const Panel* info = pm ? pm->GetPanelInfo(d.paneltype) : nullptr;
            // A panel that cannot be destroyed is tolerated only if it holds an item and also has
            // TogetherMission set.
            if (info && !(info->PanelDestroy || (info->ItemExist && info->TogetherMission)))
            {
                counts = false;
                break;
            }
        }
        n += counts;
    }
    return n;
}

// Prepares everything for a new stage, and writes into the stage passed in: its goal counts are
// replaced and a Stele goal may be added. The stage must outlive its use here, since only its
// address is kept.
void MissionManager::MissionSetting(Stage& stage)
{
    m_FailType = FailType::None;
    IsTimeBombOver = false;
    TimeBombOver.Reset();
    // Has to precede the move display and the Check counts below, which all read m_stage and give
    // nothing without it.
    m_stage = &stage;
    MoveLimitInit();
    if (MatchUI) MatchUI->ScoreUIInit();

    const bool hasStele = std::any_of(stage.missionInfo.begin(), stage.missionInfo.end(),
                                      [](const MissionInfo& m) { return m.type == MissionType::Stele; });
    if (!hasStele)
    {
        int origins = 0;
        // Only a Stele panel whose value equals its own cell index is counted, so a Stele whose
        // panels name one shared cell counts once.
        for (int i = 0; i < kCellCount; ++i)
            for (const PanelData& d : stage.panels[static_cast<std::size_t>(i)].listinfo)
                origins += d.paneltype == PanelType::Stele && d.value == i;
        // Put at the front so that the MaxMissionCount cut further down cannot drop it.
        if (origins > 0)
            stage.missionInfo.insert(stage.missionInfo.begin(), {MissionType::Stele, MissionKind::Stele, origins});
    }

    // Overwrites the counts of goals already listed with what the layout really holds; it never
    // adds a goal. Without a kind, every goal of the type gets the count.
    auto setCount = [&](bool flag, MissionType type, std::optional<MissionKind> kind, int count)
    {
        if (!flag) return;
        for (MissionInfo& m : stage.missionInfo)
            if (m.type == type && (!kind || m.kind == *kind)) m.count = count;
    };
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::Bread, CheckPanelCnt(PanelType::Bread_Block));
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::LollyCage, CheckPanelCnt(PanelType::Lolly_Cage));
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::IceCage, CheckPanelCnt(PanelType::Ice_Cage));
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::Cracker,
             CheckPanelCnt_NotDef(PanelType::Cracker));
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::Bottle, CheckPanelCnt(PanelType::Bottle_Cage));
    setCount(stage.isOrderNMission, MissionType::OrderN, MissionKind::S_Tree, CheckPanelCnt(PanelType::S_Tree));
    setCount(stage.isOrderSMission, MissionType::OrderS, MissionKind::TimeBomb, CheckItemCnt(ItemType::TimeBomb));
    setCount(stage.isWaferMission, MissionType::Wafer, std::nullopt, CheckPanelCnt(PanelType::Wafer_floor));
    setCount(stage.isIceCreamMission, MissionType::IceCream, std::nullopt, CheckIceCreamCnt());
    if (stage.isJamMission)
    {
        Jam_RemainCnt = CheckNotJamBoard();
        setCount(true, MissionType::Jam, std::nullopt, Jam_RemainCnt);
    }

    // Filled before the layout's food is looked at, because CreatFoodItemApply below lowers these
    // counts. With a goal of 5 and 2 such pieces laid out, 3 remain to be spawned.
    List_MsInfo_Food.clear();
    if (stage.isFoodMission)
        for (const MissionInfo& m : stage.missionInfo)
            if (m.type == MissionType::Food) List_MsInfo_Food.push_back(m);
    food_Spawn = false;
    food_Interval = 0;
    food_SpawnCnt = 0;
    for (ItemType t : stage.items)
        if (IsFoodType(t)) CreatFoodItemApply(t);

    List_MsInfo_PC.clear();
    List_MsInfo_UI.clear();
    // Both lists take the same goals in the same order, so one index serves both; goals beyond
    // MaxMissionCount are dropped and do not affect the win.
    for (const MissionInfo& m : stage.missionInfo)
    {
        if (static_cast<int>(List_MsInfo_PC.size()) >= MaxMissionCount) break;
        List_MsInfo_PC.push_back(m);
        List_MsInfo_UI.push_back(m);
    }
    if (MatchUI) MatchUI->MissionInit(List_MsInfo_UI);
    SequenceInit();
}

// ---- Counting ------------------------------------------------------------------------------------------------

bool MissionManager::FamilyCounts(MissionType type) const
{
    if (!m_stage) return false;
    switch (type)
    {
    case MissionType::OrderN:
        return m_stage->isOrderNMission;
    case MissionType::OrderS:
        return m_stage->isOrderSMission;
    case MissionType::Wafer:
        return m_stage->isWaferMission;
    case MissionType::Food:
        return m_stage->isFoodMission;
    case MissionType::Bear:
        return m_stage->isBearMission;
    case MissionType::IceCream:
        return m_stage->isIceCreamMission;
    case MissionType::Jam:
        return m_stage->isJamMission;
    case MissionType::Stele:
        return true;
    }
    return true;
}

// Credits one collected piece to the first unfinished goal of its kind. The type only selects the
// flag to test and the scaling; it is not compared with the goal's type.
void MissionManager::MissionApply(eng::Object& target, MissionType type, MissionKind kind)
{
    if (!FamilyCounts(type)) return;
    const bool scale = type == MissionType::Food;
    for (std::size_t i = 0; i < List_MsInfo_PC.size(); ++i)
    {
        MissionInfo& goal = List_MsInfo_PC[i];
        // A finished goal is passed over, so a second goal of the same kind can still take the
        // piece and no count drops below zero here.
        if (goal.kind != kind || goal.count <= 0) continue;
        --goal.count;
        const int slot = static_cast<int>(i);
        // Jam has no flight to the goal slot, so the shown count follows immediately.
        if (kind == MissionKind::Jam)
        {
            --List_MsInfo_UI[i].count;
            if (MatchUI) MatchUI->MissionUpdate(slot, List_MsInfo_UI[i]);
            return;
        }
        // Runs when the flight ends. The list may have been rebuilt with fewer goals by then,
        // hence the index test.
        auto arrived = [this, i, slot]
        {
            if (i >= List_MsInfo_UI.size()) return;
            --List_MsInfo_UI[i].count;
            if (MatchUI) MatchUI->MissionUpdate(slot, List_MsInfo_UI[i]);
        };
        if (MatchUI)
            MatchUI->GetMissionItemAnim(target, slot, kind, oder_speed[i], scale, arrived);
        else
            arrived();
        // Each slot steps through 0 to 5 and wraps, so successive flights to one goal are given
        // different values.
        if (++oder_speed[i] > 5) oder_speed[i] = 0;
        return;
    }
}

// Works like MissionApply but tests no stage flag, always scales the flying piece and passes on
// which Stele it is.
void MissionManager::MissionApply_Stele(eng::Object& target, MissionType type, MissionKind kind, int steletype)
{
    (void)type;
    for (std::size_t i = 0; i < List_MsInfo_PC.size(); ++i)
    {
        MissionInfo& goal = List_MsInfo_PC[i];
        if (goal.kind != kind || goal.count <= 0) continue;
        --goal.count;
        const int slot = static_cast<int>(i);
        auto arrived = [this, i, slot]
        {
            if (i >= List_MsInfo_UI.size()) return;
            --List_MsInfo_UI[i].count;
            if (MatchUI) MatchUI->MissionUpdate(slot, List_MsInfo_UI[i]);
        };
        if (MatchUI)
            MatchUI->GetMissionItemAnim_Stele(target, slot, kind, oder_speed[i], true, steletype, arrived);
        else
            arrived();
        if (++oder_speed[i] > 5) oder_speed[i] = 0;
        return;
    }
}

// Raises a goal, both true and shown. Unlike MissionApply it also accepts a goal already at zero,
// which makes the stage unfinished again.
void MissionManager::MissionPlusCount(MissionType type, MissionKind kind, int cnt)
{
    if (!FamilyCounts(type)) return;
    for (std::size_t i = 0; i < List_MsInfo_PC.size(); ++i)
        if (List_MsInfo_PC[i].kind == kind)
        {
            List_MsInfo_PC[i].count += cnt;
            List_MsInfo_UI[i].count += cnt;
            if (MatchUI) MatchUI->MissionUpdate(static_cast<int>(i), List_MsInfo_UI[i]);
            return;
        }
}

// Zero means either a finished goal or no goal of that kind.
int MissionManager::GetMissionLeftCnt(MissionType type, MissionKind kind) const
{
    (void)type;
    for (const MissionInfo& m : List_MsInfo_PC)
        if (m.kind == kind) return m.count;
    return 0;
}

// Reads the true counts, so it can hold while pieces are still flying to their slots. With no
// goals at all it holds at once.
bool MissionManager::CheckMissionClear() const
{
    return std::all_of(List_MsInfo_PC.begin(), List_MsInfo_PC.end(), [](const MissionInfo& m) { return m.count <= 0; });
}

// Looks at the spent bomb first, then at the moves, and records the reason. Goals are not
// considered: a cleared stage with no moves left also returns true, so test CheckMissionClear
// separately.
bool MissionManager::CheckMissionFail()
{
    if (IsTimeBombOver)
    {
        m_FailType = FailType::TimeBombOver;
        return true;
    }
    if (m_stage && m_stage->limit_Move > 0) return false;
    m_FailType = FailType::Limit_Move;
    return true;
}

int MissionManager::Stars(int score) const
{
    if (!m_stage) return 1;
    return ClearBooking::StarsFor(score, m_stage->scoreStar2, m_stage->scoreStar3);
}

// Only a bomb failure that still has its bomb is animated; otherwise the callback runs before this
// returns.
void MissionManager::MissionFailAnimation(std::function<void()> complete)
{
    if (!(IsTimeBombOver && TimeBombOver))
    {
        if (complete) complete();
        return;
    }
    StartRoutine(FailAnimation(std::move(complete)));
}

// The callback comes about 1.3 seconds after the start. It is taken by value so that it survives
// the waits.
eng::Routine MissionManager::FailAnimation(std::function<void()> complete)
{
    // The spent bomb flashes, then goes up in smoke with a burst that shakes the board.
    const Ref<Item> bomb = TimeBombOver;
    if (Item* b = bomb.Get(); b && b->m_SpriteRender)
        if (EffectManager* fx = EffectManager::Instance()) fx->SignEffect(*b->m_SpriteRender, 0.5f, 1.0f);
    co_await eng::WaitSeconds{0.3f};
    // Looked up again because the bomb may have gone during the wait; the shake and the sound
    // happen regardless.
    if (Item* b = bomb.Get())
        if (EffectManager* fx = EffectManager::Instance())
        {
            const eng::Vec3 at = b->GetObject().WorldPosition();
            fx->SmokeEffect(at);
            fx->BigBrustEffect(at);
        }
    if (AbilityManager* abilities = AbilityManager::Instance()) abilities->Shake(0.3f);
    if (Matchmgr) Matchmgr->PlayEffectSound("timebomb_explode");
    co_await eng::WaitSeconds{1.0f};
    if (complete) complete();
}

// ---- Food ----------------------------------------------------------------------------------------------------

namespace
{
// FoodKind and FoodType undo each other: apart from the strawberry cake pair, the enum values lie
// 69 apart, so kind 10 would pair with type 79. Reordering either enum breaks both.
MissionKind FoodKind(ItemType t)
{
    return t == ItemType::Misson_Food1 ? MissionKind::StrawberryCake
                                       : static_cast<MissionKind>(static_cast<int>(t) - 69);
}
ItemType FoodType(MissionKind k)
{
    return k == MissionKind::StrawberryCake ? ItemType::Misson_Food1 : static_cast<ItemType>(static_cast<int>(k) + 69);
}
} // namespace

// Books one food piece, whether laid out or spawned, against the pieces still to come. A layout
// with more food than its goal takes the count below zero, which CreatFoodItem treats as nothing
// left.
void MissionManager::CreatFoodItemApply(ItemType type)
{
    food_Spawn = true;
    ++food_SpawnCnt;
    const MissionKind kind = FoodKind(type);
    for (MissionInfo& m : List_MsInfo_Food)
        if (m.kind == kind)
        {
            --m.count;
            return;
        }
}

// Advances the food clock by one step. After a spawn the clock and the batch count restart, and
// the same call may already count one: with an interval of 2, the second call after a spawn allows
// the next.
void MissionManager::MissionInterval()
{
    if (!m_stage || !m_stage->isFoodMission) return;
    if (food_Spawn)
    {
        food_Spawn = false;
        food_Interval = 0;
        food_SpawnCnt = 0;
    }
    // The clock stands still while the board holds its maximum of food.
    if (Ctx().LiveCount(LiveKind::Food) < m_stage->food_MaxExist) ++food_Interval;
}

// Tries to spawn one food piece in the cell; false means nothing was booked. A spawn does not
// reset the clock itself, so several can follow until food_SpawnCnt is reached or MissionInterval
// runs.
bool MissionManager::CreatFoodItem(Board* bd, bool istop)
{
    if (!bd || !m_stage || List_MsInfo_Food.empty()) return false;
    if (istop)
    {
        // At the top, the column must be a food line; with gravity in use the row must be one too.
        if (!m_stage->foodSpawnLine[static_cast<std::size_t>(bd->X)]) return false;
        if (m_stage->isUseGravity && !m_stage->foodSpawnLineY[static_cast<std::size_t>(bd->Y)]) return false;
    }
    if (Ctx().LiveCount(LiveKind::Food) >= m_stage->food_MaxExist) return false;
    if (food_Interval < m_stage->food_Interval) return false;
    if (food_SpawnCnt >= m_stage->food_SpawnCnt) return false;
    // Holds positions in the food list, not kinds, so the random pick below is a position within
    // this list and is then looked up once more.
    fool_indexlist.clear();
    for (std::size_t i = 0; i < List_MsInfo_Food.size(); ++i)
        if (List_MsInfo_Food[i].count > 0) fool_indexlist.push_back(static_cast<int>(i));
    if (fool_indexlist.empty()) return false;
    const int pick =
        fool_indexlist[static_cast<std::size_t>(Ctx().Random().Range(0, static_cast<int>(fool_indexlist.size())))];
    const ItemType type = FoodType(List_MsInfo_Food[static_cast<std::size_t>(pick)].kind);
    // Booked only after the piece exists, so a failed spawn costs neither supply nor batch.
    if (!bd->GenItem(type, ColorType::None, true, false, false)) return false;
    CreatFoodItemApply(type);
    return true;
}

// ---- Moves ---------------------------------------------------------------------------------------------------

void MissionManager::MoveLimitInit()
{
    if (MatchUI && m_stage) MatchUI->MoveCountSetting(m_stage->limit_Move);
}

void MissionManager::MoveLimitApply()
{
    // The count stops at zero. The warning fires each time a spent move lands exactly on 5, so it
    // can repeat after moves are added.
    if (!m_stage || m_stage->limit_Move <= 0) return;
    --m_stage->limit_Move;
    if (MatchUI)
    {
        MatchUI->MoveCountSetting(m_stage->limit_Move);
        if (m_stage->limit_Move == 5) MatchUI->MoveWarning();
    }
}

// Changes the display only; the stage's own move count stays as it is.
void MissionManager::ApplyOfBonusTime(int remainmove)
{
    if (MatchUI) MatchUI->MoveCountSetting(remainmove);
}

} // namespace m3

namespace m3
{

// ---- Continues -----------------------------------------------------------------------------------------------

void MissionManager::MoveAddCnt(MoveAddType type, int add, std::function<void()> endAction)
{
    m_MoveAddtype = type;
    // Meant to run once: it moves the end action out, so a second run would have none to call.
    auto count = [this, add, end = std::move(endAction)]() mutable { StartRoutine(Co_MoveAdd(add, std::move(end))); };
    if (MatchUI)
        MatchUI->MovePlusAni(add, std::move(count));
    else
        count();
}

// Adds the moves one by one so the display counts up, then calls the end action after the last
// interval. With nothing to add it ends at once.
eng::Routine MissionManager::Co_MoveAdd(int add, std::function<void()> endAction)
{
    for (int i = 0; i < add && m_stage; ++i)
    {
        ++m_stage->limit_Move;
        if (MatchUI) MatchUI->MoveCountSetting(m_stage->limit_Move);
        co_await eng::WaitSeconds{kMoveAddInterval};
    }
    m_MoveAddtype = MoveAddType::None;
    if (endAction) endAction();
}

// Types 0 to 2 are out-of-moves continues, giving 5 moves and that many bonus items. Higher types
// are bomb continues, whose item count is the type less 3: type 4 gives 1.
void MissionManager::ContinueBonus(GameContinueType continueType)
{
    const int type = static_cast<int>(continueType);
    if (type < 0 || type >= kGameContinueTypeCount) return;
    if (type <= 2)
    {
        MoveAddCnt(MoveAddType::Continue, 5, [this, type] { ContinueBombsAndSpecials(5, true, type); });
        return;
    }
    const int left = m_stage ? m_stage->limit_Move : 0;
    // A bomb continue only tops the moves up to 5: with 3 left it adds 2, and with 5 or more it
    // adds none and goes straight on.
    if (left >= 5)
        ContinueBombsAndSpecials(5, false, type - 3);
    else
        MoveAddCnt(MoveAddType::Continue, 5 - left, [this, type] { ContinueBombsAndSpecials(5, false, type - 3); });
}

void MissionManager::ContinueBombsAndSpecials(int bombAdd, bool onlyLowBombs, int itemCount)
{
    // Cleared first, since CheckMissionFail would otherwise report the same bomb again.
    IsTimeBombOver = false;
    TimeBombOver.Reset();
    if (Matchmgr)
        for (Board* b : Matchmgr->m_ListBoard)
        {
            Item* i = b->GetItem();
            if (!i || i->m_ItemType != ItemType::TimeBomb) continue;
            auto* bomb = static_cast<TimeBombItem*>(i);
            // An out-of-moves continue only rescues the bombs about to go off; a bomb continue gives them all time.
            if (onlyLowBombs)
            {
                // Sets the time rather than adding to it: a bomb at 2 goes to 5, while one at 5 is
                // left alone. The other branch adds, so 2 becomes 7.
                if (bomb->TimeBombCnt() <= 4) bomb->TimeBombCnt(bombAdd);
            }
            else
                bomb->TimeBombCnt(bomb->TimeBombCnt() + bombAdd);
        }
    if (!Matchmgr) return;
    MatchManager* mm = Matchmgr;
    // Play resumes only from this callback, once the bonus items have been dealt with.
    mm->Continue_BonusItem(itemCount, [mm] { mm->SetMatchState(MatchState::Playing); });
}

} // namespace m3
