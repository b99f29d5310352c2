#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ShopCredit.h"
#include "core/ShopList.h"
#include "engine/routine/Routine.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

// One coin or booster row of the shop, bound to its row object.
class ShopItem
{
public:
    eng::Object* row = nullptr;
    eng::UiText* payLabel = nullptr;
    eng::UiText* coinLabel = nullptr;
    std::array<eng::UiText*, 3> itemLabels{};
    eng::Object* shopsale = nullptr;
    eng::Object* mostpopular = nullptr;
    eng::Object* bestvalue = nullptr;
    bool isNoShopItem = false;
    ShopList shopList;
    bool onSale = false;

    void Bind(eng::Object* rowObject);
    void Init(const ShopList& listRow, bool hotTime);
    void ItemSettting(bool isSale);
    // The table's free row: no product, priced "FREE"; its button asks for a rewarded ad instead of the store.
    [[nodiscard]] bool IsFreeRow() const
    {
        return shopList.productkind == 0 && shopList.gold > 0 && shopList.price == "FREE";
    }
};

// The remove-ads row.
class Restore
{
public:
    eng::Object* row = nullptr;
    eng::UiText* pricetxt = nullptr;
    int itemindex = -1;

    void Bind(eng::Object* rowObject);
    void Init(int index) { itemindex = index; }
    void PaySetting(const std::string& pay);
};

// The shop: a remove-ads row, a featured row and the coin and booster rows of the shop table, with their sale
// amounts in hot time; the free coins of a rewarded ad every three minutes. A priced row is credited only once
// the store reports the purchase done.
class ShopWindow final : public eng::ComponentT<ShopWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 400;
    static constexpr int kRemoveAdsText = 2;
    static constexpr int kNoAdText = 199;
    static constexpr int kFreeTitle = 288;
    static constexpr int kFreeQuestion = 289;
    static constexpr int kSaleText = 419;
    static constexpr int kPopularText = 417;
    static constexpr int kValueText = 418;
    static constexpr int kFreeText = 425;
    static constexpr int kPiggyText = 421;
    static constexpr int kRows = 11; // the layout's row objects: remove-ads, featured, nine ordinary

    std::vector<eng::Object*> m_content; // Row0.. in layout order
    eng::UiText* m_nowGold = nullptr;
    std::array<eng::UiText*, 3> m_itemCountLabels{};
    eng::UiText* m_freeCoinTime = nullptr; // the free row's cool-down text
    bool m_onceInit = false;
    int m_defultFontSize = 30;
    int m_nowCoin = 0;
    int m_addCoin = 0;
    int m_moveGab = 0;
    std::array<int, 3> m_itemCount{};

    Restore restore;
    std::vector<ShopItem> items; // the featured and ordinary rows, in layout order

    ShopWindow() = default;
    ShopWindow(const ShopWindow& other) : eng::ComponentT<ShopWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void BackButtonClick() override { ExitClick(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void ShopPopSetting(); // the grid from the table
    void RestoreSetting(); // the remove-ads row hides for an ad-free player
    void UpdateItemCount();
    void GoldSetting(int rewardmoney); // adds coins with the count-up
    void freecoinclick();
    void ExitClick() { Close(); }
    void BuyRow(const ShopList& row); // a row's buy button: through the store, credited on success
    void BuyRemoveAds();

    // The count-up's step for a gain.
    [[nodiscard]] static int CountUpStep(int amount);

    // Credits a product the store reported bought, counting its coins up here. What it did is returned.
    ShopCredit CreditAfterPurchase(int productKind);

private:
    void CountUp();
    eng::Routine CoolDown();
    eng::Routine FreeCoinAd();
    eng::RoutineId m_countUp;
};

} // namespace m3
