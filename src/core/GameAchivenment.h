#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

// Achievement ladder positions: per ladder the index of its next step.
struct GameAchivenment
{
    int ClearStageIndex = 0;
    int StarIndex = 0;
    int ComboIndex = 0;
    int ClearPointIndex = 0;
    int BestScore = 0; // the best stage score ever reached

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    friend bool operator==(const GameAchivenment&, const GameAchivenment&) = default;
};

} // namespace m3
