#include "core/GameInfo.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"

namespace m3
{

void GameInfo::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["currentStage"] = currentStage;
}

bool GameInfo::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    return SaveJson::ReadInt(in, "currentStage", currentStage, error);
}

} // namespace m3
