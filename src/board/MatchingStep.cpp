#include "board/MatchingStep.h"

#include <algorithm>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"
#include "pieces/JellyMon.h"
#include "stage/MatchDefine.h"

namespace m3
{

MatchingStep::MatchingStep(MatchManager& match, MissionManager* missions) : BaseStep(match, missions)
{
    // A shape's lists are filled on every check of a running stage: room for a whole board from the start.
    for (std::vector<Board*>* list : {&list_x, &list_y, &list_2x2, &m_matched, &m_live})
        list->reserve(MatchDefine::MaxX * MatchDefine::MaxY);
}

void MatchingStep::Step_Init()
{
    PlayContext& ctx = MatchMgr->Ctx();
    ctx.MatchBrust = false;
    ctx.MatchCount = 0;
}

bool MatchingStep::IsSettled() const
{
    if (MatchMgr->SpecialEffect) return false;
    return std::none_of(MatchMgr->m_ListBoard.begin(), MatchMgr->m_ListBoard.end(),
                        [](const Board* b) { return b->IsBusy(); });
}

void MatchingStep::Step_Process()
{
    MatchManager& mm = *MatchMgr;
    if (mm.SpecialEffect) return;
    CheckFood();
    for (Board* start : mm.m_ListDropStart)
        start->GravityDropItemRow(nullptr);
    if (!mm.MatchPause) CheckMatchCondition(mm.m_ListBoard, true);
    CheckRing();
    const bool settled = IsSettled();
    PlayContext& ctx = mm.Ctx();
    if (ctx.MatchBrust)
    {
        mm.ComboPlus(true);
        ctx.MatchBrust = false;
        if (MissionMgr) MissionMgr->SequenceInit();
    }
    if (!settled) return;
    mm.ComboText();
    for (Board* b : mm.m_ListBoard)
        if (Item* i = b->GetItem()) i->m_WarpPassCount = 0;
    if (ctx.MatchCount == 1 && mm.m_ui) mm.m_ui->SetAdBtn(true);
    ++ctx.MatchCount;
    mm.SetStep(mm.MatchPause ? StepType::Clear : StepType::TimeBomb);
}

namespace
{

// Pass 5: the two arms each point one way only (an L), not both ways (a T or a plus).
bool IsLShape(const Board* c, const std::vector<Board*>& xs, const std::vector<Board*>& ys)
{
    int bits = 0;
    for (const Board* b : xs)
        bits |= b->X < c->X ? 1 : 2;
    for (const Board* b : ys)
        bits |= b->Y < c->Y ? 8 : 4;
    return bits == 5 || bits == 6 || bits == 9 || bits == 10;
}

void AddOnce(std::vector<Board*>& list, Board* b)
{
    if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

} // namespace

void MatchingStep::TakeSnapshot() { m_masks.Take(MatchMgr->m_ListBoard); }

bool MatchingStep::OnlyOwnCells(const std::vector<Board*>& cells) const
{
    // A cell that is not the board's own at its place is read afresh by the passes, not from the snapshot.
    return std::all_of(cells.begin(), cells.end(),
                       [&](const Board* c)
                       {
                           const int index = c->Index();
                           return index < 0 || index >= MatchMasks::kCells || m_masks.Cell(index) == c ||
                                  !c->IsMatchingCheck;
                       });
}

void MatchingStep::CheckMatchCondition(const std::vector<Board*>& cells, bool burst)
{
    PlayContext& ctx = MatchMgr->Ctx();
    for (Runs& r : m_runs)
        r.found = false;
    TakeSnapshot();
    if (!m_masks.AnyShaped() && OnlyOwnCells(cells))
    {
        // No cell of the board is in a run or a square: no pass can hold, and the passes would only mark every cell
        // looked at.
        for (Board* b : cells)
            b->IsMatchingCheck = false;
        if (burst) MatchMgr->MatchBrust(cells);
        return;
    }
    // After the first pass, a cell whose runs are known to be empty (or whose piece may not match) cannot hold in
    // any later pass: the later passes look only at the others, in the same order.
    m_live.assign(cells.begin(), cells.end());
    bool taken = false; // a shape has been taken in this check
    for (int pass = 6; pass >= 0; --pass)
    {
        if (pass == 5)
            std::erase_if(m_live,
                          [&](const Board* c)
                          {
                              const int index = c->Index();
                              if (index < 0 || index >= static_cast<int>(m_runs.size())) return true;
                              const Runs& r = m_runs[static_cast<std::size_t>(index)];
                              return r.found && (!r.eligible || (r.x.empty() && r.y.empty() && r.square.empty()));
                          });
        for (Board* c : m_live)
        {
            if (!c->IsMatchingCheck) continue;
            const int index = c->Index();
            if (index < 0 || index >= static_cast<int>(m_runs.size())) continue;
            Runs& runs = m_runs[static_cast<std::size_t>(index)];
            if (!runs.found)
            {
                runs.found = true;
                runs.x.clear();
                runs.y.clear();
                runs.square.clear();
                if (!taken && m_masks.Cell(index) == c)
                {
                    // Until a shape is taken nothing has changed since the snapshot: the cell's own entry holds, and a
                    // cell outside every run and square of the board has none of its own.
                    runs.eligible = m_masks.Runnable(index);
                    if (runs.eligible && m_masks.IsShaped(index)) FindRuns(c->X, c->Y, m_masks.Color(index), runs);
                }
                else
                {
                    // IsNowItemMatch() with the piece looked at once.
                    const Item* own = c->GetItem();
                    runs.eligible = !c->IsDropAnim && !c->IsItemBrusting && own && own->Match && c->IsPanelItemMatch();
                    if (runs.eligible) FindRuns(c->X, c->Y, own->m_Color, runs);
                }
            }
            if (!runs.eligible) continue;
            const std::size_t x = runs.x.size(), y = runs.y.size(), s = runs.square.size();
            ItemType special = ItemType::None;
            const char* sound = nullptr;
            bool holds = false;
            switch (pass)
            {
            case 6:
                holds = x >= 4 || y >= 4, special = ItemType::Rainbow, sound = "5m";
                break;
            case 5:
                holds = x >= 2 && y >= 2 && IsLShape(c, runs.x, runs.y), special = ItemType::Bomb, sound = "tm";
                break;
            case 4:
                holds = x >= 2 && y >= 2, special = ItemType::Line_C, sound = "tm";
                break;
            case 3:
                holds = y >= 3, special = ItemType::Line_X, sound = "4m";
                break;
            case 2:
                holds = x >= 3, special = ItemType::Line_Y, sound = "4m";
                break;
            case 1:
                holds = s >= 3, special = ItemType::Butterfly, sound = "4m";
                break;
            default:
                holds = x == 2 || y == 2;
                break;
            }
            if (!holds) continue;
            taken = true;
            list_x = runs.x;
            list_y = runs.y;
            list_2x2 = runs.square;
            if (sound) MatchMgr->PlayEffectSound(sound);

            // The matched set, each cell once: the run across, the square, the cell, the run down.
            std::vector<Board*>& matched = m_matched;
            matched.clear();
            for (Board* b : list_x)
                AddOnce(matched, b);
            if (pass == 1)
                for (Board* b : list_2x2)
                    AddOnce(matched, b);
            AddOnce(matched, c);
            for (Board* b : list_y)
                AddOnce(matched, b);
            list_x = matched;
            if (pass == 0)
            {
                c->m_NextItemType = ItemType::None;
                FeedJellyMon(nullptr); // a plain match shows nothing unless a hungry JellyMon is in it
            }
            else
                SetSpecailItem(c, special);

            bool jam = false;
            for (Board* b : matched)
            {
                b->IsMatchingCheck = false;
                b->IsMatchBrust = true;
                jam = jam || b->IsJamBoard;
            }
            if (jam)
                for (Board* b : matched)
                    if (!b->IsJamBoard) b->JamPanelCreate(0.0f);
            ctx.MatchBrust = true;
        }
    }
    for (Board* b : cells)
        b->IsMatchingCheck = false;
    if (burst) MatchMgr->MatchBrust(cells);
}

void MatchingStep::SetSpecailItem(Board* c, ItemType kind)
{
    Board* target = nullptr;
    const Item* own = c->GetItem();
    if (own && own->m_Brust && !own->HaveNextItem)
    {
        target = c;
    }
    else
    {
        for (Board* b : list_x)
            if (const Item* i = b->GetItem(); i && i->m_Brust)
            {
                target = b;
                break;
            }
    }
    SetSpecialEffect(target);
    if (target) target->m_NextItemType = kind;
}

bool MatchingStep::FeedJellyMon(Board* target)
{
    JellyMon* mon = nullptr;
    int monCount = 0;
    for (Board* b : list_x)
        if (Item* piece = b->GetItem(); piece && piece->m_ItemType == ItemType::JellyMon)
        {
            if (!mon) mon = static_cast<JellyMon*>(piece);
            ++monCount;
        }
    if (!mon || mon->IsFull()) return false;
    EffectManager* fx = EffectManager::Instance();
    if (fx && list_x.size() > 3)
        for (Board* b : list_x)
            if (const Item* piece = b->GetItem()) fx->ItemSpecialEffect(piece->GetObject().WorldPosition());
    mon->Animation_Play();
    if (monCount >= 3)
        for (Board* b : list_x)
            if (Item* piece = b->GetItem(); piece && piece->m_ItemType == ItemType::JellyMon)
                piece->SetColorRandomOther();
    eng::Scene& scene = MatchMgr->GetScene();
    const eng::Vec3 mouth = mon->GetObject().WorldPosition() - eng::Vec3{0.0f, 0.0f, 1.0f};
    const float tail = target ? 0.2f : 0.1f;
    for (Board* b : list_x)
    {
        Item* piece = b->GetItem();
        if (!piece || !b->IsNowItemDrop() || piece->m_ItemType == ItemType::JellyMon) continue;
        mon->EatCount();
        piece->SetDestroyTime(0.5f, false); // eaten: no score, sound or effect of its own
        Item* copy = b->CreateItem(piece->m_ItemType, piece->m_Color);
        if (!copy) continue;
        eng::Object& o = copy->GetObject();
        o.SetWorldPosition(piece->GetObject().WorldPosition() - eng::Vec3{0.0f, 0.0f, 1.0f});
        eng::Tween fly = eng::Sequence();
        fly.Insert(0.0f, eng::ScaleTo(o, 1.5f, 0.1f).SetEase(eng::Ease::OutQuad));
        fly.Insert(0.15f, eng::MoveTo(o, mouth, 0.25f).SetEase(eng::Ease::InQuad));
        fly.Insert(0.15f, eng::ScaleTo(o, 0.5f, 0.15f).SetEase(eng::Ease::OutQuad));
        fly.AppendInterval(tail);
        fly.OnComplete(
            [ref = Ref<Item>(copy)]
            {
                if (Item* i = ref.Get()) i->Destroy();
            });
        scene.Tweens().Play(std::move(fly).SetTarget(o.Key()));
    }
    if (target && fx) fx->ItemChangeEffect(target->GetBoardPos());
    return true;
}

void MatchingStep::SetSpecialEffect(Board* target)
{
    if (FeedJellyMon(target)) return;
    if (!target || !target->GetItem()) return;
    eng::Scene& scene = MatchMgr->GetScene();
    const eng::Vec3 to = target->GetItem()->GetObject().WorldPosition() - eng::Vec3{0.0f, 0.0f, 1.0f};
    EffectManager* effects = EffectManager::Instance();
    if (effects)
        for (Board* b : list_x)
            if (const Item* piece = b->GetItem()) effects->ItemSpecialEffect(piece->GetObject().WorldPosition());
    // The special's cell flashes once the copies have arrived (0.15 s) and settled (0.1 s).
    const eng::Vec3 at = target->GetBoardPos();
    scene.Tweens().Play(eng::Sequence()
                            .AppendInterval(kGatherTime + kSettleTime)
                            .AppendCallback(
                                [at]
                                {
                                    if (EffectManager* fx = EffectManager::Instance()) fx->ItemChangeEffect(at);
                                }));
    for (Board* b : list_x)
    {
        Item* piece = b->GetItem();
        if (!piece || !b->IsNowItemDrop()) continue;
        const ItemType kind = piece->m_ItemType;
        if (kind != ItemType::Normal && kind != ItemType::JellyBear && kind != ItemType::Chameleon) continue;
        // The matched pieces burst quietly while their copies fly into the special's cell.
        piece->SetDestroyTime(0.4f, false);
        Item* copy = b->CreateItem(kind, piece->m_Color);
        if (!copy) continue;
        eng::Object& o = copy->GetObject();
        o.SetWorldPosition(piece->GetObject().WorldPosition() - eng::Vec3{0.0f, 0.0f, 1.0f});
        Ref<Item> ref = copy;
        scene.Tweens().Play(eng::Sequence()
                                .Append(eng::MoveTo(o, to, kGatherTime).SetEase(eng::Ease::InQuad))
                                .AppendInterval(kSettleTime)
                                .AppendCallback(
                                    [ref]
                                    {
                                        if (Item* i = ref.Get()) i->Destroy();
                                    })
                                .SetTarget(o.Key()));
    }
}

} // namespace m3
