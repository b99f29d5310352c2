#pragma once
#include <string_view>

#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
}

namespace m3
{

// The game-services panel: the leaderboards and the achievements, each behind a sign-in when needed.
class GameCenterWindow final : public eng::ComponentT<GameCenterWindow, BackBaseWindow>
{
public:
    static constexpr int kLeaderboardText = 0;
    static constexpr int kAchievementText = 1;
    static constexpr int kLogoutText = 34;
    static constexpr std::string_view kTitle = "Game Services"; // the platform's own name, not translated

    eng::Object* m_logout = nullptr; // borrowed

    GameCenterWindow() = default;
    GameCenterWindow(const GameCenterWindow& other) : eng::ComponentT<GameCenterWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override { PopUpSetting(); }
    void BackButtonClick() override { Close(); }

    void PopUpSetting();
    void GoToLeaderBoard();
    void GotoAhievement();
    void logout();

private:
    void OpenScreen(bool leaderboards); // at once when signed in, else after the sign-in
};

} // namespace m3
