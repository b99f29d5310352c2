#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameDataSave.h"
#include "engine/scene/Component.h"
#include "services/LocalGameServices.h"

namespace m3
{

// Which cloud operation waits for a sign-in.
enum class SaveGameType : int
{
    None = 0,
    Save = 1,
    Load = 2
};

class GameManager;
struct GameServicesIds;
class Loading;
class WindowManager;

// Connects the game to the platform's game services: sign-in, the achievements and leaderboards screens, score and
// achievement reports, and one cloud saved game holding the whole save. A screen or cloud request made while signed
// out is remembered, sign-in starts, and the request runs once it succeeds.
class GameServicesManager final : public eng::ComponentT<GameServicesManager>
{
public:
    static constexpr std::string_view kSavedGameName = "kz_sd";
    static constexpr int kTextSaved = 192, kTextSaveFailed = 193, kTextLoaded = 195, kTextLoadFailed = 196;

    bool IsLeadBoardOpen = false;  // open the leaderboards screen after the next successful sign-in
    bool IsAchivementOpen = false; // open the achievements screen after the next successful sign-in
    bool IsNoitc = true;           // show the notice once a cloud save was written
    bool bLogin = false;           // the last sign-in attempt of this run succeeded; not the signed-in state
    SaveGameType m_SaveGameChk = SaveGameType::None;

    // Wiring (borrowed; each may be null: what needs a missing part does nothing).
    IGameServicesPlatform* platform = nullptr;
    const GameServicesIds* ids = nullptr; // the platform ids of the names the game reports
    GameManager* game = nullptr;          // the save the cloud copy is made of and loaded into
    WindowManager* windows = nullptr;     // the notices and the game-centre window
    Loading* loading = nullptr;           // the overlay while a cloud operation runs
    std::function<std::string(int)> localize;
    std::function<void()> destroyBanners;       // a loaded save is ad-free
    std::function<void()> refreshMap;           // the world map after a load: stage list, read-outs, remove-ads button
    std::function<std::string()> localDateTime; // "Saved game at " + this; none: empty

    // The manager of the bound context's scene; null when none.
    [[nodiscard]] static GameServicesManager* Instance();

    void Update(const eng::FrameTime& time) override; // counts the seconds played into the save

    [[nodiscard]] bool IsSignedIn() const; // the platform's state, not bLogin
    void Login();                          // a manual sign-in unless signed in; not awaited
    void Logout();                         // forgets this run's answer; the platform stays signed in
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void OpenAfterSignIn(bool achievements); // that screen after the next successful sign-in
    void ReportScore(std::string_view name, std::int64_t value);
    void ReportProgress(std::string_view name, double value);
    // Saves or loads the cloud copy under name; signed out with signIn set, it signs in first. notice: show the
    // notice once a save was written. circle: the overlay's look (the circle, else the icon).
    void OpenSavedGame(std::string_view name, SaveGameType type, bool notice, bool signIn, bool circle);

    // A downloaded bundle is taken only when the whole of it is something this game could have written (the save
    // readers would bring a value out of range back into it; a cloud copy with one is refused instead): none with
    // the reason otherwise.
    [[nodiscard]] static std::optional<GameDataSave> ReadBundle(std::string_view text, int lastStage, std::string& why);

private:
    void OnSavedGameOpenedToSave(GameServicesStatus status, const SavedGameMetadata& game);
    void SaveGameData(const SavedGameMetadata& game, std::string data, std::int64_t playedSeconds);
    void OnSavedGameWritten(GameServicesStatus status);
    void OnSavedGameOpenedToRead(GameServicesStatus status, const SavedGameMetadata& game);
    void OnSavedGameDataRead(GameServicesStatus status, const std::string& data);
    void Notice(const std::string& text);
    void ShowLoading(bool show, bool circle = true);
    [[nodiscard]] std::string Text(int id) const;
    [[nodiscard]] std::string PlatformId(std::string_view name) const;

    double m_unsavedSeconds = 0.0; // played time not yet whole seconds
};

} // namespace m3
