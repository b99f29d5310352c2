#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace m3
{

// What the achievements and leaderboards screens read of the game-services platform, by the game's names of the
// achievements and leaderboards ("achievement_stage_20_clear", "leaderboard_high_score").
class IGameServicesRecords
{
public:
    virtual ~IGameServicesRecords() = default;
    [[nodiscard]] virtual std::string PlayerName() const = 0;
    [[nodiscard]] virtual double AchievementPercent(std::string_view name) const = 0;             // 0 to 100
    [[nodiscard]] virtual std::optional<std::int64_t> BestScore(std::string_view name) const = 0; // none posted
};

} // namespace m3
