#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3
{

struct SoundBuildReport
{
    int built = 0;
    int upToDate = 0;
    std::vector<std::string> errors; // one line per recipe that failed, naming the file
};

// Turns the recipe folder (<name>.json) into <outDir>/<name>.wav. A WAV is remade only when it is missing or
// older than its recipe or than the tool itself (toolTime), unless forced.
class SoundBuild
{
public:
    // WAV bytes for a recipe, or nullopt with the reason in error.
    [[nodiscard]] static std::optional<std::string> Make(std::string name, std::string_view json, std::string& error);
    [[nodiscard]] static bool NeedsRebuild(const std::filesystem::path& recipe, const std::filesystem::path& output,
                                           std::filesystem::file_time_type toolTime);
    [[nodiscard]] static SoundBuildReport BuildFolder(const std::filesystem::path& recipeDir,
                                                      const std::filesystem::path& outDir,
                                                      std::filesystem::file_time_type toolTime, bool force);
};

} // namespace m3
