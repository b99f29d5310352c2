#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
}

namespace m3
{

// The quit question of the back key on the loading screen and the world map, and of the menu.
class GameQuitWindow final : public eng::ComponentT<GameQuitWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 35;
    static constexpr int kInfoText = 36;
    static constexpr int kQuitText = 37;
    static constexpr int kKeepText = 38;
    static constexpr int kMoreGamesText = 416;
    static constexpr float kBackHeight = 420.0f;

    eng::Object* m_back = nullptr; // the panel (borrowed)
    eng::Object* m_ad = nullptr;   // an ad panel the window only hides

    GameQuitWindow() = default;
    GameQuitWindow(const GameQuitWindow& other) : eng::ComponentT<GameQuitWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void OnDeactivated() override;
    void BackButtonClick() override { KeepPlay(); }

    void GameQuit();
    void KeepPlay();
    void OnMoreGameClick();

private:
    [[nodiscard]] static bool AdsFree();
};

} // namespace m3
