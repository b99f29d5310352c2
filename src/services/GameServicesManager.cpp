/*
 * Runs sign-in, reports and the cloud save as chains of platform callbacks. OpenSavedGame starts
 * both cloud paths: saving opens the copy, gathers the stage records, commits and gives notice;
 * loading opens, reads, checks the text in ReadBundle, writes it to the prefs and reloads the game
 * from there. While signed out, a request is parked in m_SaveGameChk or the open flags until
 * Login's answer takes it up. The overlay goes up as a cloud operation starts, and each way out of
 * the two paths has to take it down again.
 */
#include "services/GameServicesManager.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/Loading.h"
#include "core/SceneContext.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/Log.h"
#include "services/GameServicesIds.h"
#include "ui/windows/GameCenterWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{
namespace
{

void Log(const std::string& line) { eng::LogInfo("gameservices", line); }

} // namespace

GameServicesManager* GameServicesManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<GameServicesManager>() : nullptr;
}

void GameServicesManager::Update(const eng::FrameTime& time)
{
    // The cloud's conflict rule keeps the version with the most play in it, so the played time written must only
    // grow: seconds in the stage and on the map count alike.
    if (!game) return;
    m_unsavedSeconds += time.dt;
    if (m_unsavedSeconds < 1.0) return;
    // Only whole seconds go into the save and the fraction is carried on: 1.25 gathered adds 1 and
    // leaves 0.25, so short frames are not lost.
    const int whole = static_cast<int>(m_unsavedSeconds);
    m_unsavedSeconds -= whole;
    game->m_GameData.gameInfo.playSeconds += whole; // saved with the record's next save
}

bool GameServicesManager::IsSignedIn() const { return platform && platform->IsAuthenticated(); }

std::string GameServicesManager::Text(int id) const { return localize ? localize(id) : std::string{}; }

std::string GameServicesManager::PlatformId(std::string_view name) const
{
    // A name without a configured id is sent as it stands, so a missing config entry does not hold
    // a report back.
    const std::string_view id = ids ? ids->Id(name) : std::string_view{};
    return std::string(id.empty() ? name : id);
}

void GameServicesManager::Login()
{
    if (!platform || platform->IsAuthenticated()) return;
    platform->Authenticate(
        [this](bool success)
        {
            bLogin = success;
            // The waiting requests are copied and cleared before they are acted on: OpenSavedGame
            // below may park a new one in m_SaveGameChk, and clearing afterwards would wipe it.
            const bool achievements = IsAchivementOpen, leaderboards = IsLeadBoardOpen;
            const SaveGameType waiting = m_SaveGameChk;
            IsLeadBoardOpen = IsAchivementOpen = false;
            m_SaveGameChk = SaveGameType::None;
            if (!success) return; // a failed sign-in drops every waiting request
            if (achievements || leaderboards)
            {
                // Opening the game-centre window refreshes it.
                if (windows) (void)windows->Open<GameCenterWindow>(WindowIds::game_center_window, true);
                if (achievements)
                    ShowAchievementsUI();
                else
                    ShowLeaderboardUI();
            }
            // IsNoitc still holds the notice choice that OpenSavedGame stored when it parked the
            // request.
            if (waiting != SaveGameType::None) OpenSavedGame(kSavedGameName, waiting, IsNoitc, true, true);
        });
}

void GameServicesManager::Logout()
{
    if (!IsSignedIn()) return;
    bLogin = false;
    Log("Logout");
}

void GameServicesManager::ShowAchievementsUI()
{
    if (platform) platform->ShowAchievementsUI();
}

void GameServicesManager::ShowLeaderboardUI()
{
    if (platform) platform->ShowLeaderboardUI();
}

void GameServicesManager::OpenAfterSignIn(bool achievements)
{
    // Only sets the flag; the caller has to start Login itself. With both flags set, the
    // achievements screen is the one that opens.
    if (achievements)
        IsAchivementOpen = true;
    else
        IsLeadBoardOpen = true;
}

void GameServicesManager::ReportScore(std::string_view name, std::int64_t value)
{
    if (!platform) return;
    // Kept as a string of its own because the callback logs it when the answer comes, and name may
    // be gone by then.
    const std::string id = PlatformId(name);
    platform->ReportScore(id, value,
                          [id](bool ok) { Log((ok ? "ReportScore Success : " : "ReportScore Fail : ") + id); });
}

void GameServicesManager::ReportProgress(std::string_view name, double value)
{
    if (!platform) return;
    platform->ReportProgress(PlatformId(name), value,
                             [](bool ok) { Log(ok ? "AchieveProgress Success" : "AchieveProgress Fail"); });
}

void GameServicesManager::ShowLoading(bool show, bool circle)
{
    // The wired overlay goes first, and the shared one is asked for only when none is wired.
    Loading* overlay = loading ? loading : Loading::Instance();
    if (overlay) overlay->SetShow(show, circle ? Loading::LoadingType::Circle : Loading::LoadingType::Icon);
}

void GameServicesManager::Notice(const std::string& text)
{
    if (!windows) return;
    if (auto* notice = windows->Open<NoticeWindow>(WindowIds::notice_window, true)) notice->notice_setting(text, {});
}

void GameServicesManager::OpenSavedGame(std::string_view name, SaveGameType type, bool notice, bool signIn, bool circle)
{
    IsNoitc = notice;
    if (IsSignedIn())
    {
        ShowLoading(true, circle);
        // Anything other than Save takes the read path. The choice is copied into the callback, so
        // a later request does not change what this one does.
        const bool save = type == SaveGameType::Save;
        platform->OpenWithAutomaticConflictResolution(
            name,
            [this, save](GameServicesStatus status, const SavedGameMetadata& game)
            {
                if (save)
                    OnSavedGameOpenedToSave(status, game);
                else
                    OnSavedGameOpenedToRead(status, game);
            });
        return;
    }
    if (!signIn) return;
    // There is one slot, so a second request made while signed out replaces the first. It is set
    // before Login so that an answer given at once would still find it.
    m_SaveGameChk = type;
    Login();
}

// ---- The save path ----

void GameServicesManager::OnSavedGameOpenedToSave(GameServicesStatus status, const SavedGameMetadata& saved)
{
    // A successful open without a game or its prefs is turned into an error here, so it leaves
    // through the branch below and the code after that can use both pointers freely.
    if (status == GameServicesStatus::Success && (!game || !game->prefs))
        status = GameServicesStatus::InternalError; // no save to copy
    if (status != GameServicesStatus::Success)
    {
        ShowLoading(false);
        Notice(Text(kTextSaveFailed) + std::string(GameServicesStatusName(status)));
        return;
    }
    // The run keeps only the stage records it touched; the cloud copy must carry every one the player has.
    for (int stage = 1; stage <= game->lastStage; ++stage)
        if (GameData::SSD_Load(*game->prefs, stage)) (void)game->m_GameData.SSD_GetData(*game->prefs, stage);
    // Built only after the loop above has brought the stored stage records into m_GameData; built
    // earlier, the bundle would lack the stages this run has not touched.
    const GameDataSave bundle(game->m_GameData);
    // The played time goes along beside the data as well as inside it, since the platform compares
    // versions by the value given with the commit.
    SaveGameData(saved, bundle.ToJsonText(), game->m_GameData.gameInfo.playSeconds);
}

void GameServicesManager::SaveGameData(const SavedGameMetadata& saved, std::string data, std::int64_t playedSeconds)
{
    const std::string description = "Saved game at " + (localDateTime ? localDateTime() : std::string{});
    platform->CommitUpdate(saved, playedSeconds, description, std::move(data),
                           [this](GameServicesStatus status, const SavedGameMetadata&) { OnSavedGameWritten(status); });
}

void GameServicesManager::OnSavedGameWritten(GameServicesStatus status)
{
    ShowLoading(false);
    // The overlay is already down at this point, so turning the notice off silences the result, a
    // failure included, without leaving the screen covered.
    if (!IsNoitc) return;
    // Not over a purchase in progress.
    if (windows && (windows->IsActive(WindowIds::shop_window) || windows->IsActive(WindowIds::ad_free_window))) return;
    Notice(status == GameServicesStatus::Success ? Text(kTextSaved) : Text(kTextSaveFailed) + "1012");
}

// ---- The load path ----

void GameServicesManager::OnSavedGameOpenedToRead(GameServicesStatus status, const SavedGameMetadata& saved)
{
    if (status != GameServicesStatus::Success)
    {
        ShowLoading(false);
        Notice(Text(kTextLoadFailed) + "1021");
        return;
    }
    // The overlay stays up across this second request; OnSavedGameDataRead takes it down.
    platform->ReadBinaryData(saved,
                             [this](GameServicesStatus read, std::string data) { OnSavedGameDataRead(read, data); });
}

void GameServicesManager::OnSavedGameDataRead(GameServicesStatus status, const std::string& data)
{
    ShowLoading(false);
    // The reason for the log is set beforehand: "no data" also covers a missing game or prefs, and
    // ReadBundle replaces it when it refuses the text.
    std::string why = status == GameServicesStatus::Success ? "no data" : std::string(GameServicesStatusName(status));
    if (status == GameServicesStatus::Success && !data.empty() && game && game->prefs)
    {
        const std::optional<GameDataSave> bundle = ReadBundle(data, game->lastStage, why);
        if (bundle)
        {
            // The order matters: the bundle goes into the prefs, GameDataLoad then rebuilds the
            // running game, and only after that can the ad-free check and the map refresh see the
            // loaded state. A failed flush is logged and the load carries on.
            if (!bundle->SavePlayerPrefs(*game->prefs))
                eng::LogWarn("gameservices", "the loaded save could not be flushed yet; it stays pending");
            game->GameDataLoad();
            if (game->m_GameData.IsAdFree() && destroyBanners) destroyBanners();
            if (refreshMap) refreshMap();
            Notice(Text(kTextLoaded));
            return;
        }
    }
    eng::LogWarn("gameservices", "the cloud save was not loaded: " + why);
    Notice(Text(kTextLoadFailed) + "1022");
}

std::optional<GameDataSave> GameServicesManager::ReadBundle(std::string_view text, int lastStage, std::string& why)
{
    // The raw JSON is checked before GameDataSave reads it, because afterwards a corrected value
    // could not be told from a good one. Exceptions are off: broken text gives a discarded value,
    // which is not an object and fails the first test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const auto fail = [&why](std::string reason) -> std::optional<GameDataSave>
    {
        why = std::move(reason);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not JSON");
    const auto root = j.find("gameData");
    if (root == j.end() || !root->is_object()) return fail("no gameData");
    // A present number must be a whole one within [lo, hi].
    const auto inRange = [](const nlohmann::json& object, const char* key, long long lo, long long hi)
    {
        // A missing key, a null or a parent that is not an object passes, so an absent field is no
        // reason to refuse. A present 3 is taken, while 3.0 and "3" are not. An unsigned
        // 18446744073709551615 turns into -1 as a long long and falls below lo, which is 0 or 1 in
        // the calls here.
        if (!object.is_object()) return true;
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        return it->is_number_integer() && it->get<long long>() >= lo && it->get<long long>() <= hi;
    };
    // The upper bound is the largest int, 2147483647. A value of 2147483648 is refused too, with
    // the same "below 0" reason.
    constexpr long long kAny = std::numeric_limits<int>::max();
    const nlohmann::json none;
    const nlohmann::json& info = root->contains("gameInfo") ? (*root)["gameInfo"] : none;
    const nlohmann::json& asset = root->contains("gameAsset") ? (*root)["gameAsset"] : none;
    if (!inRange(info, "currentStage", 1, lastStage)) return fail("currentStage out of range");
    if (!inRange(info, "playSeconds", 0, kAny)) return fail("playSeconds below 0");
    for (const char* key : {"MyGold", "MyStar", "MyReservesGold", "ExchangesStar"})
        if (!inRange(asset, key, 0, kAny)) return fail(std::string(key) + " below 0");
    if (asset.is_object() && asset.contains("MyItemCnt") && asset["MyItemCnt"].is_array())
        for (const auto& n : asset["MyItemCnt"])
            if (!n.is_number_integer() || n.get<long long>() < 0) return fail("a booster count below 0");
    // The stage list lies beside gameData at the top level, not inside it. A bundle without the
    // list is accepted.
    if (const auto list = j.find("stageSaveDatas"); list != j.end() && list->is_array())
    {
        for (const auto& s : *list)
        {
            if (s.is_null()) continue;
            // The index has to be there, which is tested apart because inRange accepts a missing
            // key. With lastStage 100, a record for stage 101 refuses the whole bundle rather than
            // just that record.
            if (!s.is_object() || !s.contains("m_stageIdx") || !inRange(s, "m_stageIdx", 1, lastStage))
                return fail("a stage record out of the stages 1 to " + std::to_string(lastStage));
            if (!inRange(s, "m_bestStartCnt", 0, StageSaveData::kMaxStars))
                return fail("a stage with more than 3 stars");
            for (const char* key : {"m_bestScore", "m_failCnt", "m_totalPlayCnt", "m_totalClearCnt", "m_totalFailCnt"})
                if (!inRange(s, key, 0, kAny)) return fail(std::string("a stage record's ") + key + " below 0");
        }
    }
    // The second reading builds the real object, and why is handed on so that its own refusal has
    // a reason too.
    std::optional<GameDataSave> bundle = GameDataSave::FromJsonText(text, why);
    if (bundle && !bundle->gameData) return fail("no gameData");
    return bundle;
}

} // namespace m3
