/*
 * Makes a callable that turns a sprite name into its file bytes and their kind, "png" or "svg".
 * Each call loads the resource, unpacks the first archive entry if it is packed, and tells the
 * kind from the content; a failure at any step gives nullopt.
 */
#include "engine/render/ResourceSpriteLookup.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"

namespace eng
{

namespace
{

// The kind of a sprite file from its first bytes: packed entries carry no file name of their own.
std::string KindOf(const std::string& bytes)
{
    // The PNG mark must be the very first bytes, while an svg tag may follow an XML declaration or
    // a comment and is searched for throughout.
    if (bytes.rfind("\x89PNG", 0) == 0) return "png";
    if (bytes.find("<svg") != std::string::npos) return "svg";
    return "";
}

} // namespace

SpriteLookup ResourceSpriteLookup(const Resources& resources, std::string folder, std::string archivePassword)
{
    return [&resources, folder = std::move(folder),
            password = std::move(archivePassword)](std::string_view name) -> std::optional<SpriteFile>
    {
        const std::string path = folder.empty() ? std::string(name) : folder + "/" + std::string(name);
        Result<Resource, ResourceError> loaded = resources.Load(path);
        // Silent here, since both renderers log a sprite that was not found.
        if (!loaded) return std::nullopt;
        std::string bytes = std::move(loaded->bytes);
        if (loaded->packed)
        {
            Result<std::string, ZipError> entry = ZipReadFirstEntry(bytes, password);
            if (!entry)
            {
                LogWarn("render", "packed sprite '" + path + "' could not be opened");
                return std::nullopt;
            }
            bytes = std::move(entry.Value());
        }
        std::string kind = KindOf(bytes);
        if (kind.empty())
        {
            LogWarn("render", "sprite '" + path + "' is neither SVG nor PNG");
            return std::nullopt;
        }
        return SpriteFile{std::move(bytes), std::move(kind)};
    };
}

} // namespace eng
