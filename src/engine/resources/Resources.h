#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace eng
{

enum class ResourceError : std::uint8_t
{
    Missing
};

struct Resource
{
    std::string bytes;   // may be empty: an empty file is not a missing one
    bool packed = false; // true: the bytes are a zip archive made by the content packer
    std::filesystem::path source;
};

// Resources by path without extension ("Data/Stage/12", "Table/Text", "ui/PauseWindow").
// Search order: the override folder (plain files, --assets), the packed folder (zips from the build), the asset
// folder (plain files). A plain file may carry one of the extensions .json, .txt, .svg, .png, .wav, .ogg or none.
class Resources
{
public:
    struct Folders
    {
        std::filesystem::path overrideDir; // may be empty
        std::filesystem::path packedDir;   // may be empty
        std::filesystem::path assetsDir;   // may be empty
    };
    Resources() = default;
    explicit Resources(Folders folders) : m_folders(std::move(folders)) {}

    // Logs one line for each file passed over because it cannot be used (not a regular file, too large, unreadable).
    [[nodiscard]] Result<Resource, ResourceError> Load(std::string_view path) const;
    [[nodiscard]] std::optional<std::filesystem::path> FindPlainFile(std::string_view path) const;
    [[nodiscard]] const Folders& GetFolders() const { return m_folders; }

private:
    Folders m_folders;
};

} // namespace eng
