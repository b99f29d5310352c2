#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

// Progress: the stage the player has reached.
struct GameInfo
{
    int currentStage = 1; // the world map turns a value <= 0 into 1

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    friend bool operator==(const GameInfo&, const GameInfo&) = default;
};

} // namespace m3
