// The head-up display's bottom row: booster slots (arming, aiming, the use sequence), the pause button, the
// rewarded-ad button and the top banner's retry.
//
// Sections: binding - arming - use - slots - jelly monster - ad button - banner

#include <algorithm>
#include <string>

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/IAdManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "pieces/Item.h"
#include "ui/hud/IHudServices.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/widgets/AtlasManager.h"
#include "ui/widgets/ScaleAnimator.h"
#include "ui/widgets/UIBlock.h"

namespace m3
{
namespace
{

// Ids of the texts handed to the notice and to the two ad windows; the wording itself is looked up
// elsewhere.
constexpr int kTextNoAd = 199;
constexpr int kTextAdTitle = 288;
constexpr int kTextAdBody = 289;
constexpr int kTextRewardTitle = 18;
constexpr int kTextRewardBody = 252;
// The order matters: AdRewardIcon switches on these indices and AdReward passes the same index on
// to the match, so a new kind needs a place in all of them.
constexpr int kAdRewardKinds = 5; // Line_X, Line_Y, Line_C, Bomb, Rainbow
constexpr const char* kPlayState = "Play";

// Null counts as hidden, so a slot whose cover was not found reads as uncovered in CashItemUpdate.
bool IsShown(const eng::Object* o) { return o && o->ActiveSelf(); }

// Accepts null, which lets callers pass whatever the binding did or did not find, and calls
// SetActive only when the object's own flag really changes.
void Show(eng::Object* o, bool on)
{
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// A booster animation still runs while its animator plays a clip that has not ended.
bool Playing(const eng::Object& o)
{
    // An object without an animator is never playing, so the scenes below fall through their wait
    // loops and start the ability at once.
    const eng::Animator* a = o.Get<eng::Animator>();
    return a && !a->CurrentState().empty() && !a->HasEnded();
}

// Moves o to sibling position `index` counted before o leaves its place, so "index" names the slot it ends up
// just in front of whatever stood there.
void MoveBefore(eng::Object& o, int index)
{
    // With siblings A B C D, moving A (0) to index 2 must set 1, since C slides down to 1 once A
    // is out: B A C D. Moving D (3) to index 1 needs no correction: A D B C.
    const int at = o.SiblingIndex();
    o.SetSiblingIndex(at < index ? index - 1 : index);
}

} // namespace

// ---- binding ---------------------------------------------------------------------------------------------------

void UI_ThreeMatch::BuildBoosters(eng::Object& root)
{
    // Slot i is bound to the object named C_Item(i + 1), and i is also the CashItem value and the
    // index used for the stock. Missing children leave null entries, which the rest of the class
    // tolerates.
    for (int i = 0; i < kCashItemCount; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        eng::Object* slot = root.FindChild("HUD/C_Item" + std::to_string(i + 1));
        m_cashItem[k] = slot;
        m_cashItemImgs[k] = slot ? slot->FindChild("Img") : nullptr;
        m_cashItemCovers[k] = slot ? slot->FindChild("Cover") : nullptr;
        eng::Object* label = slot ? slot->FindChild("Badge/Count") : nullptr;
        m_cashItemLabels[k] = label ? label->Get<eng::UiText>() : nullptr;
        m_cashItemPlus[k] = slot ? slot->FindChild("Plus") : nullptr;
        if (eng::Button* b = slot ? slot->Get<eng::Button>() : nullptr)
            b->onClick.Subscribe([this, slot] { ButtonClick(*slot); });
    }
    m_pauseButton = root.FindChild("HUD/Pause");
    if (eng::Button* b = m_pauseButton ? m_pauseButton->Get<eng::Button>() : nullptr)
        b->onClick.Subscribe([this] { ButtonClick(*m_pauseButton); });
    m_editorButton = root.FindChild("HUD/Editor");
    if (eng::Button* b = m_editorButton ? m_editorButton->Get<eng::Button>() : nullptr)
        b->onClick.Subscribe(
            [this]
            {
                if (match) match->GoToEditor();
            });
    m_adButton = root.FindChild("HUD/AdClick");
    if (m_adButton)
    {
        if (eng::Button* b = m_adButton->Get<eng::Button>()) b->onClick.Subscribe([this] { AdClick(); });
        eng::Object* icon = m_adButton->FindChild("Icon");
        m_adIcon = icon ? icon->Get<eng::UiImage>() : nullptr;
        // Its pulse while it waits for a tap; paused while it pops in.
        if (!m_adButton->Get<ScaleAnimator>())
        {
            ScaleAnimator& pulse = m_adButton->Add<ScaleAnimator>();
            pulse.m_from = {1.0f, 1.0f, 1.0f};
            pulse.m_to = {1.08f, 1.08f, 1.0f};
            pulse.m_duration = 0.6f;
        }
        // Hidden until SetAdBtn finds a rewarded ad ready.
        m_adButton->SetActive(false);
    }
    m_jellyMonText = root.FindChild("HUD/JellyMonText");
    // The overlay's two bars act as a cancel area: a tap on either one disarms the booster or ends
    // the jelly monster choice.
    if (m_Block)
        for (const char* bar : {"Top", "Bottom"})
            if (eng::Object* o = m_Block->FindChild(bar))
                if (eng::Button* b = o->Get<eng::Button>()) b->onClick.Subscribe([this] { OnClickItemBlock(); });
    m_hammerPool.templ = root.FindChild("Templates/PF_Cash_Hammer");
    m_bombPool.templ = root.FindChild("Templates/PF_Cash_Bomb");
    m_thunderPool.templ = root.FindChild("Templates/PF_Cash_Thunder");
    // One copy of each animation is made up front, so the first use of a booster need not create
    // it in the middle of play.
    for (Pool* p : {&m_hammerPool, &m_bombPool, &m_thunderPool})
    {
        p->popup = false;
        Prewarm(*p, 1);
    }
    // The reward is drawn before any ad is offered, because the button already shows its icon.
    m_adRewardItem = DrawAdReward();
}

eng::Object* UI_ThreeMatch::CashItemSlot(int index) const
{
    // Null means either an index out of range or a slot that the binding did not find.
    return index >= 0 && index < kCashItemCount ? m_cashItem[static_cast<std::size_t>(index)] : nullptr;
}

void UI_ThreeMatch::ButtonClick(const eng::Object& obj)
{
    const std::string_view name = obj.Name();
    if (name == "Pause")
    {
        // Not while a swap runs, nor while a booster is on its way to the board: the pause would land mid-move.
        if (!match || match->m_StepType != StepType::Wait || match->isSwitching || m_cashUseRunning > 0) return;
        if (services) services->OpenPauseWindow();
        return;
    }
    for (int i = 0; i < kCashItemCount; ++i)
    {
        // The object's name is the only link back to the index: "C_Item3" gives i = 2. Renaming a
        // slot in the layout breaks both this and the lookup in BuildBoosters.
        if (name != "C_Item" + std::to_string(i + 1)) continue;
        SelectCashItemObject = &obj;
        const auto c = static_cast<CashItem>(i);
        // A tap on the armed slot disarms it, while a tap on another slot asks for that one
        // directly. With Bomb armed, Bomb gives None and Hammer gives Hammer.
        CashItemSelect(SelectCashItem == c ? CashItem::None : c);
        return;
    }
}

// ---- arming ----------------------------------------------------------------------------------------------------

void UI_ThreeMatch::BlockToFront()
{
    if (!m_Block) return;
    // Sibling indices compare only under one parent, so slots living elsewhere are skipped; if
    // none shares the overlay's parent, highest stays -1 and the overlay is left where it is.
    int highest = -1;
    for (const eng::Object* slot : m_cashItem)
        if (slot && slot->Parent() == m_Block->Parent()) highest = std::max(highest, slot->SiblingIndex());
    // Undoes the raising of an armed slot. With the overlay at 4 and the raised slot at 5, the
    // call asks for 6, which becomes 5 once the overlay is out, and the slot drops back to 4.
    if (highest >= 0) MoveBefore(*m_Block, highest + 1);
}

void UI_ThreeMatch::CashItemSelect(CashItem c)
{
    // Arming and disarming are both refused outside the Wait step, and asking for the current
    // state does nothing, so the overlay and touch state are not set twice.
    if (!match || match->m_StepType != StepType::Wait || c == SelectCashItem) return;
    if (c == CashItem::None)
    {
        SelectCashItem = CashItem::None;
        // Reordered before hiding, so the overlay covers every slot beside it the next time it is
        // shown.
        BlockToFront();
        Show(m_Block, false);
        match->SetTouchState(TouchState::Switching);
        Show(m_jellyMonText, false);
        return;
    }
    const int i = static_cast<int>(c);
    // The stock is checked before anything changes: with Bomb armed, a tap on an empty Lightning
    // slot opens the buy window and leaves Bomb armed.
    if (!services || services->GetItemCount(i) <= 0)
    {
        if (services) services->OpenItemBuyWindow(i);
        return;
    }
    SelectCashItem = c;
    // From here on the index is a valid slot, since None has returned above.
    eng::Object* slot = m_cashItem[static_cast<std::size_t>(i)];
    // The armed slot stays lit in front of the overlay while the rest of the screen dims.
    if (slot && m_Block && slot->Parent() == m_Block->Parent()) MoveBefore(*slot, m_Block->SiblingIndex() + 1);
    Show(m_Block, true);
    // This state lasts while a booster is armed; disarming returns it to Switching.
    match->SetTouchState(TouchState::CashItemUse);
    Show(m_jellyMonText, false);
}

// Cancels without the step check of CashItemSelect, and also resets the pending jelly monster,
// because JellyMon_Select shows the same overlay for its own choice.
void UI_ThreeMatch::OnClickItemBlock()
{
    BlockToFront();
    Show(m_Block, false);
    SelectCashItem = CashItem::None;
    if (match)
    {
        match->Ctx().m_BrustJellyMon.Reset();
        match->SetTouchState(TouchState::Switching);
    }
}

bool UI_ThreeMatch::BlockShown() const { return IsShown(m_Block); }

// ---- use -------------------------------------------------------------------------------------------------------

void UI_ThreeMatch::CashItemUse(Board& board)
{
    // Does nothing unless a booster is armed, so the caller need not check first.
    if (SelectCashItem == CashItem::None || !match) return;
    if (SelectCashItem == CashItem::Lightning)
    {
        // Only the lightning depends on the piece in the cell; the hammer and the bomb accept any
        // board cell.
        const Item* piece = board.GetItem();
        if (!piece || piece->m_Color == ColorType::None) return; // stays armed: it needs a colour to strike
    }
    match->FocusInit();
    match->HintInit();
    ++m_cashUseRunning; // before the routine: a lightning that does not animate starts its ability at once
    // The routine gets its own copy of the armed booster, because CashItemUseApply clears
    // SelectCashItem right after. The board is passed as a pointer and must outlive the animation.
    StartRoutine(C0_CashItemUse(&board, SelectCashItem));
    CashItemUseApply();
}

void UI_ThreeMatch::CashItemUseApply()
{
    // Read first: CashItemSelect below resets SelectCashItem, and the index would be lost.
    const int i = static_cast<int>(SelectCashItem);
    if (services) (void)services->SubItem(i, 1);
    // Follows the subtraction, so the slot is redrawn from the stock that is left: 3 to 2 changes
    // the badge, 1 to 0 swaps it for the plus.
    CashItemUpdate(i);
    // Must come before the lock below, since disarming sets the touch state to Switching and would
    // overwrite NotTouch.
    CashItemSelect(CashItem::None);
    // No swap may run beside the booster: the board takes touches again once its ability has started.
    if (m_cashUseRunning > 0 && match) match->SetTouchState(TouchState::NotTouch);
}

// Every scene calls this once through its callback, when the animation is over or there is none.
// That single call balances the increment in CashItemUse; a path that skipped it would leave the
// board locked and the pause button dead.
void UI_ThreeMatch::StartAbility(Board* board, CashItem c)
{
    if (abilities && board)
    {
        switch (c)
        {
        case CashItem::Hammer:
            StartRoutine(abilities->Hammer(board, {}));
            break;
        case CashItem::Bomb:
            StartRoutine(abilities->CrossBomb(board, {}));
            break;
        case CashItem::Lightning:
            StartRoutine(abilities->ColorThunder(board, {}));
            break;
        case CashItem::None:
            break;
        }
    }
    // The count drops even when no ability could start, so the lock is still released. With two
    // uses running, 2 to 1 keeps the board locked and 1 to 0 frees it. Touches return only if the
    // state is still NotTouch, so a state set meanwhile by other code survives, and not while a
    // window locks touch.
    if (m_cashUseRunning > 0 && --m_cashUseRunning == 0 && match && match->m_TouchState == TouchState::NotTouch &&
        !(services && services->WindowLocksTouch()))
        match->SetTouchState(TouchState::Switching);
}

// Runs the scene that matches the booster and waits for it to end; the ability is started from
// inside the scene, not here.
eng::Routine UI_ThreeMatch::C0_CashItemUse(Board* board, CashItem c)
{
    const int i = static_cast<int>(c);
    if (i < 0 || i >= kCashItemCount) co_return;
    // Captures the booster by value, as SelectCashItem is normally None again by the time the
    // animation ends.
    auto ability = [this, board, c] { StartAbility(board, c); };
    eng::RoutineId scene{};
    switch (c)
    {
    case CashItem::Hammer:
        scene = StartRoutine(Co_Hammer_Scene(board, ability));
        break;
    case CashItem::Bomb:
        scene = StartRoutine(Co_Bomb_Scene(board, ability));
        break;
    default:
        scene = StartRoutine(Co_Thunder_Scene(board, ability));
        break;
    }
    co_await eng::WaitRoutine{scene};
    // Counted only after the scene has finished, so CashUseCount lags behind the tap and the stock
    // by the length of the animation.
    ++m_cashUseCnt[static_cast<std::size_t>(i)];
}

eng::Vec2 UI_ThreeMatch::PanelPointOfCell(const Board& board) const
{
    // Depth is dropped; only x and y matter on the flat panel.
    const eng::Vec3 w = board.GetObject().WorldPosition();
    return PanelPointOfWorld({w.x, w.y});
}

// Takes a pooled copy and puts it over the cell, returning null when the pool has none to give.
// The bomb and the thunder use it as is; the hammer places itself because of its image offset.
eng::Object* UI_ThreeMatch::PlaceAnimation(Pool& pool, const Board& board)
{
    eng::Object* o = Take(pool);
    if (!o) return nullptr;
    // A pooled copy may come back with another scale, so it is set afresh on each use.
    o->SetLocalScale({1.0f, 1.0f, 1.0f});
    const eng::Vec2 p = PanelPointOfCell(board);
    if (auto* rt = o->Get<eng::RectTransform>())
        rt->SetAnchoredPosition(p);
    else
        o->SetLocalPosition({p.x, p.y, 0.0f});
    return o;
}

eng::Routine UI_ThreeMatch::Co_Hammer_Scene(Board* board, std::function<void()> ability)
{
    eng::Object* o = Take(m_hammerPool);
    if (!o)
    {
        ability(); // no animation to show: the booster still works
        co_return;
    }
    // The hammer's head hangs off its image: the image goes to the root while it is placed, and the root moves by
    // that offset instead, so the swing's pivot stays where the art put it.
    eng::Object* image = o->FindChild("Image");
    eng::RectTransform* imageRt = image ? image->Get<eng::RectTransform>() : nullptr;
    // Suppose the image sits at (20, 50) and the cell at (100, -30): the image goes to (0, 0) and
    // the root to (120, 20), so the picture lands where it would have been, but the root now lies
    // on the image's point.
    const eng::Vec2 p = imageRt ? imageRt->AnchoredPosition() : eng::Vec2{};
    if (imageRt) imageRt->SetAnchoredPosition({0.0f, 0.0f});
    o->SetLocalScale({1.0f, 1.0f, 1.0f});
    const eng::Vec2 at = PanelPointOfCell(*board);
    if (auto* rt = o->Get<eng::RectTransform>()) rt->SetAnchoredPosition({at.x + p.x, at.y + p.y});
    if (auto* a = o->Get<eng::Animator>()) (void)a->Play(kPlayState);
    // Checked once per frame; the ability waits for the whole swing.
    while (Playing(*o))
        co_await eng::NextFrame{};
    ability();
    // Put back before the copy returns to the pool, because the next use reads its offset from the
    // image. Left at zero, the following hammer would land off by that offset.
    if (imageRt) imageRt->SetAnchoredPosition(p);
    Give(m_hammerPool, *o);
    // Holds the scene open one more frame, so C0_CashItemUse counts the use a frame after the
    // ability has started.
    co_await eng::NextFrame{};
}

eng::Routine UI_ThreeMatch::Co_Bomb_Scene(Board* board, std::function<void()> ability)
{
    eng::Object* o = PlaceAnimation(m_bombPool, *board);
    if (o)
        if (auto* a = o->Get<eng::Animator>()) (void)a->Play(kPlayState);
    // A null copy skips the wait, and the ability still runs below.
    while (o && Playing(*o))
        co_await eng::NextFrame{};
    ability();
    if (o) Give(m_bombPool, *o);
}

eng::Routine UI_ThreeMatch::Co_Thunder_Scene(Board* board, std::function<void()> ability)
{
    // Its animator starts by itself when the copy is taken; one that does not strikes at once.
    eng::Object* o = PlaceAnimation(m_thunderPool, *board);
    while (o && Playing(*o))
        co_await eng::NextFrame{};
    // Started before the copy goes back, as in the other scenes, so no frame passes between the
    // end of the animation and the effect.
    ability();
    if (o) Give(m_thunderPool, *o);
}

int UI_ThreeMatch::CashUseCount(int index) const
{
    return index >= 0 && index < kCashItemCount ? m_cashUseCnt[static_cast<std::size_t>(index)] : 0;
}

// ---- slots -----------------------------------------------------------------------------------------------------

void UI_ThreeMatch::CashItemInit()
{
    // Sets only cover against picture. CashItemUpdate reads the cover to decide on badge and plus,
    // so it has to run after this for them to match.
    for (int i = 0; i < kCashItemCount; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        const bool covered = services && services->IsCovered(i);
        Show(m_cashItemCovers[k], covered);
        Show(m_cashItemImgs[k], !covered);
    }
}

void UI_ThreeMatch::Pop(eng::Object& o)
{
    // A pop already running on the object is dropped first; two sequences would otherwise both
    // write its scale. The new one takes half a second and ends at 1.0 wherever the old one
    // stopped.
    GetScene().Tweens().KillTarget(o.Key());
    GetScene().Tweens().Play(eng::Sequence()
                                 .Append(eng::ScaleTo(o, 1.3f, 0.3f).SetEase(eng::Ease::OutBack))
                                 .Append(eng::ScaleTo(o, 1.0f, 0.2f).SetEase(eng::Ease::InBack))
                                 .SetTarget(o.Key()));
}

// Leaves at most one mark on a slot: nothing when covered, the plus at zero stock, the badge
// otherwise. Both are hidden first, so no branch has to clear the other's mark. Without services
// the stock counts as zero.
void UI_ThreeMatch::CashItemUpdate(int index)
{
    if (index < 0 || index >= kCashItemCount) return;
    const auto k = static_cast<std::size_t>(index);
    eng::UiText* label = m_cashItemLabels[k];
    // The badge is the label's parent, so hiding it takes the number along.
    eng::Object* badge = label ? label->GetObject().Parent() : nullptr;
    Show(badge, false);
    Show(m_cashItemPlus[k], false);
    if (IsShown(m_cashItemCovers[k])) return;
    const int stock = services ? services->GetItemCount(index) : 0;
    if (stock <= 0)
    {
        Show(m_cashItemPlus[k], true);
        if (m_cashItemPlus[k]) Pop(*m_cashItemPlus[k]);
        return;
    }
    Show(badge, true);
    const std::string text = std::to_string(stock);
    // Only a changed number pops: a refresh at 3 with "3" on the label is silent, while 3 to 2
    // rewrites and pops it.
    if (label && label->Text() != text)
    {
        label->SetText(text);
        Pop(label->GetObject());
    }
}

void UI_ThreeMatch::TutorialCashItemInit(int index)
{
    if (index < 0 || index >= kCashItemCount) return;
    const auto k = static_cast<std::size_t>(index);
    // Uncovered before the update, which would otherwise return early and show neither badge nor
    // plus.
    Show(m_cashItemCovers[k], false);
    Show(m_cashItemImgs[k], true);
    CashItemUpdate(index);
}

bool UI_ThreeMatch::CashItemCovered(int index) const
{
    return index >= 0 && index < kCashItemCount && IsShown(m_cashItemCovers[static_cast<std::size_t>(index)]);
}

bool UI_ThreeMatch::CashItemPlusShown(int index) const
{
    return index >= 0 && index < kCashItemCount && IsShown(m_cashItemPlus[static_cast<std::size_t>(index)]);
}

bool UI_ThreeMatch::CashItemCountShown(int index) const
{
    if (index < 0 || index >= kCashItemCount) return false;
    const eng::UiText* label = m_cashItemLabels[static_cast<std::size_t>(index)];
    // Tests the badge rather than the label, since it is the badge that CashItemUpdate switches.
    return label && IsShown(label->GetObject().Parent());
}

std::string UI_ThreeMatch::CashItemCountText(int index) const
{
    if (index < 0 || index >= kCashItemCount) return {};
    const eng::UiText* label = m_cashItemLabels[static_cast<std::size_t>(index)];
    return label ? label->Text() : std::string{};
}

// ---- jelly monster ---------------------------------------------------------------------------------------------

void UI_ThreeMatch::JellyMon_Select(bool var)
{
    // No slot is raised here, so the overlay dims all the boosters beside it during the choice,
    // unlike when one is armed.
    BlockToFront();
    Show(m_Block, var);
    Show(m_jellyMonText, var);
}

// ---- ad button -------------------------------------------------------------------------------------------------

int UI_ThreeMatch::DrawAdReward() { return m_random.Range(0, kAdRewardKinds); }

std::string UI_ThreeMatch::AdRewardIcon() const
{
    // The two line kinds, 0 and 1, share a picture; the default covers Rainbow, index 4.
    switch (m_adRewardItem)
    {
    case 0:
    case 1:
        return "Mission_L";
    case 2:
        return "Mission_C";
    case 3:
        return "Mission_B";
    default:
        return "Mission_R";
    }
}

bool UI_ThreeMatch::AdButtonShown() const { return IsShown(m_adButton); }

void UI_ThreeMatch::SetAdBtn(bool bActive)
{
    IAdManager* ads = services ? services->Ads() : nullptr;
    if (!m_adButton) return;
    if (ads && ads->IsAdRewardedReady() && bActive)
    {
        // Already on screen: repeated calls must not replay the sound and the pop-in.
        if (m_adButton->ActiveSelf()) return;
        if (sound) sound("ad_box");
        if (m_adIcon) m_adIcon->sprite = AtlasManager::GetSprite(AdRewardIcon());
        ScaleAnimator* pulse = m_adButton->Get<ScaleAnimator>();
        // The pulse and the pop-in both drive the scale, so the pulse is rewound and held until
        // the pop-in has finished.
        if (pulse)
        {
            pulse->ResetToBeginning();
            pulse->Pause();
        }
        // Zeroed before activation, so the button is not seen at full size for a frame.
        m_adButton->SetLocalScale({0.0f, 0.0f, 0.0f});
        m_adButton->SetActive(true);
        eng::Object& b = *m_adButton;
        GetScene().Tweens().KillTarget(b.Key());
        // Grows from 0 to 1.2 in 0.3 s, holds 0.5 s and settles at 1.0 in 0.2 s. After this full
        // second the pulse takes over at 1.0, the scale it starts from when added by
        // BuildBoosters, so there is no jump.
        GetScene().Tweens().Play(eng::Sequence()
                                     .Append(eng::ScaleTo(b, 1.2f, 0.3f).SetEase(eng::Ease::OutQuart))
                                     .AppendInterval(0.5f)
                                     .Append(eng::ScaleTo(b, 1.0f, 0.2f).SetEase(eng::Ease::InQuart))
                                     .OnComplete(
                                         [pulse]
                                         {
                                             if (pulse) pulse->PlayForward();
                                         })
                                     .SetTarget(b.Key()));
        return;
    }
    if (m_adButton->ActiveSelf())
    {
        // Stops a pop-in that is still under way, so it no longer writes the scale that is reset
        // here.
        GetScene().Tweens().KillTarget(m_adButton->Key());
        m_adButton->SetLocalScale({1.0f, 1.0f, 1.0f});
        m_adButton->SetActive(false);
    }
}

void UI_ThreeMatch::AdClick()
{
    // The ad is offered only while the match is in play and at rest, and only if
    // GetNormalItemBoard finds a board.
    if (!match || match->m_MatchState != MatchState::Playing || match->m_StepType != StepType::Wait ||
        !match->GetNormalItemBoard() || !services)
        return;
    IAdManager* ads = services->Ads();
    if (!ads || !ads->IsAdRewardedReady())
    {
        services->OpenNotice(kTextNoAd);
        // Asks for a video now, so that a later tap may find one ready.
        if (ads) ads->LoadRewardedVideo();
        return;
    }
    services->OpenTwoButton(kTextAdTitle, kTextAdBody, 1, AdRewardIcon(), [this] { StartRoutine(ShowAd()); });
}

eng::Routine UI_ThreeMatch::ShowAd()
{
    co_await eng::NextFrame{};
    // Fetched again after the frame's wait instead of being carried over from AdClick.
    IAdManager* ads = services ? services->Ads() : nullptr;
    if (!ads) co_return;
    ads->ShowRewardedVideo("InGame",
                           [this](bool watched)
                           {
                               // A video that was not watched through reports false and gives
                               // nothing; the drawn reward stays for the next try.
                               if (watched) AdReward();
                           });
}

void UI_ThreeMatch::AdReward()
{
    Show(m_adButton, false);
    if (!services) return;
    services->OpenOneButton(kTextRewardTitle, kTextRewardBody, 1, AdRewardIcon(),
                            [this]
                            {
                                // Granted before the redraw, so the item matches the icon shown.
                                // With 3 drawn, the button and both windows show Mission_B, the
                                // match receives 3, and only then is the next reward drawn.
                                if (match) match->AdReward_Item(m_adRewardItem);
                                m_adRewardItem = DrawAdReward();
                            });
}

// ---- banner ----------------------------------------------------------------------------------------------------

void UI_ThreeMatch::StartBanner()
{
    // A restart ends the earlier retry loop, so two never run side by side.
    if (m_bannerRoutine != eng::RoutineId{}) StopRoutine(m_bannerRoutine);
    m_bannerRoutine = {};
    IAdManager* ads = services ? services->Ads() : nullptr;
    // Runs even without ads, where it moves the bar back to its full height. Services cannot be
    // null once ads is set, as ads came from it.
    ReserveBannerStrip(ads && !services->IsAdFree());
    if (!ads) return;
    ads->Init();
    // No retry loop is needed for an ad-free player or when the banner shows at the first try.
    if (services->IsAdFree() || ads->Banner_Top_Show()) return;
    m_bannerRoutine = StartRoutine(Co_Banner());
}

void UI_ThreeMatch::ReserveBannerStrip(bool reserve)
{
    // The banner comes a moment after the stage opens: its strip is kept free from the start, so that neither the
    // top bar nor the board has to move when it shows, and nothing of the bar is hidden under it.
    const float inset = reserve ? kBannerStrip : 0.0f;
    // Computed from the stored resting height, not the current one, so repeated calls do not add
    // up: resting at -40 with a strip of 100 gives -140 each time, and -40 again when released.
    if (eng::RectTransform* rt = m_topBar ? m_topBar->Get<eng::RectTransform>() : nullptr)
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, m_topBarY - inset});
    if (eng::RectTransform* rt = m_topPoint ? m_topPoint->Get<eng::RectTransform>() : nullptr)
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, m_topPointY - inset});
}

eng::Routine UI_ThreeMatch::Co_Banner()
{
    int count = 0;
    for (;;)
    {
        co_await eng::WaitSeconds{kBannerRetrySeconds};
        IAdManager* ads = services ? services->Ads() : nullptr;
        if (!ads) break;
        // Only checks that find no banner ready use up the retries. With kBannerRetries at 3, the
        // fourth such check ends the loop; a ready banner that fails to show is tried again after
        // the next wait.
        if (ads->IsBannerTopReady())
        {
            if (ads->Banner_Top_Show()) break;
        }
        else if (++count > kBannerRetries)
            break;
    }
    // Cleared on the way out, so StartBanner does not try to stop a routine that has already
    // ended.
    m_bannerRoutine = {};
}

} // namespace m3
