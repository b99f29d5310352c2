/*
 * Reads a flat JSON object into a string map and answers lookups from three layers: values given
 * to Set, then the process environment, then the file. Load fills the lowest layer once, while the
 * environment is consulted again on each Get that finds no override. A missing or malformed file
 * still yields a usable object, whose lookups reach the other two layers.
 */
#include "engine/platform/Settings.h"

#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Settings";

// "zipCode" -> "M3_ZIPCODE", "time.server-host" -> "M3_TIME_SERVER_HOST".
std::string EnvironmentName(std::string_view key)
{
    std::string name = "M3_";
    for (char c : key)
    {
        // Without the cast, a byte above 127 could reach isalnum as a negative int, which is
        // undefined behaviour.
        const auto u = static_cast<unsigned char>(c);
        name += std::isalnum(u) != 0 ? static_cast<char>(std::toupper(u)) : '_';
    }
    return name;
}

} // namespace

Settings Settings::Load(const std::filesystem::path& file)
{
    Settings settings;
    const auto read = ReadWholeFile(file);
    if (!read)
    {
        LogWarn(kTag, "no settings file at " + file.string() + " (" + std::string(FileReadErrorText(read.Error())) +
                          "); every setting falls back to its default");
        return settings;
    }
    const std::string& text = read.Value();
    nlohmann::json root;
    std::string error;
    // The reason names a byte offset, never the text: the file holds secrets.
    if (!ParseJson(text, root, error) || !root.is_object())
    {
        LogWarn(kTag, file.string() + " is not a JSON object" + (error.empty() ? "" : " (" + error + ")") +
                          "; every setting falls back to its default");
        return settings;
    }
    for (const auto& [key, value] : root.items())
    {
        // Strings go through get because dump would keep their JSON quotes; a bare 8080 or true is
        // stored as the text "8080" or "true".
        if (value.is_string())
            settings.m_values.insert_or_assign(key, value.get<std::string>());
        else if (value.is_number() || value.is_boolean())
            settings.m_values.insert_or_assign(key, value.dump()); // a port or a switch written without quotes
        else
            LogWarn(kTag, "setting '" + key + "' in " + file.string() + " is not a text value; ignored");
    }
    return settings;
}

std::optional<std::string> Settings::Get(std::string_view key) const
{
    // An override counts even when it is empty, unlike an environment variable.
    if (auto it = m_overrides.find(key); it != m_overrides.end()) return it->second;
    // An empty variable counts as unset, so a blank export cannot wipe the archive password.
    if (const char* env = std::getenv(EnvironmentName(key).c_str()); env != nullptr && env[0] != '\0')
        return std::string(env);
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    return std::nullopt;
}

std::string Settings::GetOr(std::string_view key, std::string_view fallback) const
{
    std::optional<std::string> value = Get(key);
    // The fallback replaces only an absent setting; an empty string from the file or from Set is
    // returned as it is.
    return value ? std::move(*value) : std::string(fallback);
}

void Settings::Set(std::string_view key, std::string_view value)
{
    m_overrides.insert_or_assign(std::string(key), std::string(value));
}

} // namespace eng
