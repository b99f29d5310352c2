/*
 * Runs the gift box from the closed lid to the credited reward. An Open function opens the window
 * and then fills its slots; OnClickOpen shakes the box, ViewItem reveals the slots, and
 * OnClickRecv pays out and closes. Between reveal and payout one rewarded ad may double the first
 * two slots or add the third, as isAditem decides. m_phase gates every click, so a step runs only
 * in its turn. The tweens that move the box and slots carry the window object's key, which lets
 * OnInit stop them.
 */
#include "ui/windows/AdRewardWindow.h"

#include "core/IAdManager.h"
#include "core/NumberFormat.h"
#include "core/PlayerAssetManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

namespace
{

constexpr float kMoveTime = 0.1f;
constexpr const char* kAdPlacement = "AdRewardWindow";

std::string CountText(int count) { return "x" + FormatN0(count); }

// Hidden parts are laid out again from their rectangle when they show, so the rectangle moves too.
void Place(eng::Object* o, eng::Vec3 p)
{
    if (!o) return;
    if (auto* rect = o->Get<eng::RectTransform>()) rect->SetAnchoredPosition({p.x, p.y});
    o->SetLocalPosition(p);
}

} // namespace

// None also maps to the coin picture; that does not show, because the slots of type None stay
// hidden at the reveal.
std::string AdRewardWindow::ItemImage(ItemType type)
{
    switch (type)
    {
    case ItemType::Item1:
        return "tool_01";
    case ItemType::Item2:
        return "tool_02";
    case ItemType::Item3:
        return "tool_03";
    default:
        return "coin";
    }
}

// The lower bound is inclusive and the upper one exclusive. The cast relies on the booster values
// of ItemType being equal to the wallet's item indexes.
AdRewardWindow::ItemType AdRewardWindow::Booster(int index)
{
    if (index < PlayerAssetManager::ITEM_IDX_MIN || index >= PlayerAssetManager::ITEM_IDX_MAX) return ItemType::None;
    return static_cast<ItemType>(index);
}

void AdRewardWindow::Credit(PlayerAssetManager& wallet, ItemType type, int count)
{
    if (type == ItemType::None || count <= 0) return;
    if (type == ItemType::Gold)
    {
        wallet.AddCoin(count, true);
        return;
    }
    // A refused booster is only logged; the caller gets no result and goes on with the remaining
    // slots.
    if (!wallet.AddItem(static_cast<int>(type), count))
        eng::LogInfo("ui", "reward window: booster " + std::to_string(static_cast<int>(type)) + " x" +
                               std::to_string(count) + " was not booked");
}

AdRewardWindow* AdRewardWindow::OpenHotTimeGift(WindowManager& windows, int titleId, int messageId, int coins)
{
    auto* w = windows.Open<AdRewardWindow>(WindowIds::ad_reward_window, true);
    // The slots are filled after Open because OnInit clears the types, counts and callback; values
    // set before it would be lost. The null callback is skipped at payout.
    if (!w) return nullptr;
    w->SetItem(windows.LocalizeText(titleId), windows.LocalizeText(messageId), ItemType::Gold, ItemType::None, coins, 0,
               nullptr);
    return w;
}

AdRewardWindow* AdRewardWindow::OpenRewardBox(WindowManager& windows, int coins, const FreeBoxPrize& prize)
{
    auto* w = windows.Open<AdRewardWindow>(WindowIds::ad_reward_window, true);
    if (!w) return nullptr;
    w->SetItem(windows.LocalizeText(kTitleText), windows.LocalizeText(kInfoText), ItemType::Gold, ItemType::None, coins,
               0, [](int, int, int) {});
    // Coins are picked out first, since Booster only knows booster indexes. An unknown prize type
    // becomes None with count 0: its slot stays hidden and nothing is booked for it. SetAdItem
    // still marks the ad as an extra prize, so the coins are not doubled either.
    const ItemType type = prize.type == FreeBoxPrize::kPrizeCoins ? ItemType::Gold : Booster(prize.type);
    w->SetAdItem(type, type == ItemType::None ? 0 : prize.count);
    return w;
}

void AdRewardWindow::OnCreated()
{
    m_boxSprite = Part("Panel/Box");
    m_boxOpenSprite = Part("Panel/BoxOpen");
    m_titleLabel = TextPart("Panel/Ribbon/Title");
    m_infoLabel = TextPart("Panel/Info");
    // Layout names count from 1 and the arrays from 0, so "Panel/Slot1" is m_slot[0].
    for (int i = 0; i < 3; ++i)
    {
        const std::string slot = "Panel/Slot" + std::to_string(i + 1);
        m_slot[i] = Part(slot);
        m_item[i] = ImagePart(slot + "/Item");
        m_itemLabel[i] = TextPart(slot + "/Count");
    }
    m_openBtn = Part("Panel/OnClickOpen");
    m_RecvBtn = Part("Panel/OnClickRecv");
    m_adsBtn = Part("Panel/OnClickAd");
    m_adItemSptite = ImagePart("Panel/OnClickAd/Item");
    m_adItemCount = TextPart("Panel/OnClickAd/Count");
    BindButton("Panel/OnClickOpen", [this] { OnClickOpen(); });
    BindButton("Panel/OnClickRecv", [this] { OnClickRecv(); });
    BindButton("Panel/OnClickAd", [this] { OnClickAd(); });
}

// Puts everything back to the closed box, since the last opening may have left slots moved, labels
// scaled and buttons hidden.
void AdRewardWindow::OnInit()
{
    isAdShow = false;
    isAditem = false;
    m_phase = Phase::Closed;
    m_recvCall = nullptr;
    // Stops tweens left from an earlier opening before the parts are reset. Otherwise they could
    // go on moving the slots, or their completion could reveal the rewards of a box that is closed
    // again.
    GetScene().Tweens().KillTarget(GetObject().Key());
    WindowManager::SetActive(m_boxSprite, true);
    WindowManager::SetActive(m_boxOpenSprite, false);
    if (m_boxSprite) m_boxSprite->SetLocalEuler({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i)
    {
        WindowManager::SetActive(m_slot[i], false);
        Place(m_slot[i], {0.0f, 0.0f, 0.0f});
        if (m_itemLabel[i]) m_itemLabel[i]->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
        m_itemType[i] = ItemType::None;
        m_itemCount[i] = 0;
    }
    WindowManager::SetActive(m_openBtn, true);
    WindowManager::SetActive(m_RecvBtn, false);
    WindowManager::SetActive(m_adsBtn, false);
    Place(m_RecvBtn, {-kButtonsX, kButtonsY, 0.0f});
    Place(m_adsBtn, {kButtonsX, kButtonsY, 0.0f});
    // The ad button starts as the doubling offer, "x2" without a picture. SetAdItem turns it into
    // the extra prize: the prize's count, shifted 50 to the right, beside its picture.
    if (m_adItemCount)
    {
        Place(&m_adItemCount->GetObject(), {0.0f, 0.0f, 0.0f});
        m_adItemCount->SetText(CountText(2));
    }
    if (m_adItemSptite) WindowManager::SetActive(&m_adItemSptite->GetObject(), false);
    const std::pair<const char*, int> labels[] = {{"Panel/OnClickOpen/Label", kOpenText},
                                                  {"Panel/OnClickRecv/Label", kTakeText}};
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
}

// Records the reward and dresses its slot without showing it; ViewItem and AdWatched decide on
// visibility. The slot index is not checked and must be 0 to 2.
void AdRewardWindow::ShowSlot(int slot, ItemType type, int count)
{
    m_itemType[slot] = type;
    m_itemCount[slot] = count;
    if (m_item[slot]) m_item[slot]->sprite = OneButtonWindow::SpriteFor(ItemImage(type));
    if (m_itemLabel[slot]) m_itemLabel[slot]->SetText(CountText(count));
}

void AdRewardWindow::SetItem(const std::string& titleText, const std::string& infoText, ItemType slotType1,
                             ItemType slotType2, int count1, int count2, RecvCall recvCall)
{
    if (m_titleLabel) m_titleLabel->SetText(titleText);
    if (m_infoLabel) m_infoLabel->SetText(infoText);
    ShowSlot(0, slotType1, count1);
    ShowSlot(1, slotType2, count2);
    m_recvCall = std::move(recvCall);
}

// Switches the ad from doubling to the extra prize. It has to follow the OnInit of the same
// opening, which resets isAditem.
void AdRewardWindow::SetAdItem(ItemType slotType3, int count3)
{
    isAditem = true;
    ShowSlot(2, slotType3, count3);
    if (m_adItemSptite)
    {
        m_adItemSptite->sprite = OneButtonWindow::SpriteFor(ItemImage(slotType3));
        WindowManager::SetActive(&m_adItemSptite->GetObject(), true);
    }
    if (m_adItemCount)
    {
        m_adItemCount->SetText(CountText(count3));
        Place(&m_adItemCount->GetObject(), {50.0f, 0.0f, 0.0f});
    }
}

// The bounds are tested before the array is read, so an index outside 0 to 2 gives false.
bool AdRewardWindow::SlotShown(int slot) const
{
    return slot >= 0 && slot < 3 && m_slot[slot] && m_slot[slot]->ActiveSelf();
}

void AdRewardWindow::OnClickOpen()
{
    // Leaving Closed at once makes a second tap during the shake do nothing, so the animation and
    // the reveal run once.
    if (m_phase != Phase::Closed) return;
    m_phase = Phase::Shaking;
    WindowManager::SetActive(m_openBtn, false);
    if (m_infoLabel) m_infoLabel->SetText("");
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("box_open", true);
    // Without a box picture there is nothing to shake, and the rewards are revealed at once.
    if (!m_boxSprite)
    {
        ViewItem();
        return;
    }
    // A wobble of six swings between -10 and +10 degrees before the lid comes off.
    eng::Object& box = *m_boxSprite;
    // The yoyo turns back on each loop, so after six passes the box is at -10 again and the last
    // step sets it upright. The whole takes 0.1 + 6 x 0.1 + 0.1 = 0.8 seconds.
    GetScene().Tweens().Play(
        eng::Sequence()
            .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, -10.0f}, 0.1f))
            .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, 10.0f}, 0.1f).SetLoops(6, eng::LoopType::Yoyo))
            .Append(eng::LocalRotateTo(box, {0.0f, 0.0f, 0.0f}, 0.1f))
            .OnComplete(
                [this]
                {
                    WindowManager::SetActive(m_boxSprite, false);
                    WindowManager::SetActive(m_boxOpenSprite, true);
                    ViewItem();
                })
            .SetTarget(GetObject().Key()));
}

// Shows the filled slots and slides them from the middle into place. The phase stays Shaking until
// the sequence completes, so take and ad clicks are ignored until then.
void AdRewardWindow::ViewItem()
{
    if (SoundManager* sound = SoundManager::Instance()) sound->StopEffect("box_open");
    if (WindowManager* wm = Manager()) wm->PlaySound("reward");
    const bool first = m_itemType[0] != ItemType::None;
    const bool second = m_itemType[1] != ItemType::None;
    WindowManager::SetActive(m_slot[0], first);
    WindowManager::SetActive(m_slot[1], second);
    WindowManager::SetActive(m_slot[2], false);
    eng::Tween moves = eng::Sequence();
    const auto move = [&moves](eng::Object* o, float x)
    {
        if (o) moves.Insert(0.0f, eng::LocalMoveTo(*o, {x, kSlotY, 0.0f}, kMoveTime));
    };
    // Two rewards part to x -120 and 120; a single one stays in the centre at x 0. All moves are
    // inserted at time 0 and so run together.
    if (first && second)
    {
        move(m_slot[0], -kSlotX);
        move(m_slot[1], kSlotX);
    }
    else if (first)
        move(m_slot[0], 0.0f);
    else if (second)
        move(m_slot[1], 0.0f);
    // The interval holds the buttons back a moment longer and gives the sequence a length even
    // when no slot moves.
    moves.AppendInterval(kMoveTime);
    moves.OnComplete(
        [this]
        {
            m_phase = Phase::Revealed;
            WindowManager::SetActive(m_RecvBtn, true);
            WindowManager::SetActive(m_adsBtn, true);
            if (m_infoLabel) m_infoLabel->SetText(Localize(isAditem ? kExtraOfferText : kDoubleOfferText));
        });
    GetScene().Tweens().Play(std::move(moves).SetTarget(GetObject().Key()));
}

void AdRewardWindow::OnClickAd()
{
    if (m_phase != Phase::Revealed || isAdShow) return;
    LevelFlow::ShowRewardedOrNotice(kAdPlacement,
                                    [this](bool watched)
                                    {
                                        // The state is tested again when the ad reports, because
                                        // the rewards may have been taken in the meantime or an
                                        // earlier report already counted. An ad that was not
                                        // watched changes nothing, and the button can be pressed
                                        // again.
                                        if (watched && m_phase == Phase::Revealed && !isAdShow) AdWatched();
                                    });
}

// Shows what the ad earned, but credits nothing; OnClickRecv reads isAdShow for that. The take
// button moves to the centre as the ad button goes.
void AdRewardWindow::AdWatched()
{
    isAdShow = true;
    Place(m_RecvBtn, {0.0f, kButtonsY, 0.0f});
    WindowManager::SetActive(m_adsBtn, false);
    if (m_infoLabel) m_infoLabel->SetText("");
    eng::TweenRunner& tweens = GetScene().Tweens();
    if (isAditem)
    {
        if (m_itemType[2] != ItemType::None) WindowManager::SetActive(m_slot[2], true);
        const bool first = SlotShown(0);
        const bool second = SlotShown(1);
        eng::Tween moves = eng::Sequence();
        // With only the first slot shown, it moves from x 0 to -120 and the prize goes to 120.
        // With both shown, they stay at the sides and the prize rises between them.
        if (first != second)
        {
            if (m_slot[0]) moves.Insert(0.0f, eng::LocalMoveTo(*m_slot[0], {-kSlotX, kSlotY, 0.0f}, kMoveTime));
            if (m_slot[2]) moves.Insert(0.0f, eng::LocalMoveTo(*m_slot[2], {kSlotX, kSlotY, 0.0f}, kMoveTime));
        }
        else if (first && m_slot[2])
            moves.Insert(0.0f, eng::LocalMoveTo(*m_slot[2], {0.0f, kSlotY, 0.0f}, kMoveTime));
        tweens.Play(std::move(moves).SetTarget(GetObject().Key()));
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (!m_itemLabel[i]) continue;
        // Only the label is doubled. m_itemCount keeps the single amount, which OnClickRecv
        // doubles itself; storing the doubled count here would pay four times.
        m_itemLabel[i]->SetText(CountText(m_itemCount[i] * 2));
        eng::Object& label = m_itemLabel[i]->GetObject();
        tweens.Play(eng::Sequence()
                        .Append(eng::ScaleTo(label, {1.5f, 1.5f, 1.0f}, 0.2f))
                        .Insert(0.22f, eng::ScaleTo(label, {1.0f, 1.0f, 1.0f}, 0.2f))
                        .SetTarget(label.Key()));
    }
}

void AdRewardWindow::OnClickRecv()
{
    if (m_phase != Phase::Revealed || IsClosing()) return;
    // Set before anything is credited, so a second tap cannot book the rewards twice.
    m_phase = Phase::Taken;
    // With 100 coins in the first slot, a watched ad gives 200, 0, 0 when it doubles, and 100, 0,
    // 3 when it adds a prize of 3. Without the ad both cases give 100, 0, 0.
    int counts[3] = {m_itemCount[0], m_itemCount[1], 0};
    if (isAditem)
        counts[2] = isAdShow ? m_itemCount[2] : 0;
    else if (isAdShow)
    {
        counts[0] *= 2;
        counts[1] *= 2;
    }
    if (auto wallet = LevelFlow::Wallet())
    {
        Credit(*wallet, m_itemType[0], counts[0]);
        Credit(*wallet, m_itemType[1], counts[1]);
        if (isAditem && isAdShow) Credit(*wallet, m_itemType[2], counts[2]);
    }
    else
        eng::LogInfo("ui", "reward window: no wallet, nothing was credited");
    // The caller hears what the player got; the third count is the ad prize only when it was earned.
    if (RecvCall call = std::move(m_recvCall)) call(counts[0], counts[1], isAditem ? counts[2] : 0);
    if (WindowManager* wm = Manager()) wm->PlaySound("coin");
    Close();
}

} // namespace m3
