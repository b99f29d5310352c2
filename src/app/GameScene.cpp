#include "app/GameScene.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

#include "app/Options.h"
#include "app/Platform.h"
#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/Loading.h"
#include "core/MenuManager.h"
#include "core/ObjectPool.h"
#include "core/SceneContext.h"
#include "core/SoundManager.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/Tweens.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "services/AdManager.h"
#include "services/AdNetworkManager.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSinks.h"
#include "services/GameServicesIds.h"
#include "services/GameServicesManager.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalConsentSdk.h"
#include "services/LocalGameServices.h"
#include "services/LocalNotificationCenter.h"
#include "services/LocalPushMessaging.h"
#include "services/LocalShellServices.h"
#include "services/LocalWorldMapServices.h"
#include "services/SandboxStore.h"
#include "services/SystemDeviceClock.h"
#include "services/UdpTimeServerLink.h"
#include "ui/flow/GameWalletDisplays.h"
#include "ui/flow/HudServices.h"
#include "ui/flow/StageRunner.h"
#include "ui/flow/WorldMapUI.h"
#include "ui/hud/RewardBox.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/screens/MenuLayout.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/StageItemManager.h"
#include "ui/screens/UI_Main.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/tutorial/TutorialInfo.h"
#include "ui/tutorial/TutorialManager.h"
#include "ui/widgets/WidgetComponents.h"
#include "ui/windows/AchievementsWindow.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/AgreementWindow.h"
#include "ui/windows/ConsentWindow.h"
#include "ui/windows/LeaderboardsWindow.h"
#include "ui/windows/StoreWindow.h"
#include "ui/windows/UiWindowLayouts.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowSetup.h"

namespace m3
{
namespace
{

// The loading overlay: a dim cover over everything that catches presses meant for the board, and a turning
// spinner. Hidden until a wait shows it.
Loading& BuildLoadingOverlay(eng::Scene& scene)
{
    // The Loading component gets an object of its own above the visuals and reaches them through
    // the handles set below.
    eng::Object& holder = scene.Create("Loading");
    Loading& loading = holder.Add<Loading>();
    eng::Object& root = scene.Create("root", &holder);
    root.SetLocalPosition({0.0f, 0.0f, -150.0f}); // in front of the board and the head-up display
    auto& dim = root.Add<eng::SpriteRenderer>();
    dim.sprite = "ui/sprites/loading_dim";
    dim.size = {40.0f, 40.0f};
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    // As large as the dim sprite, so that what is darkened is also what is covered for presses.
    root.Add<eng::Collider>().size = {40.0f, 40.0f};
    eng::Object& spinner = scene.Create("loading1", &root);
    // The offset is relative to root and puts the spinner just in front of the dim sprite, at
    // -150.1 in all.
    spinner.SetLocalPosition({0.0f, 0.0f, -0.1f});
    auto& arc = spinner.Add<eng::SpriteRenderer>();
    arc.sprite = "ui/sprites/loading_spinner";
    arc.size = {1.4f, 1.4f};
    spinner.SetActive(false);
    // A turn of -360 degrees ends in the pose it began with, so the repeated loop shows no jump.
    scene.Tweens().Play(eng::LocalRotateTo(spinner, {0.0f, 0.0f, -360.0f}, 1.0f).SetLoops(-1));
    // Both handles are set before Begin, so the component starts with its parts known.
    loading.root = root.GetHandle();
    loading.loading1 = spinner.GetHandle();
    loading.Begin();
    return loading;
}

// A root canvas from a layout, drawn at z among the world's draws (smaller is nearer).
eng::Object* BuildOverlay(eng::Scene& scene, const eng::UiLayouts* layouts, std::string_view path, float z,
                          eng::UiContext* ui, const eng::Camera2D& camera)
{
    if (!layouts) return nullptr;
    auto made = layouts->Instantiate(scene, path, nullptr);
    if (!made)
    {
        eng::LogWarn("ui", "no " + std::string(path) + ": " + made.Error().message);
        return nullptr;
    }
    eng::Object* root = made.Value();
    root->SetLocalPosition({0.0f, 0.0f, z});
    if (auto* canvas = root->Get<eng::Canvas>())
    {
        if (!canvas->context) canvas->context = ui;
        canvas->SetWorldCamera(camera);
        canvas->Layout();
    }
    return root;
}

// This device's identifier for the ad network's test devices: made once and kept in the platform's preferences.
std::string DeviceId(eng::IKeyValueStore* prefs)
{
    if (prefs)
        if (std::optional<std::string> id = prefs->Get("DeviceId"); id && !id->empty()) return *id;
    std::random_device device;
    std::string id;
    constexpr std::string_view kHex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        id.push_back(kHex[device() & 15u]);
    if (prefs)
    {
        prefs->Set("DeviceId", id);
        (void)prefs->Flush();
    }
    return id;
}

// The ads: the manager with its one provider over the local network, whose views lie in front of the windows,
// and the consent tool, whose form lies in front of those.
void BuildAds(SceneContext& context, Platform& p, const Options& options, const eng::UiLayouts* layouts,
              GameManager& gm, TimeManager& time, WindowManager& windows, GameSceneHandles& handles)
{
    eng::Scene& scene = *context.scene;
    eng::Object& root = scene.Create("AdManager");
    AdManager& ads = root.Add<AdManager>();
    LocalAdNetwork& network = root.Add<LocalAdNetwork>();
    network.behaviour = LocalAdNetwork::Behaviour::FromSettings(p.settings);
    network.SetViews(BuildOverlay(scene, layouts, "ui/LocalAds", -300.0f, context.ui, p.worldCamera));
    LocalConsentSdk& consent = root.Add<LocalConsentSdk>();
    consent.config = LocalConsentSdk::Config::FromSettings(p.settings);
    consent.prefs = context.platformPrefs;
    consent.nowDeciseconds = [clock = handles.deviceClock.get()] { return clock ? clock->UtcMilliseconds() / 100 : 0; };
    consent.SetForm(BuildOverlay(scene, layouts, "ui/ConsentForm", -400.0f, context.ui, p.worldCamera));

    AdNetworkManager& provider = root.Add<AdNetworkManager>();
    provider.App_Id = p.settings.GetOr("adAppId", "");
    provider.m_bannerAd_Top_Id = p.settings.GetOr("adUnitTopBanner", "");
    provider.m_bannerAd_Bottom_Id = p.settings.GetOr("adUnitBottomBanner", "");
    provider.m_interstitialAd_Id = p.settings.GetOr("adUnitInterstitial", "");
    provider.m_rewardedVideoAd_Id = p.settings.GetOr("adUnitRewarded", "");
    provider.network = &network;
    provider.consentSdk = &consent;
    provider.analytics = handles.analytics;
    provider.adTest = [&gm] { return gm.AdTest(); };
    provider.deviceId = [prefs = context.platformPrefs] { return DeviceId(prefs); };
    // A stage from the command line starts as a play from the editor does: no consent flow, ads as refused.
    provider.consentFlowEnabled = !options.stage.has_value();
    provider.openConsentWindow = [&windows](std::function<void()> consentFormShow)
    {
        if (auto* w = windows.Open<ConsentWindow>(WindowIds::consent_window, true))
            w->SetConsentFormShow(std::move(consentFormShow));
    };
    provider.closeConsentWindow = [&windows] { windows.Close(WindowIds::consent_window); };

    ads.AdManagers = {&provider};
    ads.analytics = handles.analytics;
    ads.isAdFree = [&gm] { return gm.m_GameData.IsAdFree(); };
    ads.isAdTime = [&time] { return time.IsAdTime(); };
    ads.setAdTime = [&time] { time.SetAdTime(); };
    ads.currentStage = [&gm, runner = handles.stages.get()]
    {
        if (gm.GetGameState() != GAMESTATE::ThreeMatch || !runner) return 0;
        return runner->CurrentStage().value_or(0);
    };
    handles.interstitialCount.token =
        AdManager::ShowInterstitialEndCall.Subscribe([&time] { time.ShowInterstitial(); });
    handles.ads = &ads;
    handles.adNetwork = &network;
    windows.ads = &ads;
}

std::filesystem::path DefaultMarkerFolder()
{
    // getenv gives null when HOME is unset, and a path must not be built from null; the result is
    // then an empty path. With HOME=/home/player it is /home/player/Download.
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / "Download" : std::filesystem::path{};
}

// The game services: a local player profile, achievements and best scores in a file of their own in the data
// folder, and saved games in the cloud folder (setting "cloudFolder"; default "cloud/" in the data folder).
void BuildGameServices(eng::Scene& scene, Platform& p, GameSceneHandles& handles, GameManager& gm,
                       WindowManager& windows, TimeManager& time, const ShellScreens& screens, UI_WorldMap& map,
                       LocalShellServices& services)
{
    const std::string cloud = p.settings.GetOr("cloudFolder", "");
    handles.gameServicesIds =
        std::make_unique<GameServicesIds>(GameServicesIds::Load(p.assetsDir / "config" / "game_services.json"));
    handles.gameServicesPlatform = std::make_unique<LocalGameServices>(
        eng::SqliteKeyValueStore::Open(p.dataDir / "game_services.db", "gameservices"),
        cloud.empty() ? p.dataDir / "cloud" : std::filesystem::path(cloud));
    LocalGameServices& platform = *handles.gameServicesPlatform;
    platform.utcNow = [&time] { return time.Now(); };
    platform.answerDelayFrames = 30; // about as long as a real platform takes, so a closing window has closed
    platform.openAchievements = [&windows] { windows.Open(WindowIds::achievements_window); };
    platform.openLeaderboards = [&windows] { windows.Open(WindowIds::leaderboards_window); };
    handles.gameServicesRecords = std::make_unique<LocalGameServicesRecords>(platform, *handles.gameServicesIds);
    const IGameServicesRecords* records = handles.gameServicesRecords.get();
    windows.RegisterWindow(WindowIds::achievements_window,
                           [records]
                           {
                               auto w = std::make_unique<AchievementsWindow>();
                               w->records = records;
                               return w;
                           });
    windows.RegisterWindow(WindowIds::leaderboards_window,
                           [records]
                           {
                               auto w = std::make_unique<LeaderboardsWindow>();
                               w->records = records;
                               return w;
                           });
    GameServicesManager& manager = scene.Create("GameServicesManager").Add<GameServicesManager>();
    manager.platform = &platform;
    manager.ids = handles.gameServicesIds.get();
    manager.game = &gm;
    manager.windows = &windows;
    manager.localize = [tables = gm.tables](int id) { return tables ? tables->GetLocalizeText(id) : std::string{}; };
    manager.localDateTime = [&time]
    {
        std::string stamp = TimeManager::FormatStamp(time.LocalNow(), false);
        stamp[10] = ' ';
        return stamp;
    };
    manager.refreshMap = [list = screens.stageList, &map]
    {
        if (list) list->Init(true);
        map.UpdateUI();
    };
    handles.gameServices = &manager;
    services.gameServices = &manager;
}

} // namespace

// Defined here because the header only forward-declares the types behind its unique_ptr members.
// Destroying or replacing such a member needs the complete type, which this file includes.
GameSceneHandles::GameSceneHandles() = default;
GameSceneHandles::GameSceneHandles(GameSceneHandles&&) noexcept = default;
GameSceneHandles& GameSceneHandles::operator=(GameSceneHandles&&) noexcept = default;
GameSceneHandles::~GameSceneHandles() = default;

void InterstitialEndSubscription::Reset()
{
    if (token != 0) AdManager::ShowInterstitialEndCall.Unsubscribe(token);
    token = 0;
}

// The widget types are registered with the loader before the layouts receive it, so that layout
// files can name them. Without resources BuildSplashScene gets a null layouts pointer.
void BuildSplash(SceneContext& context, std::function<void()> onDone)
{
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    RegisterWidgetComponents(loader);
    std::optional<eng::UiLayouts> layouts;
    if (context.resources) layouts.emplace(*context.resources, loader);
    BuildSplashScene(*context.scene, layouts ? &*layouts : nullptr, context.ui, std::move(onDone));
}

GameSceneHandles BuildGameScene(SceneContext& context, Platform& p, const Options& options,
                                LocalShellServices& services)
{
    eng::Scene& scene = *context.scene;
    scene.Create("ObjectPool").Add<ObjectPool>();
    // Every clip the content build makes: one recipe each.
    std::vector<std::string> clipNames;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(p.assetsDir / "Sound", ec))
        if (entry.path().extension() == ".json") clipNames.push_back(entry.path().stem().string());
    std::sort(clipNames.begin(), clipNames.end());
    SoundManager* sound = SoundManager::Instance();
    sound->Configure(*context.audio, *context.clips, std::move(clipNames));
    TableDataManager* tables = TableDataManager::Instance();
    tables->Configure(context.resources, p.settings.GetOr("zipCode", ""), context.prefs);

    eng::Object& root = scene.Create("GameManager");
    GameManager& gm = root.Add<GameManager>();
    gm.prefs = context.prefs;
    gm.tables = tables;
    gm.services = &services;
    gm.sound = sound;
    gm.screen = [&p] { return p.Screen(); };
    gm.m_matchCamera = &p.worldCamera;
    // The interface draws through its canvas, whose camera works in canvas units: it keeps its own size.
    gm.m_Agreement = p.settings.GetOr("agreementRequired", "false") == "true";
    const std::string markers = p.settings.GetOr("developerMarkerFolder", "");
    gm.markerBaseFolder = markers.empty() ? DefaultMarkerFolder() : std::filesystem::path(markers);

    // The screens: loading bar and world map with the stage list, each its own canvas in front of the world.
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    RegisterWidgetComponents(loader);
    std::optional<eng::UiLayouts> layouts;
    if (context.resources) layouts.emplace(*context.resources, loader);
    UI_ThreeMatch& stage = scene.Create("UI_ThreeMatch", &root).Add<UI_ThreeMatch>();
    stage.game = &gm;
    stage.localize = [tables](int id) { return tables->GetLocalizeText(id); };
    stage.sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
    eng::Object* hudRoot = nullptr;
    RewardBox* rewardBox = nullptr;
    if (layouts)
    {
        // The head-up display's canvas lies in front of the board.
        auto made = layouts->Instantiate(scene, "ui/UI_ThreeMatch", nullptr);
        if (made)
        {
            hudRoot = made.Value();
            stage.Build(*made.Value());
            // The gift box floats over the board inside the display, so it goes away with it.
            if (eng::Object* hudObject = made.Value()->FindChild("HUD"))
            {
                if (auto box = layouts->Instantiate(scene, "ui/RewardBox", hudObject))
                {
                    rewardBox = &box.Value()->Add<RewardBox>();
                    // Its own numbers, apart from the board's: a seed plays the same with or without a box.
                    rewardBox->SeedRandom(options.seed * 2654435761u + 0x6b6f78u);
                    rewardBox->Build(*box.Value());
                }
                else
                    eng::LogWarn("ui", "no reward box: " + box.Error().message);
            }
            if (auto* canvas = made.Value()->Get<eng::Canvas>())
            {
                if (!canvas->context) canvas->context = context.ui;
                canvas->SetWorldCamera(p.worldCamera); // the board is placed under the bar before the first frame
                canvas->Layout();
            }
        }
        else
            eng::LogWarn("ui", "no head-up display: " + made.Error().message);
    }
    // After the head-up display's, so that its canvas, always shown, stays the scene's first.
    WorldMapUI* mapBar = nullptr;
    const ShellScreens screens =
        BuildShellScreens(scene, root, layouts ? &*layouts : nullptr, context.ui, &p.worldCamera);
    UI_Main& main = *screens.main;
    UI_WorldMap& map = *screens.map;
    if (layouts)
    {
        // The option menu shows with the world map.
        MenuManager* menu = MenuLayout::Build(scene, *layouts, &map.GetObject(), context.ui, gm, *sound,
                                              [](std::string_view window)
                                              {
                                                  const std::optional<WindowIds> id = WindowIdFromName(window);
                                                  WindowManager* windows = WindowManager::instance();
                                                  if (id && windows) windows->Open(*id);
                                              });
        if (menu)
            menu->isLastStage = []
            {
                const StageItemManager* list = StageItemManager::Instance();
                return list && list->isLastStage();
            };
        // The top bar shows with the world map too, behind the menu's fan.
        mapBar = WorldMapUI::Build(scene, *layouts, &map.GetObject(), context.ui);
    }
    main.game = &gm;
    main.startStage = options.stage;
    main.tables = tables;
    main.onLoadingEnd = [sound] { sound->PlayBGM("intro_bgm", true, true); };
    main.sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
    map.game = &gm;
    map.playBgm = [sound](std::string_view clip) { sound->PlayBGM(clip, true, true); };
    if (StageItemManager* list = screens.stageList)
    {
        services.onRebuildStageList = [list] { list->Init(true); };
        list->game = &gm;
        list->sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
    }
    stage.GetObject().SetLocalPosition({0.0f, 0.0f, -20.0f}); // its press catcher lies in front of the board
    stage.endCatcher = &stage.GetObject().Add<eng::Collider>();
    stage.endCatcher->size = {100.0f, 100.0f};
    stage.endCatcher->enabled = false;
    // The tutorial's layer lies in front of the head-up display and behind the windows.
    TutorialManager& tutorial = scene.Create("TutorialManager", &root).Add<TutorialManager>();
    tutorial.localize = [tables](int id) { return tables->GetLocalizeText(id); };
    tutorial.sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
    tutorial.hud = &stage;
    tutorial.hudRoot = hudRoot;
    stage.tutorial = &tutorial;
    if (layouts)
    {
        auto made = layouts->Instantiate(scene, "ui/Tutorial", nullptr);
        if (made)
        {
            tutorial.Build(*made.Value());
            if (auto* canvas = made.Value()->Get<eng::Canvas>())
            {
                if (!canvas->context) canvas->context = context.ui;
                canvas->SetWorldCamera(p.worldCamera);
                canvas->Layout();
            }
        }
        else
            eng::LogWarn("ui", "no tutorial layer: " + made.Error().message);
    }
    if (context.resources)
    {
        // Without its pages the game runs as it would with none: every stage starts straight away.
        auto file = context.resources->Load("tutorial/pages");
        if (!file)
            eng::LogWarn("tutorial", "no tutorial pages (tutorial/pages); no stage teaches anything");
        else if (auto book = ReadTutorialBook(file.Value().bytes); !book)
            eng::LogWarn("tutorial", "the tutorial pages are refused: " + book.Error());
        else
            tutorial.SetBook(std::move(book.Value()));
    }
    // The windows lie in front of every screen; their layouts are read from the same resources.
    WindowManager& windows = BuildWindowManager(scene, context.ui, nullptr);
    if (context.resources) windows.OwnLayouts(std::make_unique<UiWindowLayouts>(*context.resources));
    windows.sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
    windows.localize = [tables](int id) { return tables->GetLocalizeText(id); };
    windows.tutorial = &tutorial; // the back key skips a running tutorial
    if (auto* canvas = windows.GetObject().Get<eng::Canvas>()) canvas->SetWorldCamera(p.worldCamera);

    gm.m_uiRootInfo = {&main, &map, &stage};
    gm.loadingScreen = &main;

    GameSceneHandles handles;
    handles.game = &gm;
    // The analytics before the stage runner: the play's events go to the context's analytics.
    AnalyticsManager& analytics = scene.Create("AnalyticsManager").Add<AnalyticsManager>();
    handles.analytics = &analytics;
    context.analytics = &analytics;
    services.analytics = &analytics;
    handles.services = &services;
    handles.stages = std::make_unique<StageRunner>(
        context, StageRunnerSettings::From(p.settings, p.assetsDir / "templates"), gm, stage);
    if (const PlayScene* play = handles.stages->Play(); play && rewardBox)
    {
        rewardBox->match = play->match;
        play->match->RewardBox = rewardBox;
    }
    handles.rewardBox = rewardBox;
    handles.windows = &windows;
    // Purchases go to the sandbox store, which confirms each in its own window and takes no money.
    SandboxStore& store = root.Add<SandboxStore>();
    store.SetOutcome(p.settings.GetOr("storeOutcome", "success"));
    store.confirm = [&windows](const SandboxStore::Request& request, std::function<void(bool)> answer)
    {
        if (auto* confirm = windows.Open<StoreWindow>(WindowIds::store_window, true))
            confirm->SetUI(request.title, request.price, std::move(answer));
        else if (answer)
            answer(true);
    };
    gm.store = &store;
    // The terms at the first start are asked in the scene's own agreement window.
    services.openAgreement = [&windows](std::function<void()> onAgreed)
    {
        if (auto* agreement = windows.Open<AgreementWindow>(WindowIds::agreement_window, true))
            agreement->SetUI(std::move(onAgreed));
        else if (onAgreed)
            onAgreed(); // without the window the start cannot wait on it
    };
    gm.stageRunner = handles.stages.get();
    handles.stages->stageList = screens.stageList;
    handles.stages->tutorial = &tutorial;
    if (const PlayScene* play = handles.stages->Play()) tutorial.MatchMgr = play->match;
    if (screens.stageList) screens.stageList->LastStage = gm.lastStage; // the map ends at the last shipped stage

    // The time service: started by the start-up sequence, asks the configured time server once.
    TimeManager& time = scene.Create("TimeManager").Add<TimeManager>();
    handles.time = &time;
    if (handles.stages) handles.stages->PlayServices().time = &time; // the play-day counter of the stage analytics
    handles.deviceClock = std::make_unique<SystemDeviceClock>();
    handles.notifications = std::make_unique<LocalNotificationCenter>();
    if (!options.headless) handles.timeLink = std::make_unique<UdpTimeServerLink>();
    time.clock = handles.deviceClock.get();
    time.link = handles.timeLink.get();
    time.notifications = handles.notifications.get();
    time.prefs = context.prefs;
    time.host = p.settings.GetOr("timeServerHost", "");
    time.port = TimeManager::PortFromSetting(p.settings.GetOr("timeServerPort", "123"));
    time.nonce = []
    {
        std::random_device device;
        return (std::uint64_t{device()} << 32) | device();
    };
    time.notificationsAllowed = [&gm] { return gm.IsRequestNotificationPermission; };
    time.localize = [tables](int id) { return tables->GetLocalizeText(id); };
    time.openAdRewardWindow = [&windows](int titleId, int messageId, int coins)
    { (void)AdRewardWindow::OpenHotTimeGift(windows, titleId, messageId, coins); };
    // The question runs off the main thread: start-up waits for it frame by frame, 3 s at most.
    services.onTimeInit = [&time] { time.BeginInit(); };
    services.timeReady = [&time] { return time.PollInit(); };
    const UtcClock utc = [&time] { return time.Now(); };
    handles.analyticsSink = std::make_unique<JsonLinesAnalyticsSink>(p.dataDir / "analytics.jsonl", utc);
    handles.attributionSink = std::make_unique<JsonLinesAttributionSink>(p.dataDir / "attribution.jsonl", utc);
    analytics.analytics = handles.analyticsSink.get();
    analytics.attribution = handles.attributionSink.get();
    analytics.prefs = context.prefs;
    analytics.localNow = [&time] { return time.LocalNow(); };
    analytics.tokens = AnalyticsTokens::Load(p.assetsDir / "config" / "analytics.json");
    analytics.Begin();
    BuildGameServices(scene, p, handles, gm, windows, time, screens, map, services);
    auto& push = scene.Create("PushMessaging").Add<LocalPushMessaging>();
    push.onTokenReceived = [&analytics](std::string_view token) { analytics.OnTokenReceived(token); };
    push.onMessageReceived = [&analytics](std::string_view sender) { analytics.OnMessageReceived(sender); };
    map.time = &time;
    handles.mapServices = std::make_unique<LocalWorldMapServices>();
    map.services = handles.mapServices.get();
    handles.mapServices->analytics = &analytics;
    handles.mapServices->openWindow = [&windows](MapPopup popup)
    {
        windows.Open(popup == MapPopup::DailyReward ? WindowIds::daily_reward_window
                     : popup == MapPopup::AdFree    ? WindowIds::ad_free_window
                                                    : WindowIds::rate_window);
    };
    handles.walletDisplays = std::make_unique<GameWalletDisplays>(gm);
    if (mapBar)
    {
        mapBar->game = &gm;
        mapBar->windows = &windows;
        mapBar->sound = [sound](std::string_view clip) { sound->PlayEffect(clip); };
        map.bar = mapBar;
    }
    handles.walletDisplays->bar = mapBar;
    handles.walletDisplays->windows = &windows;
    handles.walletDisplays->hud = &stage;
    handles.hudServices = std::make_unique<HudServices>(gm, windows);
    stage.services = handles.hudServices.get();
    if (rewardBox) rewardBox->services = handles.hudServices.get();
    handles.hud = &stage;
    handles.tutorial = &tutorial;
    tutorial.services = handles.hudServices.get();
    gm.walletDisplays = handles.walletDisplays.get(); // before start-up: its first steps may touch the wallet
    gm.isPlayFromEditor = options.stage.has_value();
    BuildAds(context, p, options, layouts ? &*layouts : nullptr, gm, time, windows, handles);
    handles.mapServices->ads = handles.ads;
    services.onAdConsent = [ads = handles.ads](std::function<void()> onDone) { ads->Consent(std::move(onDone)); };
    services.onAdInit = [ads = handles.ads] { ads->Init(); };
    (void)BuildLoadingOverlay(scene);
    gm.Begin();
    if (options.stage)
    {
        gm.SetGameState(GAMESTATE::ThreeMatch);
        handles.stages->StartGame(*options.stage);
    }
    return handles;
}

} // namespace m3
