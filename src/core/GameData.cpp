/*
 * Turns the save root into JSON text and back, and hands out the stage records of the run. The
 * root is one object of four parts stored under kKey. A stage record is read from its own key on
 * first use, then served from the map, which the JSON functions leave out.
 */
#include "core/GameData.h"

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsRecords.h"
#include "core/SaveJson.h"

namespace m3
{

std::optional<GameData> GameData::LoadData(SecurityPlayerPrefs& prefs)
{
    return LoadFromPlayerPrefs<GameData>(prefs, kKey);
}

GameData GameData::LoadOrNew(SecurityPlayerPrefs& prefs)
{
    std::optional<GameData> loaded = LoadData(prefs);
    return loaded ? std::move(*loaded) : GameData{};
}

bool GameData::SaveData(SecurityPlayerPrefs& prefs) const { return SaveToPlayerPrefs(prefs, kKey, *this); }

StageSaveData& GameData::SSD_GetData(SecurityPlayerPrefs& prefs, int stage)
{
    auto it = stageSaveDatas.find(stage);
    if (it != stageSaveDatas.end()) return it->second;
    StageSaveData record = SSD_Load(prefs, stage).value_or(StageSaveData{});
    // The asked-for number wins over whatever the stored record held, so the map key and
    // m_stageIdx agree.
    record.m_stageIdx = stage;
    return stageSaveDatas.emplace(stage, record).first->second;
}

std::optional<StageSaveData> GameData::SSD_Load(SecurityPlayerPrefs& prefs, int stage)
{
    return LoadFromPlayerPrefs<StageSaveData>(prefs, StageSaveData::KeyFor(stage));
}

bool GameData::RecordStageClear(SecurityPlayerPrefs& prefs, int stage, int score, int stars, int lastStage)
{
    StageSaveData& ssd = SSD_GetData(prefs, stage);
    ssd.SetBestScore(prefs, score, true); // each keeps the better value
    ssd.SetBestStarCount(prefs, stars, true);
    // Progress moves only on a clear at or past the reached stage. With currentStage 7 and
    // lastStage 300, clearing 7 gives 8, while clearing 3 or 300 changes nothing.
    if (stage >= gameInfo.currentStage && stage < lastStage) gameInfo.currentStage = stage + 1;
    return SaveData(prefs);
}

void GameData::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    gameInfo.ToJson(out["gameInfo"]);
    gameAsset.ToJson(out["gameAsset"]);
    gameOption.ToJson(out["gameOption"]);
    gameAchivenment.ToJson(out["gameAchivenment"]);
}

bool GameData::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    // A part that is absent keeps the values it has and counts as read; one that is not an object
    // fails the load.
    auto readPart = [&in, &error](std::string_view key, auto& part)
    {
        std::string notObject;
        const nlohmann::ordered_json* object = SaveJson::FindObject(in, key, notObject);
        if (!notObject.empty())
        {
            error = notObject;
            return false;
        }
        return !object || part.FromJson(*object, error);
    };
    return readPart("gameInfo", gameInfo) && readPart("gameAsset", gameAsset) && readPart("gameOption", gameOption) &&
           readPart("gameAchivenment", gameAchivenment);
}

std::string GameData::ToJsonText() const
{
    nlohmann::ordered_json json;
    ToJson(json);
    return SaveJson::Dump(json);
}

std::optional<GameData> GameData::FromJsonText(std::string_view text, std::string& error)
{
    nlohmann::ordered_json json;
    // Reading can stop after some parts were filled, so it works on a local record that is dropped
    // on failure.
    GameData record;
    if (!SaveJson::Parse(text, json, error) || !record.FromJson(json, error)) return std::nullopt;
    return record;
}

} // namespace m3
