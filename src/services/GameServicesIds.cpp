/*
 * Turns a JSON object of names and ids into a lookup table, keeping the good entries when others
 * are bad.
 */
#include "services/GameServicesIds.h"

#include <nlohmann/json.hpp>

#include "core/SaveJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace m3
{

GameServicesIds GameServicesIds::FromJsonText(std::string_view text, std::string& error)
{
    GameServicesIds out;
    nlohmann::ordered_json j;
    if (!SaveJson::Parse(text, j, error)) return out;
    for (const auto& [name, value] : j.items())
    {
        // An empty text counts as no id, like a value of another type. Each bad entry overwrites
        // error, so the last one is the one reported.
        if (value.is_string() && !value.get<std::string>().empty())
            out.ids.emplace(name, value.get<std::string>());
        else
            error = name + " has no id";
    }
    return out;
}

GameServicesIds GameServicesIds::Load(const std::filesystem::path& file)
{
    const auto text = eng::ReadWholeFile(file, 1 << 16);
    if (!text)
    {
        eng::LogWarn("gameservices", "no game-service ids (" + file.string() + ": " +
                                         std::string(eng::FileReadErrorText(text.Error())) + ")");
        return {};
    }
    std::string error;
    GameServicesIds ids = FromJsonText(text.Value(), error);
    if (!error.empty()) eng::LogWarn("gameservices", "game-service ids: " + error);
    return ids;
}

std::string_view GameServicesIds::Id(std::string_view name) const
{
    const auto it = ids.find(name);
    // The view points into the map's own string, so it holds only while this table and its entry
    // live.
    return it == ids.end() ? std::string_view{} : std::string_view(it->second);
}

} // namespace m3
