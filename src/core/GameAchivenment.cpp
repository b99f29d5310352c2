/*
 * Writes the achievement positions and the best score to a JSON object and reads them back under
 * the same keys, so a key must change in both methods at once.
 */
#include "core/GameAchivenment.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"

namespace m3
{

void GameAchivenment::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["ClearStageIndex"] = ClearStageIndex;
    out["StarIndex"] = StarIndex;
    out["ComboIndex"] = ComboIndex;
    out["ClearPointIndex"] = ClearPointIndex;
    out["BestScore"] = BestScore;
}

bool GameAchivenment::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    // The chain stops at the first read that returns false: error comes from that read, and the
    // fields after it keep their former values.
    return SaveJson::ReadInt(in, "ClearStageIndex", ClearStageIndex, error) &&
           SaveJson::ReadInt(in, "StarIndex", StarIndex, error) &&
           SaveJson::ReadInt(in, "ComboIndex", ComboIndex, error) &&
           SaveJson::ReadInt(in, "ClearPointIndex", ClearPointIndex, error) &&
           SaveJson::ReadInt(in, "BestScore", BestScore, error);
}

} // namespace m3
