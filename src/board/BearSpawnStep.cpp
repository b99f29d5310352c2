/*
 * Places new jelly bears on the start markers by replacing the pieces that lie there. Step_Play
 * first checks whether a spawn is due, and if not goes straight to the mission step. Otherwise it
 * draws markers from a candidate list, generates the bears and starts their growth. SpwanCnt holds
 * the animations still running, and Step_Process moves on to the mission step once they have all
 * ended.
 */
#include "board/BearSpawnStep.h"

#include <algorithm>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/Panel.h"
#include "pieces/Item.h"
#include "pieces/JellyBearItem.h"

namespace m3
{

namespace
{

// Pieces that the first pass leaves alone, so that a spawn does not cost the player a special
// while another marker will do.
[[nodiscard]] bool IsSparedSpecial(ItemType type)
{
    switch (type)
    {
    case ItemType::Line_X:
    case ItemType::Line_Y:
    case ItemType::Line_C:
    case ItemType::Bomb:
    case ItemType::Rainbow:
    case ItemType::Butterfly:
        return true;
    default:
        return false;
    }
}

} // namespace

void BearSpawnStep::Step_Init()
{
    SpwanCnt = 0;
    Bear_Interval = 0;
    List_PanelIndex.clear();
    m_running = false;
}

// Keeps positions in the marker list, not pointers, and skips markers whose cell is gone or holds
// no piece, since a bear can only replace a piece.
void BearSpawnStep::FillCandidates()
{
    List_PanelIndex.clear();
    const auto& markers = MatchMgr->Ctx().ListBearStartPanel;
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (const Panel* m = markers[i].Get(); m && m->m_Board && m->m_Board->GetItem())
            List_PanelIndex.push_back(static_cast<int>(i));
}

void BearSpawnStep::Step_Play()
{
    m_running = false;
    SpwanCnt = 0;
    PlayContext& ctx = MatchMgr->Ctx();
    const Stage& stage = MatchMgr->m_CSD;
    if (ctx.ListBearStartPanel.empty())
    {
        SpecialItemStep_After();
        return;
    }
    if (stage.isBearMission && MissionMgr && MissionMgr->GetMissionLeftCnt(MissionType::Bear, MissionKind::Bear) <= 0)
    {
        SpecialItemStep_After();
        return;
    }
    const int live = JellyBearItem::m_Count();
    if (live >= stage.Bear_MaxExist)
    {
        SpecialItemStep_After();
        return;
    }
    // Only turns that pass the checks above are counted. With an interval of 3, two such turns are
    // skipped and the third spawns; 0 or 1 spawns every time.
    if (++Bear_Interval < stage.Bear_Interval)
    {
        SpecialItemStep_After();
        return;
    }
    Bear_Interval = 0;

    FillCandidates();
    // With a maximum of 5, 3 bears alive and a spawn count of 4, min(2, 4) gives 2. The room is at
    // least 1 here, so the lower bound matters only for a spawn count below 1.
    int n = std::max(1, std::min(stage.Bear_MaxExist - live, stage.Bear_SpawnCnt));
    bool secondPass = false;
    eng::IRandom& random = ctx.Random();
    while (n > 0)
    {
        if (List_PanelIndex.empty())
        {
            // Specials were spared on the first pass; when bears are still due, they may go too.
            if (secondPass) break;
            secondPass = true;
            FillCandidates();
            if (List_PanelIndex.empty()) break;
        }
        const int pick = random.Range(0, static_cast<int>(List_PanelIndex.size()));
        const int index = List_PanelIndex[static_cast<std::size_t>(pick)];
        // Drawn markers leave the list whether or not they are used, and the list is refilled only
        // once, so the loop ends even if bears are still due.
        List_PanelIndex.erase(List_PanelIndex.begin() + pick);
        Panel* marker = ctx.ListBearStartPanel[static_cast<std::size_t>(index)].Get();
        Board* cell = marker ? marker->m_Board : nullptr;
        const Item* piece = cell ? cell->GetItem() : nullptr;
        // The second pass lists the markers again, including those that have just received a bear.
        if (!piece || piece->m_ItemType == ItemType::JellyBear) continue;
        if (!secondPass && IsSparedSpecial(piece->m_ItemType)) continue;
        ColorType color = ColorType::Rnd;
        if (ctx.IsTutorialSeed && !ctx.ListSeed.empty())
        {
            color = ctx.ListSeed.front();
            ctx.ListSeed.erase(ctx.ListSeed.begin());
        }
        // A seed list used up ends the seeding, as the refill's draw does.
        if (ctx.ListSeed.empty()) ctx.IsTutorialSeed = false;
        if (!cell->GenItem(ItemType::JellyBear, color, false, false, false)) continue;
        ++SpwanCnt;
        Spawn(*marker, *cell);
        --n;
    }
    if (SpwanCnt <= 0)
    {
        SpecialItemStep_After();
        return;
    }
    m_running = true;
}

void BearSpawnStep::Spawn(Panel& marker, Board& cell)
{
    MatchMgr->PlayEffectSound("bear_jump");
    marker.PlaySpriteAni(0.2f);
    Item* bear = cell.GetItem();
    eng::Object& b = bear->GetObject();
    eng::Scene& scene = MatchMgr->GetScene();
    // GenItem has just started its own short grow-in on this object; left running, it would fight
    // the longer growth over the same scale.
    scene.Tweens().KillTarget(b.Key(), eng::Complete::No);
    b.SetLocalScale({0.0f, 0.0f, 1.0f});
    eng::Tween grow = eng::Sequence();
    grow.Insert(0.0f, eng::ScaleTo(b, 1.0f, kGrowSeconds).SetEase(eng::Ease::OutBack));
    // Aimed at the cell, which outlives the bear: the spawn always ends and lowers the count.
    grow.OnComplete(
        [this, &cell, bearRef = Ref<Item>(bear)]
        {
            if (Item* it = bearRef.Get()) it->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
            cell.IsMatchingCheck = true;
            --SpwanCnt;
        });
    grow.SetTarget(cell.GetObject().Key());
    scene.Tweens().Play(std::move(grow));
}

void BearSpawnStep::Step_Process()
{
    // m_running stays false when Step_Play has already moved on, so the next step is not selected
    // twice.
    if (!m_running || SpwanCnt > 0) return;
    m_running = false;
    SpecialItemStep_After();
}

} // namespace m3
