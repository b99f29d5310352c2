#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

// Settings and one-time flags.
struct GameOption
{
    bool GamePlayFirst = true;  // the first start-up has not finished yet
    bool AdsFree = false;       // ads are switched off (bought)
    bool RateRecodeChk = false; // the rating prompt has been answered
    bool Bg_Snd = true;         // music on
    bool Effect_Snd = true;     // sound effects on

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    friend bool operator==(const GameOption&, const GameOption&) = default;
};

} // namespace m3
