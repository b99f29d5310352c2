/*
 * Turns the option switches into JSON and back, under keys that match the field names.
 */
#include "core/GameOption.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"

namespace m3
{

void GameOption::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["GamePlayFirst"] = GamePlayFirst;
    out["AdsFree"] = AdsFree;
    out["RateRecodeChk"] = RateRecodeChk;
    out["Bg_Snd"] = Bg_Snd;
    out["Effect_Snd"] = Effect_Snd;
}

bool GameOption::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    // Stops at the first switch that fails, so error describes that one; the switches before it
    // may already hold new values.
    return SaveJson::ReadBool(in, "GamePlayFirst", GamePlayFirst, error) &&
           SaveJson::ReadBool(in, "AdsFree", AdsFree, error) &&
           SaveJson::ReadBool(in, "RateRecodeChk", RateRecodeChk, error) &&
           SaveJson::ReadBool(in, "Bg_Snd", Bg_Snd, error) && SaveJson::ReadBool(in, "Effect_Snd", Effect_Snd, error);
}

} // namespace m3
