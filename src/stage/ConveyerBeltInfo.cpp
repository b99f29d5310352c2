/*
 * Reads a belt record from JSON, all or nothing: the three names are fetched as text, turned into
 * enum values, and copied into the record only once each field has passed.
 */
#include "stage/ConveyerBeltInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"

namespace m3
{

std::optional<ConveyerBeltInfo> ConveyerBeltInfo::Parse(std::string_view text)
{
    try
    {
        nlohmann::json j;
        std::string error;
        if (!eng::ParseJson(text, j, error) || !j.is_object()) return std::nullopt;
        ConveyerBeltInfo info;
        // A missing key and a value that is not a string give the same nullopt, so one test below
        // covers both.
        auto name = [&](const char* key) -> std::optional<std::string>
        {
            const auto it = j.find(key);
            if (it == j.end() || !it->is_string()) return std::nullopt;
            return it->get<std::string>();
        };
        const auto type = name("Type");
        const auto in = name("Dir_In");
        const auto out = name("Dir_Out");
        if (!type || !in || !out) return std::nullopt;
        const auto t = ConveyerBeltTypeFromName(*type);
        const auto di = ConveyerBeltDirFromName(*in);
        const auto dout = ConveyerBeltDirFromName(*out);
        const auto idx = j.find("WaropIndex");
        // The index must be a JSON integer; 1.0 and "1" are refused.
        if (!t || !di || !dout || idx == j.end() || !idx->is_number_integer()) return std::nullopt;
        info.Type = *t;
        info.Dir_In = *di;
        info.Dir_Out = *dout;
        info.WaropIndex = idx->get<int>();
        return info;
    }
    catch (const nlohmann::json::exception&)
    {
        // Keeps JSON library exceptions from leaving Parse, so callers only have nullopt to
        // handle.
        return std::nullopt;
    }
}

} // namespace m3
