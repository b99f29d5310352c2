#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class UiText;
}

namespace m3
{

// The remove-ads offer: what the player gets and the row's price. Its button buys the ad-free state through the
// store (credited only once the store reports success); the cross and the back key close it.
class AdRemoveWindow final : public eng::ComponentT<AdRemoveWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 2;
    static constexpr int kInfoText = 3;

    eng::UiText* m_title = nullptr; // borrowed parts of the layout
    eng::UiText* m_adFreeInfo = nullptr;
    eng::UiText* m_btnLabel = nullptr;

    AdRemoveWindow() = default;
    AdRemoveWindow(const AdRemoveWindow& other) : eng::ComponentT<AdRemoveWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { EXitClick(); }

    void okbtnclick(); // closes and asks the store
    void EXitClick() { Close(); }
};

} // namespace m3
