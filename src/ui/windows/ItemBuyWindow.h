#pragma once
#include <vector>

#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

// Buys four of a booster for coins during a stage, when the player picks one with none left.
class ItemBuyWindow final : public eng::ComponentT<ItemBuyWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 185;
    static constexpr int kBuyText = 186;
    static constexpr int kBoughtCount = 4;

    eng::UiText* m_titleTxt = nullptr; // borrowed parts of the layout
    eng::UiText* m_buyLabel = nullptr;
    eng::UiText* m_itemPriceLabel = nullptr;
    std::vector<eng::Object*> itemeffectlist; // one picture per booster
    int m_itemPrice = 0;
    int m_itemkind = 0;

    ItemBuyWindow() = default;
    ItemBuyWindow(const ItemBuyWindow& other) : eng::ComponentT<ItemBuyWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override {}
    void BackButtonClick() override { Close(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void SetItem(int itemkind); // right after opening; booster index 0..2
    void itembuy();
};

} // namespace m3
