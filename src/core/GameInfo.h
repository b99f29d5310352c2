#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

// Progress: the stage the player has reached.
struct GameInfo
{
    static constexpr int kLastStage = 300; // stages on the world map

    int currentStage = 1; // 1 to kLastStage; a saved value outside is brought inside on load
    int playSeconds = 0;  // seconds played over the installation's life; only grows (the cloud copies' order)

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    friend bool operator==(const GameInfo&, const GameInfo&) = default;
};

} // namespace m3
