#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class UiText;
}

namespace m3
{

// The end of a failed attempt: back to the map or play the stage again, after an interstitial when one is due.
class GameOverWindow final : public eng::ComponentT<GameOverWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 39;
    static constexpr int kInfoText = 40;

    eng::UiText* m_title = nullptr; // borrowed parts of the layout
    eng::UiText* m_infoTxt = nullptr;

    GameOverWindow() = default;
    GameOverWindow(const GameOverWindow& other) : eng::ComponentT<GameOverWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { GameOverExit(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void GameOverExit();
    void ReplayClick();
};

} // namespace m3
