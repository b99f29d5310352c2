/*
 * Stores the player's progress as a JSON object of two numbers.
 */
#include "core/GameInfo.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"

namespace m3
{

void GameInfo::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["currentStage"] = currentStage;
    out["playSeconds"] = playSeconds;
}

bool GameInfo::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    if (!SaveJson::ReadInt(in, "currentStage", currentStage, error)) return false;
    if (!SaveJson::ReadInt(in, "playSeconds", playSeconds, error)) return false;
    // A saved stage 0 becomes 1 and 350 becomes 300, so a stage out of range does not cost the
    // player the whole save.
    SaveJson::Clamp(currentStage, 1, kLastStage, "currentStage");
    return true;
}

} // namespace m3
