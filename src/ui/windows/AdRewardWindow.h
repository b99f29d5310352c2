#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/FreeBoxDraw.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

class PlayerAssetManager;

// The gift box: a closed box that shakes open and reveals one or two rewards, with a rewarded ad that either
// doubles them or adds a third prize. Nothing is credited before the player takes the rewards, and the back key
// cannot throw them away.
class AdRewardWindow final : public eng::ComponentT<AdRewardWindow, BackBaseWindow>
{
public:
    // Boosters by their index, coins, or an empty slot. There is no value 3.
    enum class ItemType : int
    {
        None = -1,
        Item1 = 0,
        Item2 = 1,
        Item3 = 2,
        Gold = 4,
    };
    using RecvCall = std::function<void(int count1, int count2, int count3)>;

    enum class Phase
    {
        Closed,   // the open button waits
        Shaking,  // the box shakes open
        Revealed, // take and ad buttons shown
        Taken,    // credited and closing
    };

    static constexpr int kTitleText = 80;
    static constexpr int kInfoText = 81;
    static constexpr int kDoubleOfferText = 82;
    static constexpr int kExtraOfferText = 83;
    static constexpr int kTakeText = 10;
    static constexpr int kOpenText = 84;
    static constexpr float kSlotY = 170.0f;
    static constexpr float kSlotX = 120.0f;
    static constexpr float kButtonsY = -260.0f;
    static constexpr float kButtonsX = 105.0f;

    // Parts of the layout (borrowed).
    eng::Object* m_boxSprite = nullptr;
    eng::Object* m_boxOpenSprite = nullptr;
    eng::UiText* m_titleLabel = nullptr;
    eng::UiText* m_infoLabel = nullptr;
    std::array<eng::Object*, 3> m_slot{};
    std::array<eng::UiImage*, 3> m_item{};
    std::array<eng::UiText*, 3> m_itemLabel{};
    eng::Object* m_openBtn = nullptr;
    eng::Object* m_RecvBtn = nullptr;
    eng::Object* m_adsBtn = nullptr;
    eng::UiImage* m_adItemSptite = nullptr;
    eng::UiText* m_adItemCount = nullptr;

    std::array<ItemType, 3> m_itemType{ItemType::None, ItemType::None, ItemType::None};
    std::array<int, 3> m_itemCount{};
    bool isAdShow = false; // the ad was watched
    bool isAditem = false; // the ad adds the third slot instead of doubling
    RecvCall m_recvCall;

    AdRewardWindow() = default;
    AdRewardWindow(const AdRewardWindow& other) : eng::ComponentT<AdRewardWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override {} // the rewards are taken only with the take button
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void SetItem(const std::string& titleText, const std::string& infoText, ItemType slotType1, ItemType slotType2,
                 int count1, int count2, RecvCall recvCall);
    void SetAdItem(ItemType slotType3, int count3);

    void OnClickOpen();
    void OnClickAd();
    void OnClickRecv();

    [[nodiscard]] Phase GetPhase() const { return m_phase; }
    [[nodiscard]] bool SlotShown(int slot) const;

    // The picture of a reward: "tool_01".."tool_03" for the boosters, "coin" for everything else.
    [[nodiscard]] static std::string ItemImage(ItemType type);
    // The booster of index 0-2, None for any other index.
    [[nodiscard]] static ItemType Booster(int index);
    // The hot-time gift: coins in slot 1, doubled by the ad. Null when the window cannot open.
    static AdRewardWindow* OpenHotTimeGift(WindowManager& windows, int titleId, int messageId, int coins);
    // The reward box's window: coins in slot 1 (no doubling), the box's prize as the ad's third slot.
    static AdRewardWindow* OpenRewardBox(WindowManager& windows, int coins, const FreeBoxPrize& prize);
    // Books count of type into the wallet; None (or a count of 0 or less) books nothing.
    static void Credit(PlayerAssetManager& wallet, ItemType type, int count);

private:
    void ShowSlot(int slot, ItemType type, int count);
    void ViewItem();
    void AdWatched();
    Phase m_phase = Phase::Closed;
};

} // namespace m3
