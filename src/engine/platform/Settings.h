#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng
{

// Build and scene settings from assets/config/settings.json: a flat JSON object of text values.
// An environment variable M3_<KEY> (key upper-cased) overrides a file value; Set overrides both (command line).
// Values are never logged: some are secrets.
class Settings
{
public:
    Settings() = default;
    [[nodiscard]] static Settings Load(const std::filesystem::path& file); // logs and stays empty on a bad file
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
    [[nodiscard]] std::string GetOr(std::string_view key, std::string_view fallback) const;
    void Set(std::string_view key, std::string_view value);

private:
    std::map<std::string, std::string, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_overrides;
};

} // namespace eng
