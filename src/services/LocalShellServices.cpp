/*
 * Writes a request into the list, then hands it to the wired callback or to the game services
 * manager. Where the caller waits for an answer and nothing is wired to give it, the answer is
 * queued through Later and runs from Tick. Without a Tick in each frame those answers never
 * arrive, and the notification permission stays Pending.
 */
#include "services/LocalShellServices.h"

#include "services/GameServicesManager.h"

namespace m3
{

void LocalShellServices::Later(std::function<void()> fn) { m_later.Later(answerDelayFrames, std::move(fn)); }

void LocalShellServices::Tick() { m_later.Tick(); }

void LocalShellServices::OpenAgreementWindow(std::function<void()> onAgreed)
{
    requests.emplace_back("OpenAgreementWindow");
    if (openAgreement)
    {
        openAgreement(std::move(onAgreed));
        // Needed because onAgreed has been moved away, and because going on to Later would give
        // the agreement without the window's answer.
        return;
    }
    Later(std::move(onAgreed)); // no window to ask in: the terms count as accepted
}

bool LocalShellServices::OpenUrl(std::string_view url) { return eng::OpenLink(urlOpener, url); }

void LocalShellServices::QuitApplication()
{
    requests.emplace_back("QuitApplication");
    if (onQuit) onQuit();
}

void LocalShellServices::RestartGame()
{
    requests.emplace_back("RestartGame");
    if (onRestart) onRestart();
}

void LocalShellServices::RequestNotificationPermission()
{
    requests.emplace_back("RequestNotificationPermission");
    // Set back to Pending on every request, so a caller polling the status sees no old answer
    // while the new one is due. allowNotifications is read when the answer runs, so a change made
    // during the delay still counts.
    m_permission = NotificationPermission::Pending;
    Later([this]
          { m_permission = allowNotifications ? NotificationPermission::Allowed : NotificationPermission::Denied; });
}

void LocalShellServices::AdConsent(std::function<void()> onDone)
{
    requests.emplace_back("AdConsent");
    if (onAdConsent)
    {
        onAdConsent(std::move(onDone));
        return;
    }
    Later(std::move(onDone));
}

// ---- Game services ----

void LocalShellServices::GameServicesLogin()
{
    requests.emplace_back("GameServicesLogin");
    if (gameServices) gameServices->Login();
}

// The signedIn field counts only while no manager is wired; otherwise the manager's own state
// decides.
bool LocalShellServices::IsSignedIn() { return gameServices ? gameServices->IsSignedIn() : signedIn; }

void LocalShellServices::ReportScore(std::string_view board, long long value)
{
    // The record is the bare board name; the value is not kept in it.
    requests.emplace_back(board);
    if (gameServices) gameServices->ReportScore(board, value);
}

void LocalShellServices::ReportProgress(std::string_view achievement, double percent)
{
    requests.emplace_back(achievement);
    if (gameServices) gameServices->ReportProgress(achievement, percent);
}

void LocalShellServices::OpenSavedGame(bool save)
{
    requests.emplace_back(save ? "OpenSavedGame save" : "OpenSavedGame load");
    if (gameServices)
        gameServices->OpenSavedGame(GameServicesManager::kSavedGameName, save ? SaveGameType::Save : SaveGameType::Load,
                                    true, true, true);
}

void LocalShellServices::SaveToCloudQuietly()
{
    requests.emplace_back("SaveToCloudQuietly");
    // Saves under the same name as OpenSavedGame(true); only the first two flags differ, true
    // there and false here.
    if (gameServices)
        gameServices->OpenSavedGame(GameServicesManager::kSavedGameName, SaveGameType::Save, false, false, true);
}

void LocalShellServices::ShowLeaderboards()
{
    requests.emplace_back("ShowLeaderboards");
    if (gameServices) gameServices->ShowLeaderboardUI();
}

void LocalShellServices::ShowAchievements()
{
    requests.emplace_back("ShowAchievements");
    if (gameServices) gameServices->ShowAchievementsUI();
}

void LocalShellServices::SetPendingScreen(bool leaderboard)
{
    requests.emplace_back(leaderboard ? "PendingLeaderboards" : "PendingAchievements");
    // The flag is turned round: OpenAfterSignIn gets false for the leaderboards and true for the
    // achievements.
    if (gameServices) gameServices->OpenAfterSignIn(!leaderboard);
}

void LocalShellServices::GameServicesLogout()
{
    requests.emplace_back("GameServicesLogout");
    signedIn = false;
    if (gameServices) gameServices->Logout();
}

} // namespace m3
