/*
 * Drives the game from start-up to quit. One coroutine loads the save record, then the language
 * and tables, then waits for the agreement, the notification permission and the ad consent before
 * it shows the first screen; later calls switch the top-level state, start and end stages, and
 * book achievements and purchases on that same record. The record must come first, since the
 * sound, language and first-play steps read its options. Changes live in memory until the record
 * is saved through the borrowed store, and work that needs an unwired collaborator is skipped.
 */
#include "core/GameManager.h"

#include <array>
#include <cmath>
#include <system_error>

#include "core/IWalletDisplays.h"
#include "core/PlayerAssetManager.h"
#include "core/SceneContext.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/SoundManager.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"

namespace m3
{
namespace
{

// The saved ladder index is a position in these lists and also in the table rows of the same kind,
// so names and rows must keep the same order. A name put in the middle would shift the steps of
// players who are already past it.
constexpr std::array<std::string_view, 11> kStageClear{
    "achievement_stage_20_clear",   "achievement_stage_50_clear",  "achievement_stage_100_clear",
    "achievement_stage_150_clear",  "achievement_stage_200_clear", "achievement_stage_250_clear",
    "achievement_stage_300_clear",  "achievement_stage_500_clear", "achievement_stage_1000_clear",
    "achievement_stage_1500_clear", "achievement_stage_2000_clear"};
constexpr std::array<std::string_view, 15> kStars{
    "achievement_collect_30_stars",   "achievement_collect_50_stars",   "achievement_collect_100_stars",
    "achievement_collect_150_stars",  "achievement_collect_200_stars",  "achievement_collect_300_stars",
    "achievement_collect_400_stars",  "achievement_collect_500_stars",  "achievement_collect_600_stars",
    "achievement_collect_1000_stars", "achievement_collect_2000_stars", "achievement_collect_3000_stars",
    "achievement_collect_4000_stars", "achievement_collect_5000_stars", "achievement_collect_6000_stars"};
constexpr std::array<std::string_view, 5> kCombo{"achievement_5_combo", "achievement_7_combo", "achievement_9_combo",
                                                 "achievement_12_combo", "achievement_15_combo"};
constexpr std::array<std::string_view, 10> kScore{"achievement_clear_score_5000",   "achievement_clear_score_10000",
                                                  "achievement_clear_score_15000",  "achievement_clear_score_20000",
                                                  "achievement_clear_score_25000",  "achievement_clear_score_30000",
                                                  "achievement_clear_score_40000",  "achievement_clear_score_50000",
                                                  "achievement_clear_score_100000", "achievement_clear_score_200000"};

float Round2(float v) { return std::round(v * 100.0f) / 100.0f; } // halves away from zero

// Hands back a reference, so that an increment by the caller lands directly in the save record.
// The return after the switch only serves a value cast from outside the enum.
int& LadderIndex(GameAchivenment& a, GameManager::Achivenment kind)
{
    switch (kind)
    {
    case GameManager::Achivenment::StageClear:
        return a.ClearStageIndex;
    case GameManager::Achivenment::StartCollector:
        return a.StarIndex;
    case GameManager::Achivenment::Combo:
        return a.ComboIndex;
    case GameManager::Achivenment::Score:
        return a.ClearPointIndex;
    }
    return a.ClearStageIndex;
}

bool FolderExists(const std::filesystem::path& p)
{
    // With the error code an unreadable path counts as no folder instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

} // namespace

GameManager::~GameManager() = default;

GameManager* GameManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<GameManager>() : nullptr;
}

void GameManager::OnCreated()
{
    IsTouch = true;
    // The screen source is usually not wired yet, so this takes the 540 x 960 fallback and gives
    // the cameras' size a valid start; Begin measures again.
    CheckScreen(true);
}

// Taller screens get a larger half-height, never below 5.9. For 1080 x 2400 the ratio rounds to
// 2.22, and 2.22 * 3.31875 gives 7.37. For 1080 x 1920 it rounds to 1.78, which the formula would
// turn into 5.91, so that ratio is answered with 5.9 directly. A landscape screen ends at the
// lower limit.
float GameManager::CameraSizeFor(int width, int height)
{
    if (width <= 0 || height <= 0) return 5.9f;
    const float r = Round2(static_cast<float>(height) / static_cast<float>(width));
    if (std::fabs(r - 1.78f) < 1e-4f || std::fabs(r - 1.33f) < 1e-4f) return 5.9f;
    return std::max(5.9f, Round2(r * 3.31875f));
}

// Runs once a frame and does nothing while the four sizes stay the same. The new sizes and camera
// heights are stored before the event goes out, so listeners read the new view. A forced call
// updates the cameras but raises no event.
void GameManager::CheckScreen(bool force)
{
    const eng::ScreenFacts now = screen ? screen() : eng::ScreenFacts{540, 960, 540, 960};
    if (!force && now.resolutionWidth == m_currentResolutionWidth &&
        now.resolutionHeight == m_currentResolutionHeight && now.screenWidth == m_currentScreenWidth &&
        now.screenHeight == m_currentScreenHeight)
        return;
    m_currentResolutionWidth = now.resolutionWidth;
    m_currentResolutionHeight = now.resolutionHeight;
    m_currentScreenWidth = now.screenWidth;
    m_currentScreenHeight = now.screenHeight;
    m_cameraSize = CameraSizeFor(now.screenWidth, now.screenHeight);
    if (m_matchCamera) m_matchCamera->SetHalfHeight(MatchCameraHalfHeight());
    if (m_uguiCamera) m_uguiCamera->SetHalfHeight(m_cameraSize);
    if (!force) ResolutionChange();
}

void GameManager::LateUpdate(const eng::FrameTime&) { CheckScreen(false); }

void GameManager::SetMatchZoom(float zoom)
{
    // Zero, negative and NaN zooms fall to 1, which keeps the division in MatchCameraHalfHeight
    // valid. A zoom of 0.5 on a size of 5.9 gives a half-height of 11.8.
    const float clamped = zoom > 0.0f ? std::min(zoom, 1.0f) : 1.0f;
    if (clamped == m_matchZoom) return;
    m_matchZoom = clamped;
    if (m_matchCamera) m_matchCamera->SetHalfHeight(MatchCameraHalfHeight());
    ResolutionChange(); // whoever converts through the board's camera takes the new view
}

void GameManager::Begin()
{
    CheckScreen(true); // the screen and cameras are wired after creation
    SetGameState(GAMESTATE::Main);
    StartRoutine(StartProcess());
}

// The old root gets EndUI while it is still active, then the roots are switched, and StartUI comes
// last, when the others are already off. Asking for the current state again does not restart it.
// With no root for the state, none stays active and m_CrruntUI is null.
void GameManager::SetGameState(GAMESTATE state)
{
    if (m_CrruntUI && m_CrruntUI->m_GameState == state) return;
    if (m_CrruntUI) m_CrruntUI->EndUI();
    m_CrruntUI = nullptr;
    for (UI_Base* root : m_uiRootInfo)
    {
        if (!root) continue;
        const bool mine = root->m_GameState == state;
        root->GetObject().SetActive(mine);
        if (mine) m_CrruntUI = root;
    }
    if (m_CrruntUI) m_CrruntUI->StartUI();
}

// Without a current root this answers Main, whereas EqualCurrentGameState answers false for Main
// too.
GAMESTATE GameManager::GetGameState() const { return m_CrruntUI ? m_CrruntUI->m_GameState : GAMESTATE::Main; }

bool GameManager::EqualCurrentGameState(GAMESTATE state)
{
    const GameManager* instance = Instance();
    if (!instance)
    {
        Util::Debug::LogError("GameManager Instance isn't created. Can't found GameState");
        return false;
    }
    return instance->m_CrruntUI && instance->m_CrruntUI->m_GameState == state;
}

void GameManager::GameDataLoad()
{
    // Replacing the record also empties its map of stage records, so a reference taken earlier
    // from SSD_GetData must not be used after this.
    m_GameData = prefs ? GameData::LoadOrNew(*prefs) : GameData{};
    hasGameData = prefs != nullptr;
}

std::optional<PlayerAssetManager> GameManager::Wallet()
{
    if (!prefs) return std::nullopt;
    return PlayerAssetManager(m_GameData, *prefs, walletDisplays);
}

// Each NextFrame hands one frame back so that the loading bar can draw, and the waiting loops look
// once a frame at flags set by callbacks. An unwired service skips its step instead of holding up
// the start.
eng::Routine GameManager::StartProcess()
{
    // 1. the save record and the game-services sign-in
    Util::Debug::Log("QV-Process1");
    GameDataLoad();
    // A normal start fills the world map's list at the loading screen's end; a stage started straight away
    // skips that screen, and quitting it would open an empty map.
    if (isPlayFromEditor && services) services->RebuildStageList();
    // The switches follow the saved options from here on, whichever way the scene goes on (a stage straight
    // from the command line or the editor included).
    if (sound) sound->ApplyOptions(m_GameData.gameOption);
    if (services && services->IsNetworkReachable()) services->GameServicesLogin();
    if (!isPlayFromEditor && loadingScreen)
    {
        loadingScreen->ProgressLoading();
        loadingScreen->ProgressState();
    }
    co_await eng::NextFrame{};

    // 2. language and tables
    Util::Debug::Log("QV-Process 2");
    if (tables)
    {
        // On a first play the language comes from the system, later from the stored choice, and in
        // both cases it is set before the tables load. The flag is cleared only in step 7, so a
        // start broken off before that still counts as the first.
        if (m_GameData.gameOption.GamePlayFirst)
        {
            tables->LocalTextSetting(LanguageCode(SystemLanguage()));
        }
        else
        {
            tables->ApplyStoredLanguage();
        }
        tables->LoadAll();
    }
    if (loadingScreen) loadingScreen->ProgressState();
    co_await eng::NextFrame{};

    // 3. the agreement
    Util::Debug::Log("QV-Process 3");
    // A stage started straight from the editor or the command line is a developer's run: it asks no terms.
    if (m_Agreement && !isPlayFromEditor && services && (!prefs || prefs->GetInt("GamePlayAgreement", 0) != 1))
    {
        // Reset before the window opens, because the callback may answer within the call; a reset
        // afterwards would wipe that answer and wait for ever. The callback only ends this wait,
        // while the stored answer is written by AcceptTerms.
        m_agreed = false;
        services->OpenAgreementWindow([this] { m_agreed = true; });
        while (!m_agreed)
            co_await eng::NextFrame{};
    }

    // 4. notification permission
    Util::Debug::Log("QV-Process 4");
    if (services)
    {
        services->RequestNotificationPermission();
        // A refusal ends the wait as well as a grant; only Pending keeps it going.
        while (services->NotificationPermissionStatus() == NotificationPermission::Pending)
            co_await eng::NextFrame{};
        IsRequestNotificationPermission = services->NotificationPermissionStatus() == NotificationPermission::Allowed;
    }

    // 5. time service and the ad consent flow
    if (services)
    {
        // The time server may take its whole 3 s to answer, or never do: start-up goes on meanwhile, so that the
        // first screen comes on time whatever the server does. What needs the corrected clock waits for it (the
        // map's visit pop-up, the day's logs below).
        services->TimeInit();
        // Cleared before the call for the same reason as m_agreed: the consent may be settled at
        // once.
        m_consentDone = false;
        services->AdConsent([this] { m_consentDone = true; });
        while (!m_consentDone)
            co_await eng::NextFrame{};
    }

    // 6. ad networks
    if (services) services->AdInit();
    if (loadingScreen) loadingScreen->ProgressState();
    co_await eng::NextFrame{};

    // 7. end of loading
    Util::Debug::Log("QV-Process 5");
    // A stage started straight away shows the board, or the world map when that stage could not
    // start.
    if (isPlayFromEditor)
        SetGameState(stageRunner && stageRunner->StartFailed() ? GAMESTATE::WorldMap : GAMESTATE::ThreeMatch);
    else
    {
        SetGameState(GAMESTATE::Main);
        if (loadingScreen) loadingScreen->ProgressState();
        co_await eng::NextFrame{};
        if (loadingScreen) loadingScreen->ProgressLoadingEnd();
        if (m_GameData.gameOption.GamePlayFirst)
        {
            m_GameData.gameOption.GamePlayFirst = false;
            if (prefs) m_GameData.SaveData(*prefs);
        }
    }
    // Set before the wait for the clock, so a slow time server does not hold back the end of
    // start-up.
    startupDone = true;
    if (!services) co_return;
    // The time question may still be out: it is checked once a frame (so that the screen keeps drawing) until it
    // is answered or given up, and only then are the day's logs written, on the corrected clock.
    while (!services->TimeReady())
        co_await eng::NextFrame{};
    if (isPlayFromEditor) co_return;
    services->LogRetention();
    services->LogDailyFirstOpen();
}

// Both start and end wait one frame first, so the caller's frame is finished before the board
// changes. A paused stage then holds them back until it resumes or its step is cleared. The stage
// number matters only for a start; GameEnd passes 0.
eng::Routine GameManager::StageRoutine(int stage, bool start)
{
    co_await eng::NextFrame{};
    if (!stageRunner) co_return;
    while (stageRunner->IsPaused() && !stageRunner->IsStepClear())
        co_await eng::NextFrame{};
    if (start)
    {
        stageRunner->SetBackground(stage);
        stageRunner->StartGame(stage);
    }
    else
    {
        stageRunner->EndGame();
    }
}

void GameManager::GameStart(int stage) { StartRoutine(StageRoutine(stage, true)); }
void GameManager::GameEnd() { StartRoutine(StageRoutine(0, false)); }

void GameManager::Service_LeaderBoardUpdate(LeaderBoard kind, long long value)
{
    if (!services || !services->IsSignedIn()) return;
    // BestScore keeps this name; the other two kinds replace it.
    std::string_view board = "leaderboard_high_score";
    if (kind == LeaderBoard::BsetStage) board = "leaderboard_best_stage";
    if (kind == LeaderBoard::StartCollector) board = "leaderboard_star_collector";
    services->ReportScore(board, value);
}

std::string_view GameManager::AchievementName(Achivenment kind, int index)
{
    auto pick = [index](const auto& ladder) -> std::string_view
    {
        return index >= 0 && static_cast<std::size_t>(index) < ladder.size() ? ladder[static_cast<std::size_t>(index)]
                                                                             : std::string_view{};
    };
    switch (kind)
    {
    case Achivenment::StageClear:
        return pick(kStageClear);
    case Achivenment::StartCollector:
        return pick(kStars);
    case Achivenment::Combo:
        return pick(kCombo);
    case Achivenment::Score:
        return pick(kScore);
    }
    return {};
}

// One call can book several steps. With rows of 5, 7 and 9 and the index at 0, a value of 8 books
// two steps and leaves the index at 2. The loop ends because Service_AchivementUpdate advances the
// same index this reference sees. Signed out, the index stays where it is, so those steps remain
// open for a later compare.
void GameManager::Service_AchivenmentCompare(Achivenment kind, int value)
{
    if (!services || !services->IsSignedIn() || !tables) return;
    const std::vector<ServiceAchivement>* rows = tables->GetAchivements(static_cast<int>(kind));
    if (!rows || rows->empty()) return;
    int& index = LadderIndex(m_GameData.gameAchivenment, kind);
    while (index >= 0 && static_cast<std::size_t>(index) < rows->size() &&
           value >= (*rows)[static_cast<std::size_t>(index)].value)
        Service_AchivementUpdate(kind);
}

void GameManager::Service_AchivementUpdate(Achivenment kind)
{
    int& index = LadderIndex(m_GameData.gameAchivenment, kind);
    // The name is taken before the index moves on; after the increment it would be that of the
    // next step.
    const std::string_view name = AchievementName(kind, index);
    // Advances even when the position has no name, since the loop in Service_AchivenmentCompare
    // would otherwise never end.
    ++index;
    if (!name.empty() && services) services->ReportProgress(name, 100.0);
    if (prefs) m_GameData.SaveData(*prefs);
}

void GameManager::OnApplicationQuit()
{
    // Without the hasGameData test, a quit before the record was loaded would write bare defaults
    // over the player's save.
    if (hasGameData && prefs) m_GameData.SaveData(*prefs);
}

void GameManager::QuitGame()
{
    // Flushes what the store already holds; the record in memory is written by OnApplicationQuit.
    if (prefs) (void)prefs->Save();
    if (services) services->QuitApplication();
}

std::string GameManager::SystemLanguage()
{
    // The locale variables in the order the C library weighs them for messages; an empty one counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// Only the first two letters count, except for the two traditional Chinese locales: "zh_TW.UTF-8"
// gives "zh_tw", while "zh_CN.UTF-8", "C" and an empty text give "en".
std::string GameManager::LanguageCode(std::string_view system)
{
    const std::string_view lang = system.substr(0, 2);
    if (system.starts_with("zh_TW") || system.starts_with("zh_HK")) return "zh_tw";
    for (std::string_view code : {"en", "fr", "de", "ja", "ko", "pt", "es"})
        if (lang == code) return std::string(code);
    return "en";
}

// The disk is looked at on each call, so a marker folder added or removed during the run takes
// effect. AdTest and ModeCheck need this marker besides their own.
bool GameManager::SandBoxMode() const
{
    if (markerBaseFolder.empty() || !FolderExists(markerBaseFolder / "qv_sandbox")) return false;
    eng::LogInfo("platform", "QV-SANDBOX");
    return true;
}

bool GameManager::ResetGameData()
{
    if (!prefs) return false;
    // Copied out first, because GameDataLoad replaces the record and would take the flag with it.
    const bool adsFree = m_GameData.gameOption.AdsFree;
    prefs->DeleteAll();
    GameDataLoad();
    m_GameData.gameOption.AdsFree = adsFree;
    (void)m_GameData.SaveData(*prefs); // flushes the deletion with it
    eng::LogInfo("platform", "the game data was reset");
    return true;
}

ShopCredit GameManager::CreditStoreProduct(int productKind, bool addCoins)
{
    std::optional<PlayerAssetManager> wallet = Wallet();
    if (!wallet || !tables || !prefs) return {};
    const TimeManager* time = TimeManager::Instance();
    // The wallet works on the same m_GameData that is passed here, so coins and options change in
    // one record. Without a time manager the product counts as bought outside hot time.
    const ShopCredit credit = CreditProduct(static_cast<ProductKind>(productKind), tables->m_ShopList, m_GameData,
                                            *wallet, *prefs, time && time->IsHotTime(), addCoins);
    // The displays are refreshed after the credit, so they show the new amounts; the ad-removal
    // button is touched only when the product removed the ads.
    if (walletDisplays)
    {
        walletDisplays->UpdateAssets();
        if (credit.adsFree) walletDisplays->UpdateAdRemoveBtn();
    }
    return credit;
}

void GameManager::SetRateAnswered()
{
    m_GameData.gameOption.RateRecodeChk = true;
    if (prefs) (void)m_GameData.SaveData(*prefs);
}

void GameManager::AcceptTerms()
{
    if (!prefs) return;
    prefs->SetInt("GamePlayAgreement", 1);
    (void)prefs->Save();
}

void GameManager::FlushStore()
{
    if (prefs) (void)prefs->Save();
}

bool GameManager::AdTest() const
{
    if (!SandBoxMode() || !FolderExists(markerBaseFolder / "qv_adtest")) return false;
    eng::LogInfo("platform", "AdTest");
    return true;
}

// The result tells whether the markers are there, not whether anything was changed: without a
// store it is still true. Each call adds the stars and piggy-bank coins again.
bool GameManager::ModeCheck()
{
    if (!SandBoxMode() || !FolderExists(markerBaseFolder / "qv_stage")) return false;
    eng::LogInfo("platform", "ModeCheck");
    std::optional<PlayerAssetManager> wallet = Wallet();
    if (!wallet) return true;
    wallet->AddStar(100, true);
    wallet->AddReservesCoin(5000, true);
    // Every stage before the last shipped one counts as cleared with full stars; the score is set, not kept.
    for (int stage = 1; stage < lastStage; ++stage)
    {
        // With lastStage 300 this fills stages 1 to 299 and leaves 300 as the open one. Each
        // record is saved by itself, since SaveData writes only the root. The store is known to be
        // wired here, as Wallet returned a value.
        StageSaveData& ssd = m_GameData.SSD_GetData(*prefs, stage);
        ssd.m_bestScore = 0;
        ssd.m_bestStartCnt = StageSaveData::kMaxStars;
        (void)ssd.Save(*prefs);
    }
    for (int i = 0; i < GameAsset::kBoosterCount; ++i)
        m_GameData.gameAsset.SetItemCover(i, false);
    m_GameData.gameInfo.currentStage = lastStage;
    m_GameData.SaveData(*prefs);
    // Comes last, so that the list is built from the new progress.
    if (services) services->RebuildStageList();
    return true;
}

} // namespace m3
