/*
 * Keeps the save root and the stage records in two layers: the root goes to the store as one JSON
 * entry with four parts, while each stage record has its own entry and is cached in a map on first
 * use. The stage counters go through that cache, so repeated calls for a stage change the same
 * record.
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
    // The index is set after loading, so the record agrees with the key it was asked for, also
    // when it is new.
    record.m_stageIdx = stage;
    // Map nodes stay in place as others are added, which is why the reference can be handed out.
    return stageSaveDatas.emplace(stage, record).first->second;
}

std::optional<StageSaveData> GameData::SSD_Load(SecurityPlayerPrefs& prefs, int stage)
{
    return LoadFromPlayerPrefs<StageSaveData>(prefs, StageSaveData::KeyFor(stage));
}

int GameData::CountStagePlay(SecurityPlayerPrefs& prefs, int stage)
{
    return SSD_GetData(prefs, stage).TotalPlayCntPlus(prefs, false);
}

int GameData::CountStageClear(SecurityPlayerPrefs& prefs, int stage)
{
    return SSD_GetData(prefs, stage).TotalClearCntPlus(prefs, false);
}

int GameData::CountStageFail(SecurityPlayerPrefs& prefs, int stage)
{
    // Passing true saves the record, and with it a play or clear count that so far was only added
    // in memory.
    return SSD_GetData(prefs, stage).TotalFailCntPlus(prefs, true);
}

void GameData::SetStageFailStreak(SecurityPlayerPrefs& prefs, int stage, bool failed)
{
    SSD_GetData(prefs, stage).SetFailCount(prefs, failed, true);
}

bool GameData::SaveStage(SecurityPlayerPrefs& prefs, int stage) { return SSD_GetData(prefs, stage).Save(prefs); }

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
    auto readPart = [&in, &error](std::string_view key, auto& part)
    {
        std::string notObject;
        const nlohmann::ordered_json* object = SaveJson::FindObject(in, key, notObject);
        if (!notObject.empty())
        {
            error = notObject;
            return false;
        }
        // An absent part is no error: it keeps the values it had, which in FromJsonText are the
        // defaults.
        return !object || part.FromJson(*object, error);
    };
    // Reading stops at the first bad part, with the earlier ones already overwritten; FromJsonText
    // therefore fills a local record and drops it on failure.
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
    GameData record;
    if (!SaveJson::Parse(text, json, error) || !record.FromJson(json, error)) return std::nullopt;
    return record;
}

} // namespace m3
