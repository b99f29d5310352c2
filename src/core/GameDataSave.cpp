/*
 * Packs the save root and its stage records into one JSON text and unpacks such a text again. The
 * constructor moves the records from the run map into a list, and SavePlayerPrefs writes root and
 * records back to their separate keys. Both members are optional, and an absent one is neither
 * written to the text nor applied to the store.
 */
#include "core/GameDataSave.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"

namespace m3
{

GameDataSave::GameDataSave(const GameData& data) : gameData(data), stageSaveDatas(std::vector<StageSaveData>{})
{
    gameData->stageSaveDatas.clear(); // the stage records travel in the list, not inside the root
    for (const auto& [stage, record] : data.stageSaveDatas)
        stageSaveDatas->push_back(record);
}

bool GameDataSave::SavePlayerPrefs(SecurityPlayerPrefs& prefs) const
{
    bool ok = true;
    // The write stands left of "&& ok", here and in the loop, so one failure does not skip the
    // later writes.
    if (gameData) ok = gameData->SaveData(prefs) && ok;
    if (stageSaveDatas)
        for (const StageSaveData& record : *stageSaveDatas)
            ok = record.Save(prefs) && ok;
    return ok;
}

std::string GameDataSave::ToJsonText() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (gameData) gameData->ToJson(json["gameData"]);
    // An empty list is written as [], an absent one gets no key, and the reader keeps the two
    // apart.
    if (stageSaveDatas)
    {
        nlohmann::ordered_json& list = json["stageSaveDatas"];
        list = nlohmann::ordered_json::array();
        for (const StageSaveData& record : *stageSaveDatas)
        {
            nlohmann::ordered_json entry;
            record.ToJson(entry);
            list.push_back(std::move(entry));
        }
    }
    return SaveJson::Dump(json);
}

std::optional<GameDataSave> GameDataSave::FromJsonText(std::string_view text, std::string& error)
{
    nlohmann::ordered_json json;
    if (!SaveJson::Parse(text, json, error)) return std::nullopt;
    GameDataSave bundle;
    std::string notObject;
    if (const nlohmann::ordered_json* root = SaveJson::FindObject(json, "gameData", notObject))
    {
        GameData data;
        if (!data.FromJson(*root, error)) return std::nullopt;
        bundle.gameData = std::move(data);
    }
    // FindObject returns null both for a missing root and for one of the wrong type; only the
    // second sets notObject.
    if (!notObject.empty())
    {
        error = notObject;
        return std::nullopt;
    }
    auto list = json.find("stageSaveDatas");
    if (list != json.end() && !list->is_null())
    {
        if (!list->is_array())
        {
            error = "stageSaveDatas is not a list";
            return std::nullopt;
        }
        // Made before the loop, so that [] yields an empty list and not an absent one.
        bundle.stageSaveDatas.emplace();
        for (const auto& entry : *list)
        {
            if (entry.is_null()) continue; // a none entry carries no record
            StageSaveData record;
            if (!entry.is_object() || !record.FromJson(entry, error))
            {
                // A message set by the record's own FromJson is kept.
                if (error.empty()) error = "stageSaveDatas holds an entry that is not an object";
                return std::nullopt;
            }
            bundle.stageSaveDatas->push_back(record);
        }
    }
    return bundle;
}

} // namespace m3
