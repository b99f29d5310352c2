#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace m3
{

// The platform's ids of the game's achievements and leaderboards: values of the game's listing on the platform,
// read from a config file by the game's names ("achievement_stage_20_clear" -> the platform's id).
struct GameServicesIds
{
    static constexpr std::array<std::string_view, 3> kLeaderboards{"leaderboard_high_score", "leaderboard_best_stage",
                                                                   "leaderboard_star_collector"};
    static constexpr std::size_t kCount = 44; // 41 achievements and 3 leaderboards

    std::map<std::string, std::string, std::less<>> ids;

    // A missing file or a value that is not a text leaves those names without an id, with a log line.
    [[nodiscard]] static GameServicesIds Load(const std::filesystem::path& file);
    [[nodiscard]] static GameServicesIds FromJsonText(std::string_view text, std::string& error);
    // The platform id of a name; empty when the config has none.
    [[nodiscard]] std::string_view Id(std::string_view name) const;
};

} // namespace m3
