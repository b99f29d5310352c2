/*
 * Hands sign-in, screen and report requests to the borrowed platform, and does nothing without
 * one. The two open flags carry a screen request across a sign-in, whose answer opens the
 * game-centre window first and then the screen.
 */
#include "services/GCIC_Manager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "services/LocalGameServices.h"
#include "ui/windows/GameCenterWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GCIC_Manager::Login()
{
    if (!social || social->IsAuthenticated()) return;
    social->Authenticate(
        [this](bool success)
        {
            // Taken and cleared before the result is looked at, so a failed sign-in leaves nothing
            // waiting. With both set, achievements win.
            const bool achievements = IsAchivementOpen, leaderboards = IsLeadBoardOpen;
            IsAchivementOpen = IsLeadBoardOpen = false;
            if (!success) return;
            if ((achievements || leaderboards) && windows)
                (void)windows->Open<GameCenterWindow>(WindowIds::game_center_window, true);
            if (achievements)
                ShowAchievementsUI();
            else if (leaderboards)
                ShowLeaderboardUI();
        });
}

void GCIC_Manager::ShowAchievementsUI()
{
    if (social) social->ShowAchievementsUI();
}

void GCIC_Manager::ShowLeaderboardUI()
{
    if (social) social->ShowLeaderboardUI();
}

void GCIC_Manager::ReportScore(std::string_view board, std::int64_t value)
{
    if (!social) return;
    // The answer may come after the text behind board is gone, so the callback owns a copy.
    const std::string id(board);
    social->ReportScore(
        board, value,
        [id](bool ok) { eng::LogInfo("gameservices", (ok ? "ReportScore Success : " : "ReportScore Fail : ") + id); });
}

void GCIC_Manager::ReportProgress(std::string_view achievement, double value)
{
    if (!social) return;
    social->ReportProgress(achievement, value,
                           [](bool ok)
                           { eng::LogInfo("gameservices", ok ? "AchieveProgress Success" : "AchieveProgress Fail"); });
}

void GCIC_Manager::OpenSavedGame(std::string_view, SaveGameType, bool notice, bool, bool)
{
    IsNoitc = notice;
    m_cloudRunning = true;
    // The lambda takes this as a parameter because a coroutine keeps its parameters, while
    // captures would go with the temporary lambda.
    StartRoutine(
        [](GCIC_Manager* self) -> eng::Routine
        {
            co_await eng::NextFrame{};
            self->m_cloudRunning = false;
        }(this));
}

} // namespace m3
