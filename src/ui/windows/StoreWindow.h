#pragma once
#include <functional>
#include <string>

#include "ui/windows/BackBaseWindow.h"

namespace m3
{

// The sandbox store's confirmation of a purchase: what is bought, its price, and that no money is taken. Buy
// answers the store; Cancel, the cross and the back key cancel.
class StoreWindow final : public eng::ComponentT<StoreWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 400;
    static constexpr int kBuyText = 186;
    static constexpr int kCancelText = 404;
    static constexpr int kNoMoneyText = 436;

    StoreWindow() = default;
    StoreWindow(const StoreWindow& other) : eng::ComponentT<StoreWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { StoreCancel(); }

    // What the confirmation shows and whom it answers (once: the first of the two).
    void SetUI(std::string product, std::string price, std::function<void(bool confirmed)> onAnswer);
    void StoreConfirm();
    void StoreCancel();

private:
    void Answer(bool confirmed);
    std::string m_product;
    std::string m_price;
    std::function<void(bool)> m_onAnswer;
};

} // namespace m3
