/*
 * Keeps achievements and scores in a key-value store and saved games as numbered versions in a
 * cloud folder. Each call is noted in requests and does its storage work at once, but its callback
 * waits in m_later until Tick has run often enough, so no answer arrives unless Tick is called.
 * Authenticate must have succeeded first, or the other calls report failure or do nothing. A saved
 * game is opened, then read or committed with the metadata that the opening returned; a commit
 * closes it, so the next one needs a new opening.
 */
#include "services/LocalGameServices.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace m3
{
namespace
{

// 8 MiB, or 8388608 bytes. Commit and read share the limit, so whatever a commit accepts can be
// read back.
constexpr std::size_t kMaxSavedGameBytes = std::size_t{8} << 20;

std::string AchievementKey(std::string_view id) { return "achievement:" + std::string(id); }
std::string ScoreKey(std::string_view id) { return "leaderboard:" + std::string(id); }

// Pads to eight digits, so version 12 gives "v00000012". Longer numbers are not cut, and 32
// characters hold any 64-bit value.
std::string VersionStem(std::int64_t version)
{
    char text[32];
    std::snprintf(text, sizeof text, "v%08lld", static_cast<long long>(version));
    return text;
}

// Writes through a temporary file, so that a reader on another machine never sees half a file.
bool WriteWhole(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::path temp = file;
    temp += ".part";
    {
        // The inner block closes the stream before the rename, since Windows does not rename a
        // file that is open this way. A leftover ".part" file does not end in ".meta.json", so
        // Versions passes over it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

std::optional<SavedGameMetadata> ReadMeta(const std::filesystem::path& file)
{
    const auto text = eng::ReadWholeFile(file, 1 << 16);
    if (!text) return std::nullopt;
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and is
    // refused by the next line.
    const nlohmann::json j = nlohmann::json::parse(text.Value(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    SavedGameMetadata m;
    m.name = j.value("name", "");
    m.version = j.value("version", std::int64_t{0});
    m.playedSeconds = j.value("playedSeconds", std::int64_t{0});
    m.description = j.value("description", "");
    m.modified = j.value("modified", "");
    // Versions count from 1. Zero is kept for a game that has no saved version yet, so metadata
    // with it is refused.
    if (m.version <= 0) return std::nullopt;
    return m;
}

} // namespace

std::string_view GameServicesStatusName(GameServicesStatus status)
{
    switch (status)
    {
    case GameServicesStatus::Success:
        return "Success";
    case GameServicesStatus::AuthenticationError:
        return "AuthenticationError";
    case GameServicesStatus::BadInputError:
        return "BadInputError";
    case GameServicesStatus::InternalError:
        return "InternalError";
    case GameServicesStatus::TimeoutError:
        return "TimeoutError";
    }
    // Reached only by a value outside the enumerators.
    return "InternalError";
}

LocalGameServices::LocalGameServices(std::unique_ptr<eng::IKeyValueStore> store, std::filesystem::path cloud)
    : m_store(std::move(store)), m_cloud(std::move(cloud))
{
}

LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::Later(std::function<void()> fn) { m_later.Later(answerDelayFrames, std::move(fn)); }

void LocalGameServices::Tick() { m_later.Tick(); }

void LocalGameServices::Authenticate(Done done)
{
    requests.emplace_back("Authenticate");
    Later(
        [this, done = std::move(done)]
        {
            // Once signed in, the player stays so, even if signInSucceeds is turned off later. The
            // flag is read when the answer falls due, not when the call is made.
            m_signedIn = m_signedIn || signInSucceeds;
            if (done) done(m_signedIn);
        });
}

void LocalGameServices::ShowAchievementsUI()
{
    requests.emplace_back("ShowAchievementsUI");
    if (m_signedIn && openAchievements) openAchievements();
}

void LocalGameServices::ShowLeaderboardUI()
{
    requests.emplace_back("ShowLeaderboardUI");
    if (m_signedIn && openLeaderboards) openLeaderboards();
}

void LocalGameServices::ReportScore(std::string_view board, std::int64_t value, Done done)
{
    requests.push_back("ReportScore " + std::string(board) + " " + std::to_string(value));
    // The result is settled now and only reported later. A score that does not beat the best is
    // still a success: with 300 stored, 250 reports true and writes nothing.
    bool ok = m_signedIn && m_store && !board.empty();
    if (ok)
    {
        // A leaderboard keeps each player's best.
        const std::optional<std::int64_t> best = BestScore(board);
        if (!best || value > *best)
        {
            m_store->Set(ScoreKey(board), std::to_string(value));
            ok = m_store->Flush();
        }
    }
    Later(
        [ok, done = std::move(done)]
        {
            if (done) done(ok);
        });
}

void LocalGameServices::ReportProgress(std::string_view achievement, double percent, Done done)
{
    requests.push_back("ReportProgress " + std::string(achievement));
    bool ok = m_signedIn && m_store && !achievement.empty();
    // Reporting 40 after 60 succeeds and leaves 60 in place. A first report of 0 writes nothing
    // either, as a missing entry already reads as 0.
    if (ok && percent > AchievementPercent(achievement))
    {
        // Progress never goes back; 100 unlocks.
        m_store->Set(AchievementKey(achievement), std::to_string(std::clamp(percent, 0.0, 100.0)));
        ok = m_store->Flush();
    }
    Later(
        [ok, done = std::move(done)]
        {
            if (done) done(ok);
        });
}

double LocalGameServices::AchievementPercent(std::string_view id) const
{
    if (!m_store) return 0.0;
    const std::optional<std::string> text = m_store->Get(AchievementKey(id));
    if (!text) return 0.0;
    try
    {
        return std::clamp(std::stod(*text), 0.0, 100.0);
    }
    catch (const std::exception&)
    {
        return 0.0;
    }
}

std::optional<std::int64_t> LocalGameServices::BestScore(std::string_view id) const
{
    if (!m_store) return std::nullopt;
    const std::optional<std::string> text = m_store->Get(ScoreKey(id));
    if (!text) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The whole text must be a number. Otherwise the entry counts as absent, and the next reported
    // score replaces it.
    if (ec != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return v;
}

std::optional<std::filesystem::path> LocalGameServices::GameFolder(std::string_view name) const
{
    // A saved game's name becomes a folder name: only plain letters, digits, '_' and '-'.
    if (name.empty() || name.size() > 64) return std::nullopt;
    // Without dots and separators a name cannot lead out of the cloud folder. The cast is needed
    // because isalnum is undefined for negative char values.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return std::nullopt;
    return m_cloud / std::string(name);
}

std::vector<SavedGameMetadata> LocalGameServices::Versions(std::string_view name) const
{
    std::vector<SavedGameMetadata> out;
    const std::optional<std::filesystem::path> folder = GameFolder(name);
    if (!folder) return out;
    std::error_code ec;
    // With the error code a folder that does not exist yet gives an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec))
    {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".meta.json")) continue;
        if (std::optional<SavedGameMetadata> meta = ReadMeta(entry.path()))
        {
            // The name asked for replaces the one in the file, so later calls find the same folder
            // again.
            meta->name = std::string(name);
            out.push_back(std::move(*meta));
        }
    }
    // Oldest first: CommitUpdate takes the last entry as the newest and removes from the front,
    // and the opening relies on this order to settle ties.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    return out;
}

void LocalGameServices::OpenWithAutomaticConflictResolution(std::string_view name, Opened done)
{
    requests.push_back("Open " + std::string(name));
    SavedGameMetadata game;
    game.name = std::string(name);
    GameServicesStatus status = GameServicesStatus::Success;
    if (!m_signedIn)
        status = GameServicesStatus::AuthenticationError;
    else if (failOpen)
        status = *failOpen;
    else if (!GameFolder(name))
        status = GameServicesStatus::BadInputError;
    else
    {
        // The longest played time wins; of equal ones, the later version.
        for (const SavedGameMetadata& v : Versions(name))
            if (game.version == 0 || v.playedSeconds >= game.playedSeconds) game = v;
        game.isOpen = true;
    }
    Later(
        [status, game, done = std::move(done)]
        {
            if (done) done(status, game);
        });
}

void LocalGameServices::CommitUpdate(const SavedGameMetadata& game, std::int64_t playedSeconds,
                                     std::string_view description, std::string data, Opened done)
{
    requests.push_back("Commit " + game.name);
    SavedGameMetadata written = game;
    GameServicesStatus status = GameServicesStatus::Success;
    const std::optional<std::filesystem::path> folder = GameFolder(game.name);
    if (!m_signedIn)
        status = GameServicesStatus::AuthenticationError;
    else if (failCommit)
        status = *failCommit;
    else if (!game.isOpen || !folder || data.size() > kMaxSavedGameBytes)
        status = GameServicesStatus::BadInputError;
    else
    {
        const std::vector<SavedGameMetadata> versions = Versions(game.name);
        // Counts on from the newest version in the folder, not from the one that was opened: with
        // version 4 present, a commit to an opened version 3 becomes 5.
        written.version = versions.empty() ? 1 : versions.back().version + 1;
        written.playedSeconds = playedSeconds;
        written.description = std::string(description);
        written.modified = TimeManager::FormatStamp(utcNow ? utcNow() : 0, true);
        written.isOpen = false;
        nlohmann::ordered_json meta;
        meta["name"] = written.name;
        meta["version"] = written.version;
        meta["playedSeconds"] = written.playedSeconds;
        meta["description"] = written.description;
        meta["modified"] = written.modified;
        meta["device"] = device;
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
        const std::string stem = VersionStem(written.version);
        // The data first: a version counts once its metadata is there.
        if (ec || !WriteWhole(*folder / (stem + ".data"), data) ||
            !WriteWhole(*folder / (stem + ".meta.json"),
                        meta.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)))
        {
            eng::LogWarn("gameservices", "cannot write the saved game " + written.name + " in " + folder->string());
            status = GameServicesStatus::InternalError;
        }
        else
        {
            // Counts the new version too. If kVersionsKept were 3 and five versions were there
            // before, i runs from 0 to 2, leaving two old ones and the new. Adding on the left
            // avoids an unsigned subtraction that would wrap while there are few versions.
            for (std::size_t i = 0; i + kVersionsKept < versions.size() + 1; ++i)
            {
                const std::string old = VersionStem(versions[i].version);
                // The metadata goes first, so a version drops out of the list before its data
                // does.
                std::filesystem::remove(*folder / (old + ".meta.json"), ec);
                std::filesystem::remove(*folder / (old + ".data"), ec);
            }
        }
    }
    Later(
        [status, written, done = std::move(done)]
        {
            if (done) done(status, written);
        });
}

void LocalGameServices::ReadBinaryData(const SavedGameMetadata& game, Read done)
{
    requests.push_back("Read " + game.name);
    GameServicesStatus status = GameServicesStatus::Success;
    std::string data;
    const std::optional<std::filesystem::path> folder = GameFolder(game.name);
    if (!m_signedIn)
        status = GameServicesStatus::AuthenticationError;
    else if (failRead)
        status = *failRead;
    else if (!game.isOpen || !folder)
        status = GameServicesStatus::BadInputError;
    else if (game.version > 0)
    {
        auto bytes = eng::ReadWholeFile(*folder / (VersionStem(game.version) + ".data"), kMaxSavedGameBytes);
        if (bytes)
            data = std::move(bytes.Value());
        else
            status = GameServicesStatus::InternalError;
    }
    Later(
        [status, data = std::move(data), done = std::move(done)]() mutable
        {
            if (done) done(status, std::move(data));
        });
}

} // namespace m3
