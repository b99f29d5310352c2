#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng
{
class Scene;
}

namespace m3
{

struct Options;
struct Platform;
class GameManager;
class LocalShellServices;
class SceneContext;
class RewardBox;
class StageRunner;
class TimeManager;
class SystemDeviceClock;
class UdpTimeServerLink;
class LocalNotificationCenter;
class LocalWorldMapServices;
class GameWalletDisplays;
class HudServices;
class TutorialManager;
class UI_ThreeMatch;
class WindowManager;
class AnalyticsManager;
class IAnalyticsSink;
class IAttributionSink;
class GameServicesManager;
class LocalGameServices;
class LocalGameServicesRecords;
struct GameServicesIds;
class AdManager;
class LocalAdNetwork;

// One subscription to the end of every interstitial, ended when it is dropped.
struct InterstitialEndSubscription
{
    std::uint64_t token = 0;
    InterstitialEndSubscription() = default;
    InterstitialEndSubscription(InterstitialEndSubscription&& o) noexcept : token(std::exchange(o.token, 0)) {}
    InterstitialEndSubscription& operator=(InterstitialEndSubscription&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            token = std::exchange(o.token, 0);
        }
        return *this;
    }
    ~InterstitialEndSubscription() { Reset(); }
    void Reset();
};

// What the app keeps of the game scene between frames.
struct GameSceneHandles
{
    GameManager* game = nullptr; // owned by the scene
    LocalShellServices* services = nullptr;
    WindowManager* windows = nullptr;    // owned by the scene
    std::unique_ptr<StageRunner> stages; // null when the board could not be built
    TimeManager* time = nullptr;         // owned by the scene
    std::unique_ptr<SystemDeviceClock> deviceClock;
    std::unique_ptr<UdpTimeServerLink> timeLink; // null headless: a test run never waits on the network
    std::unique_ptr<LocalNotificationCenter> notifications;
    std::unique_ptr<LocalWorldMapServices> mapServices;
    std::unique_ptr<GameWalletDisplays> walletDisplays; // what the wallet refreshes
    std::unique_ptr<HudServices> hudServices;           // the stage display's wallet and windows
    UI_ThreeMatch* hud = nullptr;                       // the stage display (scene-owned)
    RewardBox* rewardBox = nullptr;                     // the gift box over the stage (scene-owned); may be null
    TutorialManager* tutorial = nullptr;                // the tutorial (scene-owned)
    AnalyticsManager* analytics = nullptr;              // owned by the scene
    std::unique_ptr<IAnalyticsSink> analyticsSink;      // "analytics.jsonl" in the data folder
    std::unique_ptr<IAttributionSink> attributionSink;  // "attribution.jsonl" in the data folder
    GameServicesManager* gameServices = nullptr;        // owned by the scene
    std::unique_ptr<GameServicesIds> gameServicesIds;
    std::unique_ptr<LocalGameServices> gameServicesPlatform; // ticked once a frame
    std::unique_ptr<LocalGameServicesRecords> gameServicesRecords;
    AdManager* ads = nullptr;                      // owned by the scene
    LocalAdNetwork* adNetwork = nullptr;           // owned by the scene: what it showed
    InterstitialEndSubscription interstitialCount; // the time service counts the interstitials that ended

    GameSceneHandles();
    GameSceneHandles(GameSceneHandles&&) noexcept;
    GameSceneHandles& operator=(GameSceneHandles&&) noexcept;
    ~GameSceneHandles();
};

// The splash of the context's scene: shows for 0.9 s, then calls onDone (which loads the game scene).
void BuildSplash(SceneContext& context, std::function<void()> onDone);
// The scene "Threematch": pool, tables, the shell with its three UI roots; starts the start-up sequence.
// Its services come from the scene's context.
GameSceneHandles BuildGameScene(SceneContext& context, Platform& platform, const Options& options,
                                LocalShellServices& services);

} // namespace m3
