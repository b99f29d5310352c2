/*
 * Spreads ice cream over the board between turns. Step_Play counts the turns in which no block was
 * hit, and when either count reaches the stage's interval, Grow draws one random pair of grower
 * and free neighbour, replaces the neighbour's piece with a new block and reports it to the
 * mission. The flag IceCreamBrust in the play context is read and cleared here, so one hit
 * restarts both counts. Grown or not, the step hands over to the conveyer belt step in the same
 * call.
 */
#include "board/IceCreamStep.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/IceCreamCreatorPanel.h"
#include "obstacles/IceCreamPanel.h"
#include "pieces/Item.h"
#include "stage/Stage.h"

namespace m3
{

void IceCreamStep::Step_Init()
{
    IceCream_Interval = 0;
    IceCreamCreator_Interval = 0;
    MatchMgr->Ctx().IceCreamBrust = false;
}

bool IceCreamStep::IsFree(const Board* cell)
{
    if (!cell || !cell->IsNowItemBrust() || cell->IsConveyerBeltBoard || !cell->IsPanelDestory()) return false;
    const Item* piece = cell->GetItem();
    return piece && piece->m_ItemType == ItemType::Normal;
}

void IceCreamStep::Step_Play()
{
    PlayContext& ctx = MatchMgr->Ctx();
    const int blocks = ctx.LiveCount(LiveKind::IceCream);
    const int sources = ctx.LiveCount(LiveKind::IceCreamCreator);
    if (blocks > 0 || sources > 0)
    {
        if (ctx.IceCreamBrust)
        {
            // A block was hit this turn: no growth, and the count starts over.
            ctx.IceCreamBrust = false;
            IceCream_Interval = IceCreamCreator_Interval = 0;
        }
        else
        {
            if (blocks > 0) ++IceCream_Interval;
            if (sources > 0) ++IceCreamCreator_Interval;
            const Stage& stage = MatchMgr->m_CSD;
            if (IceCream_Interval >= stage.IceCream_Interval ||
                IceCreamCreator_Interval >= stage.IceCreamCreator_Interval)
                Grow();
        }
    }
    MatchMgr->SetStep(StepType::ConveyerBelt);
}

void IceCreamStep::Grow()
{
    // Both counts restart before the search, so a turn that finds no free neighbour waits out a
    // whole interval before the next try.
    IceCream_Interval = IceCreamCreator_Interval = 0;
    m_pairs.clear();
    for (Board* cell : MatchMgr->m_ListBoard)
    {
        if (!cell || cell->IsPanelCage()) continue;
        for (const auto& ref : cell->m_listPanel)
        {
            Panel* p = ref.Get();
            if (!p || (p->Kind() != PanelClass::IceCream && p->Kind() != PanelClass::IceCreamCreator)) continue;
            // A free cell beside two growers is listed once for each, which doubles its chance of
            // being drawn; the pair keeps the grower because its kind decides the new block's
            // defence.
            for (Board* n : {cell->Top(), cell->Bottom(), cell->Left(), cell->Right()})
                if (IsFree(n)) m_pairs.emplace_back(n, p);
        }
    }
    if (m_pairs.empty()) return;
    PlayContext& ctx = MatchMgr->Ctx();
    const auto pick = m_pairs[static_cast<std::size_t>(ctx.Random().Range(0, static_cast<int>(m_pairs.size())))];
    Board* target = pick.first;
    // A creator yields a block of defence 1, while a block passes on its own value: a grower with
    // defence 3 makes another with 3.
    const int defence = pick.second->Kind() == PanelClass::IceCreamCreator ? 1 : pick.second->Defence;
    target->ItemDestroy();
    if (Panel* block = target->GenPanel(PanelType::IceCream_Block, defence, 0, {}))
    {
        eng::Object& o = block->GetObject();
        o.SetLocalScale({0.25f, 0.25f, 1.0f});
        o.GetScene().Tweens().Play(eng::ScaleTo(o, 1.0f, 0.5f).SetEase(eng::Ease::OutBack).SetTarget(o.Key()));
    }
    if (MissionMgr) MissionMgr->MissionPlusCount(MissionType::IceCream, MissionKind::IceCream, defence);
    MatchMgr->PlayEffectSound("icecream_grows");
}

} // namespace m3
