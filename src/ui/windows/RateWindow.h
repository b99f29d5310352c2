#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace m3
{

// The rating prompt of the world map. Either answer is remembered, so the map never offers it again.
class RateWindow final : public eng::ComponentT<RateWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 5;
    static constexpr int kInfoText = 6;
    static constexpr int kButtonText = 7;

    RateWindow() = default;
    RateWindow(const RateWindow& other) : eng::ComponentT<RateWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { ExitClick(); }

    void moveToRate(); // the store's page of the game
    void ExitClick();

private:
    static void Answered();
};

} // namespace m3
