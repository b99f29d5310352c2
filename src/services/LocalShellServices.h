#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/IAnalytics.h"
#include "core/ShellServices.h"
#include "engine/platform/UrlOpener.h"
#include "services/FrameDelayedCalls.h"

namespace m3
{

class GameServicesManager;

// The desktop stand-in for the phone's platform services during start-up: no network, no game services; the
// permission and consent answers come a few frames later, as the real ones do. Every request is recorded.
class LocalShellServices final : public IShellServices
{
public:
    int answerDelayFrames = 3;
    bool allowNotifications = true;
    std::vector<std::string> requests;        // in order, for tests and logs
    std::function<void()> onTimeInit;         // starts the time service
    std::function<bool()> timeReady;          // the time service is done with its start; empty: at once
    std::function<void()> onRebuildStageList; // the world map's list reads the save again
    // The agreement window of the scene: shows it and runs the action once the terms are accepted. None: the
    // terms count as accepted a few frames later (a scene without windows, a test).
    std::function<void(std::function<void()>)> openAgreement;
    eng::IUrlOpener* urlOpener = nullptr;        // borrowed; none: links are refused
    std::function<void()> onQuit;                // ends the run
    std::function<void()> onRestart;             // builds the game scene again
    bool signedIn = false;                       // the game-services state when none are wired
    GameServicesManager* gameServices = nullptr; // sign-in, the screens, the reports, the cloud copy; may be null
    std::string graphicsDevice = "none";         // the renderer's name
    IAnalytics* analytics = nullptr;             // the retention and first-open events; borrowed, may be null
    // The ad manager's consent flow and initialisation; unset: consent ends a few frames later, Init is recorded.
    std::function<void(std::function<void()> onDone)> onAdConsent;
    std::function<void()> onAdInit;

    // Runs the answers that are due; call once per frame.
    void Tick();

    // The local game services need no network: reachable whenever they are wired.
    bool IsNetworkReachable() override { return gameServices != nullptr; }
    void GameServicesLogin() override;
    bool IsSignedIn() override;
    void ReportScore(std::string_view board, long long value) override;
    void ReportProgress(std::string_view achievement, double percent) override;
    void OpenAgreementWindow(std::function<void()> onAgreed) override;
    void RequestNotificationPermission() override;
    NotificationPermission NotificationPermissionStatus() override { return m_permission; }
    void TimeInit() override
    {
        requests.emplace_back("TimeInit");
        if (onTimeInit) onTimeInit();
    }
    bool TimeReady() override { return !timeReady || timeReady(); }
    void AdConsent(std::function<void()> onDone) override;
    void AdInit() override
    {
        requests.emplace_back("AdInit");
        if (onAdInit) onAdInit();
    }
    void LogRetention() override
    {
        requests.emplace_back("Log_Retention");
        if (analytics) analytics->Log_Retention();
    }
    void LogDailyFirstOpen() override
    {
        requests.emplace_back("Log_Daily_First_Open");
        if (analytics) analytics->Log_Daily_First_Open();
    }
    void RebuildStageList() override
    {
        requests.emplace_back("RebuildStageList");
        if (onRebuildStageList) onRebuildStageList();
    }

    bool OpenUrl(std::string_view url) override;
    void QuitApplication() override;
    void RestartGame() override;
    void OpenSavedGame(bool save) override;
    void SaveToCloudQuietly() override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void SetPendingScreen(bool leaderboard) override;
    std::string GraphicsDevice() override { return graphicsDevice; }
    void GameServicesLogout() override;

private:
    void Later(std::function<void()> fn);
    FrameDelayedCalls m_later;
    NotificationPermission m_permission = NotificationPermission::Pending;
};

} // namespace m3
