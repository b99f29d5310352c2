#pragma once
#include <functional>

#include "ui/windows/BaseWindow.h"

namespace m3
{

// The gate the consent flow opens when the stored consent is not enough for ads: the player either reviews the
// privacy choices (the consent action the flow stored) or quits. Not on the back stack: the back key passes it by.
class ConsentWindow final : public eng::ComponentT<ConsentWindow, BaseWindow>
{
public:
    std::function<void()> consentFormShow; // what the consent button runs; empty: nothing

    ConsentWindow() = default;
    ConsentWindow(const ConsentWindow& other) : eng::ComponentT<ConsentWindow, BaseWindow>(other) {}

    void OnCreated() override; // binds the buttons OnConsent and OnOut
    void OnInit() override {}
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void SetConsentFormShow(std::function<void()> action) { consentFormShow = std::move(action); }
    void OnConsent();
    void OnOut(); // saves the store and quits
};

} // namespace m3
