#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/Component.h"
#include "services/GameServicesManager.h"

namespace m3
{

class IGameServicesPlatform;
class WindowManager;

// The game services of the other mobile platform over the engine's generic social interface. No operation of this
// build calls it: its sign-in and screens work as the game-services manager's, its sign-out does nothing and its
// cloud operation only keeps the notice flag (that platform keeps no cloud copy).
class GCIC_Manager final : public eng::ComponentT<GCIC_Manager>
{
public:
    bool IsLeadBoardOpen = false;
    bool IsAchivementOpen = false;
    bool IsNoitc = true;
    SaveGameType m_SaveGameChk = SaveGameType::None;

    IGameServicesPlatform* social = nullptr; // borrowed; none: nothing signs in
    WindowManager* windows = nullptr;        // the game-centre window; may be null

    void Login();
    void Logout() {}
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void ReportScore(std::string_view board, std::int64_t value);
    void ReportProgress(std::string_view achievement, double value);
    void OpenSavedGame(std::string_view name, SaveGameType type, bool notice, bool signIn, bool circle);
    [[nodiscard]] bool CloudRunning() const { return m_cloudRunning; } // its one-frame routine has not ended

private:
    bool m_cloudRunning = false;
};

} // namespace m3
