// Sections: bursting and layer damage | jam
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

// ---- Bursting and layer damage -------------------------------------------------------------------------------

void Board::BackToMatching() const
{
    MatchManager* mm = m_matchMgr;
    if (!mm) return;
    // Only a stage in play goes back to matching; a finished or failed stage keeps its step.
    if (mm->m_MatchState != MatchState::Playing && mm->m_MatchState != MatchState::BonusTime) return;
    // Setting the step is skipped when it is already Matching, so several cells finishing together
    // do not restart it.
    if (mm->m_StepType != StepType::Matching) mm->SetStep(StepType::Matching);
}

// A ranged hit with a delay looks at the cell only when its timer ends, so it acts on whatever
// piece is there by then. Other calls enter Co_Brust with the delay, which marks the cell first
// and waits afterwards.
void Board::Brust(bool rangebrust, float delay, bool sound, bool comboscore)
{
    if (rangebrust && delay > 0.0f)
    {
        // The cell is not marked while the timer runs.
        GetScene().Tweens().Play(
            eng::Delay(delay)
                .OnComplete([this, sound, comboscore] { StartRoutine(Co_Brust(0.0f, sound, comboscore)); })
                .SetTarget(GetObject().Key()));
        return;
    }
    StartRoutine(Co_Brust(delay, sound, comboscore));
}

eng::Routine Board::Co_Brust(float delay, bool sound, bool comboscore)
{
    // Without a piece that can burst now, the hit goes to the layers instead.
    if (!IsNowItemBrust())
    {
        if (delay > 0.0f)
        {
            IsPanelBrusting = true;
            co_await eng::WaitSeconds{delay};
            // The mark must be cleared before the call below, because PanelBrust returns at once
            // while it is set.
            IsPanelBrusting = false;
        }
        PanelBrust(nullptr);
        co_return;
    }
    IsItemBrusting = true;
    // Set before the score routine starts: Co_ShowScore waits on this flag and would otherwise
    // finish with a score of 0.
    m_ItemScoreDelay = true;
    ShowSore_Init(this, GetItem()->m_Color);
    if (delay > 0.0f) co_await eng::WaitSeconds{delay};
    Item* item = GetItem();
    if (!item)
    {
        // The piece left during the wait (an ability took it): nothing is left to burst here.
        m_ItemScoreDelay = false;
        IsItemBrusting = false;
        co_return;
    }
    item->m_BrustSound = sound;
    Ref<Item> ref = item;
    item->Brust(
        [this, ref, comboscore]
        {
            Item* it = ref.Get();
            // The points go in before the flag drops. PanelBrust then raises m_PanelScoreDelay
            // within this same callback if it hits a layer, so both share one text: a piece worth
            // 60 over a layer worth 100 shows 160.
            m_BrustScore += it ? it->GetDestoryScore(comboscore) : 0;
            m_ItemScoreDelay = false;
            PanelBrust(nullptr);
            StartRoutine(Co_ItemBrustComplete(ref));
        });
}

void Board::CombineBrust(ItemType kind) { StartRoutine(Co_CombineBrust(kind)); }

eng::Routine Board::Co_CombineBrust(ItemType kind)
{
    // Unlike Brust, an empty or already bursting cell ignores the call entirely; its layers take
    // no hit.
    Item* item = GetItem();
    if (IsItemBrusting || !item) co_return;
    IsItemBrusting = true;
    m_ItemScoreDelay = true;
    ShowSore_Init(this, item->m_Color);
    Ref<Item> ref = item;
    item->CombineBrust(kind,
                       [this, ref]
                       {
                           Item* it = ref.Get();
                           m_BrustScore += it ? it->GetDestoryScore(false) : 0;
                           m_ItemScoreDelay = false;
                           PanelBrust(nullptr);
                           StartRoutine(Co_ItemBrustComplete(ref));
                       });
}

// Second half of a piece's burst, started from the piece's own callback. It spreads to the
// neighbours, waits out the piece's destroy time, then leaves a successor or empties the cell, and
// finally releases IsItemBrusting.
eng::Routine Board::Co_ItemBrustComplete(Ref<Item> ref)
{
    Item* item = ref.Get();
    if (!item)
    {
        IsItemBrusting = false;
        BackToMatching();
        co_return;
    }
    if (item->m_BrustArround && !IsItemArountBrust()) AroundBrust();
    // A Mystery piece with no successor set is changed in place after the wait; it is neither
    // hidden nor counted for the mission here.
    if (item->m_ItemType == ItemType::Mystery && m_NextItemType == ItemType::None)
    {
        const ColorType color = item->m_Color;
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        MysteryChange(color);
        IsMatchingCheck = true;
    }
    else
    {
        item->SetVisible(false);
        // Copied before the wait, since the piece may be gone afterwards and its successor still
        // needs the colour.
        const ColorType color = item->m_Color;
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        if (Item* still = ref.Get(); still && m_item.Is(still)) still->MissionApply();
        // Read after the wait, so a successor chosen while the piece was vanishing still counts.
        // It is reset to None below so that the next burst starts without one.
        const ItemType next = m_NextItemType;
        switch (next)
        {
        case ItemType::Normal:
        case ItemType::Butterfly:
        case ItemType::Line_X:
        case ItemType::Line_Y:
        case ItemType::Line_C:
        case ItemType::Bomb:
            GenItem(next, color, false, true, false);
            IsMatchingCheck = true;
            break;
        case ItemType::Rainbow:
            // A Rainbow has no colour, and unlike the coloured successors it does not flag the
            // cell for a match check.
            GenItem(ItemType::Rainbow, ColorType::None, false, true, false);
            break;
        case ItemType::None:
            // Only the piece that burst is destroyed; another one that has taken its place during
            // the wait stays.
            if (m_item.Is(ref.Get())) ItemDestroy();
            break;
        default:
            break;
        }
        m_NextItemType = ItemType::None;
    }
    BackToMatching();
    IsItemBrusting = false;
}

// Each side neighbour gets at most one effect: its piece bursts if it reacts to nearby bursts,
// otherwise its layers may take the hit.
void Board::AroundBrust()
{
    for (Board* n : {Top(), Bottom(), Left(), Right()})
    {
        if (!n) continue;
        Item* piece = n->GetItem();
        if (piece && n->IsNowItemBrust() && piece->ArountBrust)
        {
            n->IsItemBrusting = true;
            n->m_ItemScoreDelay = true;
            ShowSore_Init(n, piece->m_Color);
            Ref<Item> ref = piece;
            piece->Brust(
                [n, ref]
                {
                    // No PanelBrust call follows here, so a piece set off by a neighbour leaves
                    // its own cell's layers untouched, unlike one burst through Brust.
                    Item* it = ref.Get();
                    n->m_BrustScore += it ? it->GetDestoryScore(false) : 0;
                    n->m_ItemScoreDelay = false;
                    n->StartRoutine(n->Co_ItemBrustComplete(ref));
                });
        }
        else if (n->IsPanelArountBrust())
        {
            n->PanelBrust(this);
        }
    }
}

// Searches from the top layer down and hits at most one. Dead references, Jam layers and, for a
// spreading hit, layers without ArountBrust are passed over. With a Jam on top of a layer of
// Defence 2, the lower layer takes the hit; with a layer of Defence 0 on top, nothing does. A hit
// arriving while IsPanelBrusting is set is dropped, not queued.
void Board::PanelBrust(Board* root)
{
    if (IsPanelBrusting) return;
    for (auto it = m_listPanel.rbegin(); it != m_listPanel.rend(); ++it)
    {
        Panel* p = it->Get();
        if (!p) continue;
        if (root && !p->ArountBrust) continue;
        if (p->Kind() == PanelClass::Jam) continue;
        // A layer that takes no hit shields the ones under it; so does the piece for layers behind it when the
        // piece itself reacts to nearby bursts.
        if (!p->PanelBrust || p->Defence <= 0 || (static_cast<int>(p->m_PanelType) > 0 && IsItemArountBrust())) return;
        // The count outlasts the flag: the flag blocks further hits, while the count keeps the
        // cell busy until the layer has been dealt with.
        ++PanelBrustingCount;
        IsPanelBrusting = true;
        m_PanelScoreDelay = true;
        ShowSore_Init(this, ColorType::None);
        p->Brust(root,
                 [this](bool isbrust, Panel* panel)
                 {
                     if (isbrust && panel) m_BrustScore += panel->DestoryScore;
                     m_PanelScoreDelay = false;
                     StartRoutine(Co_PanelBrustComplete(Ref<Panel>(panel), isbrust, panel && panel->Defence == 0));
                 });
        // Leaving right after the hit also matters for the iterator, which a change to m_listPanel
        // would invalidate.
        return;
    }
}

// After a hit that counted, the cell accepts new hits at 0.15 s, but the layer is removed only at
// 0.25 s. Until then a direct hit stops at a layer with Defence 0, so those beneath it are not
// reached early.
eng::Routine Board::Co_PanelBrustComplete(Ref<Panel> ref, bool isbrust, bool destroy)
{
    // The layer refused the hit: both marks are released at once, with no mission progress and no
    // return to matching.
    if (!isbrust)
    {
        IsPanelBrusting = false;
        --PanelBrustingCount;
        co_return;
    }
    if (Panel* p = ref.Get(); p && destroy) p->SetVisible(false);
    co_await eng::WaitSeconds{0.15f};
    IsPanelBrusting = false;
    co_await eng::WaitSeconds{0.1f};
    if (Panel* p = ref.Get())
    {
        // Must come before PanelDestroy, which gives the layer back to the pool.
        p->MissionApply();
        if (destroy) PanelDestroy(p);
    }
    IsMatchingCheck = true;
    --PanelBrustingCount;
    BackToMatching();
}

void Board::ShowSore_Init(Board* cell, ColorType color)
{
    // One score routine runs per cell. Later hits add to its total, and the text keeps the colour
    // passed by the first.
    if (!cell || cell->m_ScoreShowing) return;
    cell->StartRoutine(cell->Co_ShowScore(color));
}

eng::Routine Board::Co_ShowScore(ColorType color)
{
    m_ScoreShowing = true;
    // Ends only when neither the piece nor a layer still owes points, so the sum read below is
    // complete.
    co_await eng::WaitWhile{[this] { return m_ItemScoreDelay || m_PanelScoreDelay; }};
    if (m_BrustScore > 0 && m_matchMgr) m_matchMgr->ScoreTextShow(m_BrustScore, this, color);
    m_BrustScore = 0;
    m_ScoreShowing = false;
}

void Board::Take()
{
    Item* item = GetItem();
    if (IsItemBrusting || !item) return;
    IsItemBrusting = true;
    Ref<Item> ref = item;
    item->Take([this, ref] { StartRoutine(Co_Take(ref)); });
}

// The score is shown directly rather than through m_BrustScore, as a taken piece has no layer hit
// to be added to it. Neither the layers nor the neighbours are touched.
eng::Routine Board::Co_Take(Ref<Item> ref)
{
    if (Item* item = ref.Get())
    {
        item->SetVisible(false);
        item->MissionApply();
        if (m_matchMgr) m_matchMgr->ScoreTextShow(item->GetDestoryScore(false), this, item->m_Color);
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        if (m_item.Is(ref.Get())) ItemDestroy();
    }
    IsItemBrusting = false;
}

void Board::PanelDestroy(PanelType type)
{
    // GetPanel searches from the bottom, so of two layers of one type the lower goes.
    if (Panel* p = GetPanel(type)) PanelDestroy(p);
}

void Board::PanelDestroy(Panel* panel)
{
    if (!panel) return;
    const auto it =
        std::find_if(m_listPanel.begin(), m_listPanel.end(), [panel](const Ref<Panel>& r) { return r.Is(panel); });
    // A layer not in this cell's list is left alone, so a repeated call does not return it to the
    // pool twice.
    if (it == m_listPanel.end()) return;
    m_listPanel.erase(it);
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&panel->GetObject());
}

// ---- Jam -----------------------------------------------------------------------------------------------------

bool Board::IsJamPanelPossible() const
{
    return !IsPanelFixed() && !IsSteleHide && IsPanelItemExist() && IsPanelItemBrust() && !IsPanelNeverMission();
}

void Board::JamPanelCreate(float delay)
{
    if (IsJamBoard) return;
    if (delay > 0.0f)
    {
        StartRoutine(Co_JamCreate(delay));
        return;
    }
    // Checked when the jam is made, not when it is requested, so a delayed call judges the cell as
    // it is after the wait.
    if (!IsJamPanelPossible()) return;
    if (Panel* jam = GenPanel(PanelType::Jam, -1, 0, {})) jam->Create();
}

eng::Routine Board::Co_JamCreate(float delay)
{
    co_await eng::WaitSeconds{delay};
    if (!IsJamBoard) JamPanelCreate(0.0f);
}

// The result says whether the jam may carry on past this cell. Fed into the next call, one false
// stops the rest, since false in gives false out. A cell that cannot take jam still passes it on
// when IsPanelNeverMission holds.
bool Board::JamPanelCreateCountinue(bool jam)
{
    if (!jam) return false;
    if (IsJamPanelPossible())
    {
        JamPanelCreate(0.0f);
        return true;
    }
    return IsPanelNeverMission();
}

} // namespace m3
