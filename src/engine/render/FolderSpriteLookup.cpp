/*
 * Builds a callable that turns a sprite name into file bytes: the name is checked before a path is
 * formed, then svg is tried before png, and a file that cannot be read falls through to the next
 * kind.
 */
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/IRenderer.h"

namespace eng
{

namespace
{

// Sprite names come from content files; keep them inside the sprite folder.
bool IsSafeName(std::string_view name)
{
    // Joining a path that starts with a slash would discard the folder on the left.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Whole components are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

} // namespace

SpriteLookup FolderSpriteLookup(std::filesystem::path folder)
{
    return [folder = std::move(folder)](std::string_view name) -> std::optional<SpriteFile>
    {
        if (!IsSafeName(name))
        {
            LogWarn("render", "sprite name refused: '" + std::string(name) + "'");
            return std::nullopt;
        }
        for (const char* ext : {"svg", "png"})
        {
            const std::filesystem::path file = folder / (std::string(name) + "." + ext);
            auto bytes = ReadWholeFile(file);
            if (!bytes) continue;
            return SpriteFile{std::move(bytes.Value()), ext};
        }
        return std::nullopt;
    };
}

} // namespace eng
