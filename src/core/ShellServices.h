#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace m3
{

enum class NotificationPermission : unsigned char
{
    Pending,
    Allowed,
    Denied
};

// The platform services that the start-up sequence and the shell wait on. The desktop build wires local providers
// that answer like the real ones; tests use recording fakes.
class IShellServices
{
public:
    virtual ~IShellServices() = default;
    [[nodiscard]] virtual bool IsNetworkReachable() = 0;
    virtual void GameServicesLogin() = 0; // not awaited
    [[nodiscard]] virtual bool IsSignedIn() = 0;
    virtual void ReportScore(std::string_view leaderboard, long long value) = 0;
    virtual void ReportProgress(std::string_view achievement, double percent) = 0;
    virtual void OpenAgreementWindow(std::function<void()> onAgreed) = 0;
    virtual void RequestNotificationPermission() = 0;
    [[nodiscard]] virtual NotificationPermission NotificationPermissionStatus() = 0;
    virtual void TimeInit() = 0;
    // The time service has its answer, or has stopped waiting for it. Start-up waits for it frame by frame, so the
    // loading screen keeps drawing and a quit request is taken at once.
    [[nodiscard]] virtual bool TimeReady() { return true; }
    virtual void AdConsent(std::function<void()> onDone) = 0;
    virtual void AdInit() = 0;
    virtual void LogRetention() = 0;
    virtual void LogDailyFirstOpen() = 0;
    virtual void RebuildStageList() = 0; // the world map's list after ModeCheck

    // The settings windows' way out to the platform.
    virtual bool OpenUrl(std::string_view url) = 0; // only https, mailto and the store's scheme; false: refused
    virtual void QuitApplication() = 0;             // the quit save runs as on any other way out
    virtual void RestartGame() = 0;                 // the game scene is built anew from the store as it is now
    // Game services (the player's cloud copy and the two screens). Each is asked of the platform as it stands;
    // the callers sign in first where it is needed.
    virtual void OpenSavedGame(bool save) = 0; // save: write the cloud copy; else load it
    // After a purchase: the cloud copy is written while signed in, without a notice; signed out, nothing.
    virtual void SaveToCloudQuietly() {}
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual void SetPendingScreen(bool leaderboard) = 0; // open that screen once the sign-in started now succeeds
    virtual void GameServicesLogout() = 0;
    [[nodiscard]] virtual std::string GraphicsDevice() = 0; // the renderer's name, for the version line
};

// What the shell needs of the match manager to start and end a stage.
class IStageRunner
{
public:
    virtual ~IStageRunner() = default;
    [[nodiscard]] virtual bool IsPaused() = 0;
    [[nodiscard]] virtual bool IsStepClear() = 0; // the current turn step is Clear
    virtual void SetBackground(int stage) = 0;
    virtual void StartGame(int stage) = 0;
    virtual void EndGame() = 0;
    // The stage asked for at start (from the editor or the command line) could not be laid out: start-up then
    // stays on the world map instead of opening the stage state.
    [[nodiscard]] virtual bool StartFailed() const { return false; }
};

} // namespace m3
