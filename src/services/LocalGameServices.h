#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/FrameDelayedCalls.h"
#include "services/GameServicesIds.h"
#include "ui/windows/IGameServicesRecords.h"

namespace eng
{
class IKeyValueStore;
}

namespace m3
{

// A platform request's outcome; only Success is told apart by the game, the others name what went wrong.
enum class GameServicesStatus : std::uint8_t
{
    Success,
    AuthenticationError, // not signed in
    BadInputError,       // a saved-game name or data the platform does not take
    InternalError,       // the platform's own storage failed
    TimeoutError,
};
[[nodiscard]] std::string_view GameServicesStatusName(GameServicesStatus status); // "InternalError"

// One version of a saved game as the platform describes it.
struct SavedGameMetadata
{
    std::string name;
    std::int64_t version = 0;       // 0: none written yet
    std::int64_t playedSeconds = 0; // what the writer said it had played; the conflict rule keeps the longest
    std::string description;
    std::string modified; // UTC, "2027-01-04T16:00:00Z"
    bool isOpen = false;
};

// The platform's game services as the game calls them. Every answer comes later, on the main thread.
class IGameServicesPlatform
{
public:
    using Done = std::function<void(bool success)>;
    using Opened = std::function<void(GameServicesStatus, const SavedGameMetadata&)>;
    using Read = std::function<void(GameServicesStatus, std::string data)>;

    virtual ~IGameServicesPlatform() = default;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(Done done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportScore(std::string_view board, std::int64_t value, Done done) = 0;
    virtual void ReportProgress(std::string_view achievement, double percent, Done done) = 0;
    // Opens the saved game of that name; among its versions the one with the longest played time wins.
    virtual void OpenWithAutomaticConflictResolution(std::string_view name, Opened done) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, std::int64_t playedSeconds, std::string_view description,
                              std::string data, Opened done) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, Read done) = 0;
};

// The desktop's game services. A local player profile signs in a few frames after it is asked (the outcome is
// settable); achievements and leaderboards (the best score of each) are kept in an SQLite file of their own; saved
// games are folders in a cloud folder that any synced folder can be, each keeping its last few versions with their
// metadata, so that two machines sharing the folder resolve conflicts as the platform does. Achievement and
// leaderboard ids are the platform's; the screens are shown through the given openers.
class LocalGameServices final : public IGameServicesPlatform
{
public:
    static constexpr int kVersionsKept = 5;

    // store: where achievements and scores are kept (owned); cloud: the saved-games folder.
    LocalGameServices(std::unique_ptr<eng::IKeyValueStore> store, std::filesystem::path cloud);
    ~LocalGameServices() override;

    int answerDelayFrames = 3;
    bool signInSucceeds = true;                   // told to fail: sign-in answers false
    std::optional<GameServicesStatus> failOpen;   // told to fail: open answers this
    std::optional<GameServicesStatus> failCommit; // told to fail: commit answers this
    std::optional<GameServicesStatus> failRead;   // told to fail: read answers this
    std::string playerName = "Player";
    std::string device = "this computer";   // written into each version's metadata
    std::function<std::int64_t()> utcNow;   // the versions' modified time; none: 0
    std::function<void()> openAchievements; // the platform's screens; unset: nothing opens
    std::function<void()> openLeaderboards;
    std::vector<std::string> requests; // in order, for tests

    void Tick(); // once a frame: the answers that are due

    [[nodiscard]] bool IsAuthenticated() const override { return m_signedIn; }
    void Authenticate(Done done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void ReportScore(std::string_view board, std::int64_t value, Done done) override;
    void ReportProgress(std::string_view achievement, double percent, Done done) override;
    void OpenWithAutomaticConflictResolution(std::string_view name, Opened done) override;
    void CommitUpdate(const SavedGameMetadata& game, std::int64_t playedSeconds, std::string_view description,
                      std::string data, Opened done) override;
    void ReadBinaryData(const SavedGameMetadata& game, Read done) override;

    // What the platform keeps, by platform id.
    [[nodiscard]] double AchievementPercent(std::string_view id) const;
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view id) const;
    // Every version of a saved game, oldest first.
    [[nodiscard]] std::vector<SavedGameMetadata> Versions(std::string_view name) const;
    [[nodiscard]] const std::filesystem::path& CloudFolder() const { return m_cloud; }

private:
    void Later(std::function<void()> fn);
    [[nodiscard]] std::optional<std::filesystem::path> GameFolder(std::string_view name) const; // none: bad name

    std::unique_ptr<eng::IKeyValueStore> m_store;
    std::filesystem::path m_cloud;
    bool m_signedIn = false;
    FrameDelayedCalls m_later;
};

// The local platform's records as the screens read them: the game's names turned into the platform's ids.
class LocalGameServicesRecords final : public IGameServicesRecords
{
public:
    LocalGameServicesRecords(const LocalGameServices& platform, const GameServicesIds& ids)
        : m_platform(platform), m_ids(ids)
    {
    }
    [[nodiscard]] std::string PlayerName() const override { return m_platform.playerName; }
    [[nodiscard]] double AchievementPercent(std::string_view name) const override
    {
        return m_platform.AchievementPercent(Id(name));
    }
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view name) const override
    {
        return m_platform.BestScore(Id(name));
    }

private:
    [[nodiscard]] std::string_view Id(std::string_view name) const
    {
        const std::string_view id = m_ids.Id(name);
        return id.empty() ? name : id;
    }
    const LocalGameServices& m_platform;
    const GameServicesIds& m_ids;
};

} // namespace m3
