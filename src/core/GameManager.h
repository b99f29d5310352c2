#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <optional>

#include "core/GameData.h"
#include "core/PlayerAssetManager.h"
#include "core/ShellServices.h"
#include "core/ShopCredit.h"
#include "core/UI_Base.h"
#include "engine/core/Event.h"
#include "engine/platform/ScreenFacts.h"
#include "engine/scene/Component.h"

namespace eng
{
class Camera2D;
}

namespace m3
{

class IStore;
class IWalletDisplays;
class SecurityPlayerPrefs;
class SoundManager;
class TableDataManager;

// The root of the game scene: the start-up sequence, the top-level state, stage start and end, the screen-size
// watch, the achievement and leaderboard ladders, the developer marker folders and the save on quit.
class GameManager final : public eng::ComponentT<GameManager>
{
public:
    enum class Achivenment : int
    {
        StageClear = 0,
        StartCollector = 1,
        Combo = 2,
        Score = 3
    };
    enum class LeaderBoard : int
    {
        BestScore = 0,
        BsetStage = 1,
        StartCollector = 2
    };

    // The game manager of the bound context's scene; null when none.
    [[nodiscard]] static GameManager* Instance();
    static inline eng::Event<> ResolutionChange;
    static constexpr int kLastStage = GameInfo::kLastStage; // stages on the world map

    // Wiring (all borrowed; set before Begin).
    SecurityPlayerPrefs* prefs = nullptr;
    TableDataManager* tables = nullptr;
    IShellServices* services = nullptr;
    IStageRunner* stageRunner = nullptr;
    SoundManager* sound = nullptr;            // takes the saved sound switches once the save record is loaded
    std::vector<UI_Base*> m_uiRootInfo;       // entries may be null
    ILoadingScreen* loadingScreen = nullptr;  // the Main root's loading bar; may be null
    std::function<eng::ScreenFacts()> screen; // the output now; none: a 540 x 960 screen
    eng::Camera2D* m_matchCamera = nullptr;   // the board's camera; its half-height follows the screen
    eng::Camera2D* m_uguiCamera = nullptr;    // an interface camera in world units, when there is one
    std::filesystem::path markerBaseFolder;   // developer marker folders live here; empty = none
    int lastStage = kLastStage; // the last stage that ships: the map, the unlocks and the progress stop there

    GameData m_GameData;
    bool hasGameData = false;
    UI_Base* m_CrruntUI = nullptr;
    bool isPlayFromEditor = false;
    bool IsTouch = true;
    bool m_Agreement = false;
    int m_currentResolutionWidth = 0; // last seen output, pixels
    int m_currentResolutionHeight = 0;
    int m_currentScreenWidth = 0; // last seen picture area, pixels
    int m_currentScreenHeight = 0;
    bool IsRequestNotificationPermission = false;
    float m_cameraSize = 5.9f; // orthographic half-height of the board and interface cameras
    float m_matchZoom = 1.0f;  // the board camera's zoom: its half-height is m_cameraSize / m_matchZoom

    // Zooms the board's camera out (zoom below 1) so that a wide board fits; 1 is the normal view.
    void SetMatchZoom(float zoom);
    [[nodiscard]] float MatchCameraHalfHeight() const { return m_cameraSize / m_matchZoom; }
    bool startupDone = false;

    GameManager() = default;
    GameManager(const GameManager&) = default;
    ~GameManager() override;

    void OnCreated() override;
    void LateUpdate(const eng::FrameTime&) override;

    void Begin(); // the scene starts: loading screen and the start-up sequence
    // Loads the save record again (fresh defaults when there is none or it cannot be read); the stage records
    // are read again when next needed. Also used after a reset and after a cloud save was applied.
    void GameDataLoad();
    // The full reset: every entry of the game's own store goes (the platform's shared preferences stay), fresh
    // defaults are loaded and saved with the ad-free state kept. False when there is no store.
    bool ResetGameData();
    // Credits a product the store reported bought (the row of the shop table at the product's position, in or
    // out of hot time); addCoins false leaves the row's coins to the caller. Saved.
    ShopCredit CreditStoreProduct(int productKind, bool addCoins);
    IStore* store = nullptr; // borrowed; the platform's store
    void SetRateAnswered();  // the rating prompt was answered either way: saved, never offered again
    void AcceptTerms();      // "GamePlayAgreement" = 1, written at once
    void FlushStore();       // what is held for the store is written now (a language choice, before a quit)
    // The wallet over this record, refreshing the displays set below; none before a store is wired. It keeps
    // no data of its own, so each call makes a new one.
    [[nodiscard]] std::optional<PlayerAssetManager> Wallet();
    IWalletDisplays* walletDisplays = nullptr; // borrowed, may be null: the head-up display and the map bar
    void SetGameState(GAMESTATE state);
    [[nodiscard]] GAMESTATE GetGameState() const;
    [[nodiscard]] static bool EqualCurrentGameState(GAMESTATE state);
    void GameStart(int stage);
    void GameEnd();
    void Service_LeaderBoardUpdate(LeaderBoard kind, long long value);
    void Service_AchivenmentCompare(Achivenment kind, int value);
    void Service_AchivementUpdate(Achivenment kind);
    void OnApplicationQuit(); // saves the record when there is one
    void QuitGame();          // flushes the preference store, then ends the run (quitApplication)

    [[nodiscard]] static std::string LanguageCode(std::string_view systemLanguage); // "fr_FR.UTF-8" -> "fr"
    [[nodiscard]] static std::string SystemLanguage(); // LC_ALL, else LC_MESSAGES, else LANG; "" when none is set
    [[nodiscard]] static float CameraSizeFor(int width, int height);
    [[nodiscard]] bool SandBoxMode() const;
    [[nodiscard]] bool AdTest() const;
    bool ModeCheck();
    [[nodiscard]] static std::string_view AchievementName(Achivenment kind, int index); // empty past the ladder

private:
    eng::Routine StartProcess();
    eng::Routine StageRoutine(int stage, bool start);
    void CheckScreen(bool force);

    // Set by the agreement and consent callbacks; members, since a window may answer after the routine ended.
    bool m_agreed = false;
    bool m_consentDone = false;
};

} // namespace m3
