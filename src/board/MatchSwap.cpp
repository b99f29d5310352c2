// The swap routine: a touched pair swaps, combines or swaps back.
#include "board/MatchManager.h"

#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/IPlaySound.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/RingPanel.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemKind.h"
#include "pieces/ItemManager.h"

namespace m3
{

// ---- Swap routine --------------------------------------------------------------------------------------------

namespace
{

// Scale along a flight: 1 at both ends and peak in the middle, straight in between. With peak 1.5,
// p 0.25 and p 0.75 both give 1.25; with peak 1 the size never changes.
float Swell(float p, float peak)
{
    return p < 0.5f ? 1.0f + (peak - 1.0f) * (p / 0.5f) : peak + (1.0f - peak) * ((p - 0.5f) / 0.5f);
}

// One piece's path in a slide: from one cell to the other, its scale swelling to `peak` halfway.
struct SlideLeg
{
    Ref<Item> item;
    eng::Vec3 from;
    eng::Vec3 to;
    float peak = 1.0f;
};

// The slide of a swap, awaited inside the swap routine: co_await Slide{scene, 1.0f, {leg, ...}}. The speed starts
// at 5 and grows by the time flown each frame (`growth` times that: the way back is quicker), and the progress is
// the time flown times the speed. The routine goes on in the frame the pieces land, at its own turn among the
// routines, as when it stepped the slide itself.
// A slide that answers a finger (`now`) already shows half a frame of its path in the frame that completed the drag,
// so the pieces move at once; its later steps and its landing frame stay those of a slide begun in the next frame.
struct Slide
{
    const eng::Scene& scene;
    float growth = 1.0f;
    std::array<SlideLeg, 2> legs{};
    bool now = false;
    double start = scene.Time().time;
    float speed = 5.0f;

    bool Step()
    {
        const float t = static_cast<float>(scene.Time().time - start);
        speed += growth * t;
        const float progress = t * speed;
        Place(std::min(progress, 1.0f));
        return progress >= 1.0f;
    }

    void Place(float p)
    {
        for (const SlideLeg& leg : legs)
            if (Item* item = leg.item.Get())
            {
                item->GetObject().SetWorldPosition(eng::Lerp(leg.from, leg.to, p));
                const float s = Swell(p, leg.peak);
                item->GetObject().SetLocalScale({s, s, 1.0f});
            }
    }

    bool await_ready()
    {
        if (now)
        {
            const float t = 0.5f * scene.Time().dt;
            Place(std::min(t * (speed + growth * t), 1.0f)); // a look ahead: the speed is not advanced
        }
        return false;
    }
    void await_suspend(eng::Routine::Handle h)
    {
        // The wait's test is first run in the next frame, and once per frame after that: each run is one step.
        eng::WaitUntil{[this] { return Step(); }}.await_suspend(h);
    }
    void await_resume() const noexcept {}
};

} // namespace

// The price of a swap that worked: the combining and matching paths of SwapRoutine call it, the
// swap back does not. A or B may be null if the piece went during the flight; they are only handed
// on to the tutorial.
void MatchManager::SpendMove(Item* A, Item* B)
{
    if (m_missionMgr)
    {
        m_missionMgr->MoveLimitApply();
        m_missionMgr->MissionInterval();
    }
    if (m_itemMgr)
    {
        m_itemMgr->Donut_IntervalApply();
        m_itemMgr->Spiral_IntervalApply();
        m_itemMgr->TimeBomb_IntervalApply();
        m_itemMgr->Mystery_IntervalApply();
        m_itemMgr->Chameleon_IntervalApply();
        m_itemMgr->Key_IntervalApply();
    }
    PlayContext& ctx = Ctx();
    ctx.SwitchingApply();
    if (m_ui && m_ui->IsTutorial()) m_ui->TutorialSwitchingApply(A, B);
    ctx.isItemStep = true;
}

eng::Routine MatchManager::SwapRoutine(Ref<Item> refA, Ref<Item> refB)
{
    Item* A = refA.Get();
    Item* B = refB.Get();
    if (!A || !B || !A->m_Board || !B->m_Board || !A->m_Board->IsNowItemSwitch() || !B->m_Board->IsNowItemSwitch())
        co_return;
    isSwitching = true;
    if (FocusContainsItem(A) || FocusContainsItem(B)) FocusInit();
    if (HintContainsItem(A) || HintContainsItem(B)) HintInit();
    PlayEffectSound("blockchange");
    Board* cellA = A->m_Board;
    Board* cellB = B->m_Board;
    const eng::Vec3 forward{0.0f, 0.0f, -1.0f};
    const eng::Vec3 lift{0.0f, 0.0f, -0.2f};
    const eng::Vec3 PA = cellA->GetBoardPos() + forward;
    const eng::Vec3 PB = cellB->GetBoardPos() + forward;
    A->Lock(true);
    B->Lock(true);
    const bool aRuns = A->CheckCombine(B->m_ItemType);
    const bool combine = aRuns || B->CheckCombine(A->m_ItemType);
    eng::Scene& scene = GetScene();

    if (combine)
    {
        B->GetObject().SetWorldPosition(PB - lift);
        co_await Slide{scene, 1.0f, {SlideLeg{refA, PA + lift, PB, 1.5f}}, true};
        A = refA.Get();
        B = refB.Get();
        if (A && A->m_ItemType == ItemType::JellyMon)
        {
            PlayEffectSound("popup");
            co_await Slide{scene, 2.0f, {SlideLeg{refA, PB, PA, 1.0f}}};
            if ((A = refA.Get())) A->ResetTransform();
        }
        A = refA.Get();
        B = refB.Get();
        if (A) A->Unlock(true);
        if (B) B->Unlock(true);
        Board* runnerCell = aRuns ? cellA : cellB;
        const ItemType partner = aRuns ? (B ? B->m_ItemType : ItemType::None) : (A ? A->m_ItemType : ItemType::None);
        if (A)
        {
            A->m_BrustEffect = false;
            A->m_BrustArround = false;
        }
        runnerCell->CombineBrust(partner);
        SpendMove(A, B);
        ComboPlus(false);
        SetStep(StepType::Matching);
        m_HintBoard = -1;
        isSwitching = false;
        co_return;
    }

    cellA->m_item = B; // the model swaps first; each piece keeps its cell link until the swap is final
    cellB->m_item = A;
    const bool matched = !cellA->FindMatchesAround().empty() || !cellB->FindMatchesAround().empty();
    co_await Slide{scene, 1.0f, {SlideLeg{refA, PA + lift, PB, 1.5f}, SlideLeg{refB, PB - lift, PA, 0.5f}}, true};
    A = refA.Get();
    B = refB.Get();
    if (!matched)
    {
        PlayEffectSound("popup");
        cellA->m_item = A;
        cellB->m_item = B;
        co_await Slide{scene, 2.0f, {SlideLeg{refA, PB, PA, 1.0f}, SlideLeg{refB, PA, PB, 1.0f}}};
        if ((A = refA.Get()))
        {
            A->ResetTransform();
            A->Unlock(true);
        }
        if ((B = refB.Get()))
        {
            B->ResetTransform();
            B->Unlock(true);
        }
        isSwitching = false;
        co_return;
    }
    if (A) A->m_Board = cellB;
    if (B) B->m_Board = cellA;
    for (Item* i : {A, B})
        if (i)
        {
            i->ResetTransform();
            i->Unlock(true);
        }
    cellA->IsMatchingCheck = true;
    cellB->IsMatchingCheck = true;
    SpendMove(A, B);
    SetStep(StepType::Matching);
    m_HintBoard = -1;
    isSwitching = false;
}

} // namespace m3
