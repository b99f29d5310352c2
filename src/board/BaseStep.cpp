#include "board/BaseStep.h"

#include "board/BearJumpStep.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "obstacles/FoodArvPanel.h"
#include "obstacles/RingPanel.h"
#include "pieces/FoodItem.h"
#include "pieces/Item.h"
#include "pieces/JellyBearItem.h"

namespace m3
{

bool BaseStep::isItemStep() const { return MatchMgr->Ctx().isItemStep; }

void BaseStep::SetItemStep(bool value) { MatchMgr->Ctx().isItemStep = value; }

bool BaseStep::SpecialItmeStep_Before()
{
    if (isItemStep()) return false;
    // Bears left once their goal is met become plain pieces before the goals are looked at. Only a stage with a
    // bear goal has one to meet: bears from a tree or a mystery piece on another stage stay bears.
    const bool goalMet = MatchMgr->m_CSD.isBearMission && MissionMgr &&
                         MissionMgr->GetMissionLeftCnt(MissionType::Bear, MissionKind::Bear) <= 0;
    if (goalMet && JellyBearItem::m_Count() > 0)
    {
        MatchManager* mm = MatchMgr;
        static_cast<BearJumpStep*>(mm->Step(StepType::BearJump))->ReplaceBear([mm] { mm->SetStep(StepType::Mission); });
        return true;
    }
    MatchMgr->SetStep(StepType::Mission);
    return true;
}

void BaseStep::SpecialItemStep_After() { MatchMgr->SetStep(StepType::Mission); }

void BaseStep::CheckFood()
{
    for (auto& ref : MatchMgr->Ctx().ListFoodArvPanel)
    {
        Panel* exit = ref.Get();
        Board* cell = exit ? exit->m_Board : nullptr;
        Item* item = cell ? cell->GetItem() : nullptr;
        if (!item || !FoodItem::IsKind(item->m_ItemType) || cell->IsDropAnim || cell->IsItemBrusting) continue;
        exit->PlaySpriteAni(0.2f);
        cell->Take();
    }
}

void BaseStep::CheckRing()
{
    // A ring that takes a piece leaves the list from its callback: walk a copy, last to first. The copy keeps its
    // room, as this runs every frame of the matching step.
    const std::vector<Ref<RingPanel>>& list = MatchMgr->Ctx().ListRingPanel;
    if (list.empty()) return;
    std::vector<Ref<RingPanel>>& rings = m_ringScratch;
    rings.assign(list.begin(), list.end());
    for (std::size_t k = rings.size(); k-- > 0;)
    {
        RingPanel* ring = rings[k].Get();
        Board* cell = ring ? ring->m_Board : nullptr;
        if (!cell) continue;
        for (std::size_t i = 0; i < cell->m_PossibleDropDirs.size(); ++i)
        {
            Board* f = (*cell)[cell->m_PossibleDropDirs[i]];
            const Item* piece = f ? f->GetItem() : nullptr;
            if (!piece || !f->IsNowItemMatch() || f->IsItemBrusting || f->IsDropAnim) continue;
            if (piece->m_ItemType != ItemType::Normal || piece->m_Color != ring->m_Color) continue;
            cell->SeleteDropIndex = static_cast<int>(i);
            PlayContext& ctx = MatchMgr->Ctx();
            ring->Brust(f,
                        [cell, &ctx](bool, Panel* panel)
                        {
                            cell->IsRingBoard = false;
                            std::erase_if(ctx.ListRingPanel,
                                          [panel](const Ref<RingPanel>& r) { return r.Get() == panel || !r; });
                        });
            break;
        }
    }
}

} // namespace m3
