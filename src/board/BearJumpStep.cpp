/*
 * Moves the jelly bears one cell along their climb when the step is selected, and turns them into
 * plain pieces at the end of the climb or once the bear goal is met. Step_Play changes the grid at
 * once and starts the animations; JumpCnt counts what is still playing. Step_Process polls that
 * count and selects the bear-spawn step when it reaches zero. ReplaceBear shares the count, but it
 * can also be called from BaseStep while another step is current, and then its completion chooses
 * what follows.
 */
#include "board/BearJumpStep.h"

#include <algorithm>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "effects/EffectManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/JellyBearItem.h"

namespace m3
{

void BearJumpStep::Step_Init()
{
    JumpCnt = 0;
    board = top_board = nullptr;
    Bears.clear();
    m_running = false;
}

void BearJumpStep::Step_Play()
{
    Bears.clear();
    Bears.reserve(static_cast<std::size_t>(MatchDefine::MaxX * MatchDefine::MaxY)); // room for every cell, once
    JumpCnt = 0;
    // Set even if no bear moves: Step_Process then finds a count of zero and goes straight on to
    // the next step.
    m_running = true;
    const bool goalMet = MatchMgr->m_CSD.isBearMission && MissionMgr &&
                         MissionMgr->GetMissionLeftCnt(MissionType::Bear, MissionKind::Bear) <= 0;
    if (goalMet && JellyBearItem::m_Count() > 0)
    {
        ReplaceBear({});
        return;
    }
    for (Board* cell : MatchMgr->m_ListBoard)
    {
        board = cell;
        Item* bear = cell ? cell->GetItem() : nullptr;
        if (!bear || bear->m_ItemType != ItemType::JellyBear || !cell->IsPanelItemDrop()) continue;
        // A warp exit ends the climb even when there is a cell beyond it, so both cases are tested
        // together.
        top_board = cell->GetDropBoard();
        if (!top_board || cell->IsWarpOutBoard)
        {
            // The bear has climbed as far as the board goes; a belt carries its bear on instead.
            if (!cell->IsConveyerBeltBoard)
            {
                cell->GenItem(ItemType::Normal, bear->m_Color, false, false, false);
                MatchMgr->PlayEffectSound("bear_goal");
            }
            continue;
        }
        // Climbing is a swap, so the next cell must hold a piece that its layers let move. A bear
        // behind another bear waits, unless the one ahead was visited first and has already left.
        const Item* above = top_board->GetItem();
        if (!above || above->m_ItemType == ItemType::JellyBear || !top_board->IsPanelItemDrop() || HasJumped(bear))
            continue;
        Bears.emplace_back(bear);
        ++JumpCnt;
        Jump(*cell, *top_board);
    }
    board = top_board = nullptr;
}

void BearJumpStep::Step_Process()
{
    if (!m_running || JumpCnt > 0) return;
    m_running = false;
    MatchMgr->SetStep(StepType::BearSpawn);
}

// The scan can reach a bear again in the cell it has just climbed into. Without this test it would
// climb on, cell after cell, in a single turn.
bool BearJumpStep::HasJumped(const Item* bear) const
{
    return std::any_of(Bears.begin(), Bears.end(), [bear](const Ref<Item>& r) { return r.Is(bear); });
}

void BearJumpStep::Jump(Board& from, Board& to)
{
    Item* bear = from.GetItem();
    Item* other = to.GetItem();
    MatchMgr->PlayEffectSound("bear_jump");
    // The grid is updated before anything moves on screen; both pieces were read first, as the
    // first SetItem overwrites the cell's own reference.
    from.SetItem(other);
    to.SetItem(bear);
    eng::Object& b = bear->GetObject();
    eng::Object& q = other->GetObject();
    const eng::Vec3 lifted = b.WorldPosition() + eng::Vec3{0.0f, 0.0f, -0.3f};
    b.SetWorldPosition(lifted);
    static_cast<JellyBearItem*>(bear)->PlayJump();

    // The bear keeps its shifted depth for the whole flight, while the other piece keeps its own.
    const eng::Vec3 bearEnd{to.GetBoardPos().x, to.GetBoardPos().y, lifted.z};
    const eng::Vec3 otherEnd{from.GetBoardPos().x, from.GetBoardPos().y, q.WorldPosition().z};
    eng::Tween jump = eng::Sequence();
    jump.Insert(0.0f, eng::MoveTo(q, otherEnd, kJumpSeconds).SetEase(eng::Ease::InOutBack));
    jump.Insert(0.0f, eng::MoveTo(b, bearEnd, kJumpSeconds).SetEase(eng::Ease::InOutBack));
    // Squash, stretch and settle: height goes to 0.8 by 0.1 s, 1.1 by 0.4 s and 1.0 by 0.5 s,
    // ending with the move.
    jump.Insert(0.0f, eng::ScaleAxisTo(b, eng::Axis::Y, 0.8f, 0.1f).SetEase(eng::Ease::InQuart));
    jump.Insert(0.1f, eng::ScaleAxisTo(b, eng::Axis::Y, 1.1f, 0.3f).SetEase(eng::Ease::OutQuart));
    jump.Insert(0.4f, eng::ScaleAxisTo(b, eng::Axis::Y, 1.0f, 0.1f).SetEase(eng::Ease::InQuart));
    jump.Insert(0.1f, eng::ScaleAxisTo(b, eng::Axis::X, 0.9f, 0.1f).SetEase(eng::Ease::OutQuart));
    jump.Insert(0.4f, eng::ScaleAxisTo(b, eng::Axis::X, 1.0f, 0.1f).SetEase(eng::Ease::OutQuart));
    // Aimed at the bear's new cell, which outlives the pieces: the jump always ends and lowers the count.
    jump.OnComplete(
        [this, &from, &to, bearRef = Ref<Item>(bear)]
        {
            from.IsMatchingCheck = true;
            to.IsMatchingCheck = true;
            // The piece may have been destroyed or changed during the flight, so it is looked up
            // again before the cast.
            if (Item* it = bearRef.Get(); it && it->m_ItemType == ItemType::JellyBear)
            {
                it->ResetPosition();
                it->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
                auto* bearItem = static_cast<JellyBearItem*>(it);
                bearItem->PlayEffect();
                bearItem->PlayIdle();
            }
            --JumpCnt;
        });
    jump.SetTarget(to.GetObject().Key());
    MatchMgr->GetScene().Tweens().Play(std::move(jump));
}

void BearJumpStep::ReplaceBear(eng::SmallFunction<void()> completion)
{
    int replaced = 0;
    EffectManager* fx = EffectManager::Instance();
    for (Board* cell : MatchMgr->m_ListBoard)
    {
        const Item* bear = cell ? cell->GetItem() : nullptr;
        if (!bear || bear->m_ItemType != ItemType::JellyBear) continue;
        // The colour is passed by value, so it survives GenItem destroying the bear it was read
        // from.
        cell->GenItem(ItemType::Normal, bear->m_Color, false, false, true);
        if (fx) fx->BonusItemChangeEffect(cell->GetBoardPos());
        MatchMgr->PlayEffectSound("bear_goal");
        ++replaced;
    }
    JumpCnt = replaced;
    if (replaced == 0)
    {
        if (completion) completion();
        return;
    }
    // The delay equals the three 0.1 s parts of GenItem's pulse, so the completion runs as the
    // pulse ends.
    MatchMgr->GetScene().Tweens().Play(eng::Delay(kReplaceSeconds)
                                           .OnComplete(
                                               [this, done = std::move(completion)]() mutable
                                               {
                                                   JumpCnt = 0;
                                                   if (done) done();
                                               })
                                           .SetTarget(MatchMgr->GetObject().Key()));
}

} // namespace m3
