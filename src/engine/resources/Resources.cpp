#include "engine/resources/Resources.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

#include <array>
#include <span>
#include <system_error>
#include <utility>

namespace eng
{

namespace
{

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 7> kPlainExtensions{".json", ".txt", ".svg", ".png", ".wav", ".ogg", ""};
constexpr std::string_view kPackedExtension = ".zip";

// A resource path stays inside the folder it is looked up in: no root, no "..". Everything else is Missing
// before any file is touched.
bool IsInsideFolder(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    const fs::path p(path);
    if (p.has_root_path()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> FindRegularFile(const fs::path& dir, std::string_view path,
                                        std::span<const std::string_view> extensions)
{
    if (dir.empty()) return std::nullopt;
    for (std::string_view ext : extensions)
    {
        std::string name(path);
        name += ext;
        fs::path candidate = dir / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// The bytes of the first usable file for path in dir. Something there that cannot be used (a folder, FIFO, device,
// a link to nothing, a file too large or unreadable) is logged and passed over, so that a later folder may serve
// the resource: a stage put at the wrong kind of path must not play the packed one without a word.
std::optional<std::pair<std::string, fs::path>> ReadFirstFile(const fs::path& dir, std::string_view path,
                                                              std::span<const std::string_view> extensions)
{
    if (dir.empty()) return std::nullopt;
    for (std::string_view ext : extensions)
    {
        std::string name(path);
        name += ext;
        fs::path candidate = dir / name;
        std::error_code ec;
        const fs::file_status there = fs::symlink_status(candidate, ec);
        if (ec || !fs::exists(there)) continue;
        // Without an extension the name may well be a folder of other resources.
        if (ext.empty() && fs::is_directory(candidate, ec)) continue;
        auto bytes = ReadWholeFile(candidate);
        if (bytes) return std::make_pair(std::move(bytes.Value()), std::move(candidate));
        const std::string_view why = fs::is_symlink(there) && bytes.Error() == FileReadError::Missing
                                         ? "a link to nothing"
                                         : FileReadErrorText(bytes.Error());
        LogWarn("resources", candidate.string() + " is " + std::string(why) + "; not used");
    }
    return std::nullopt;
}

} // namespace

Result<Resource, ResourceError> Resources::Load(std::string_view path) const
{
    using Loaded = Result<Resource, ResourceError>;
    if (!IsInsideFolder(path)) return Loaded::Fail(ResourceError::Missing);

    const std::array<std::string_view, 1> packed{kPackedExtension};
    struct Place
    {
        const fs::path& dir;
        std::span<const std::string_view> extensions;
        bool isPacked;
    };
    const std::array<Place, 3> places{{
        {m_folders.overrideDir, kPlainExtensions, false},
        {m_folders.packedDir, packed, true},
        {m_folders.assetsDir, kPlainExtensions, false},
    }};
    for (const Place& place : places)
    {
        auto file = ReadFirstFile(place.dir, path, place.extensions);
        if (!file) continue;
        return Resource{std::move(file->first), place.isPacked, std::move(file->second)};
    }
    return Loaded::Fail(ResourceError::Missing);
}

std::optional<std::filesystem::path> Resources::FindPlainFile(std::string_view path) const
{
    if (!IsInsideFolder(path)) return std::nullopt;
    if (auto file = FindRegularFile(m_folders.overrideDir, path, kPlainExtensions)) return file;
    return FindRegularFile(m_folders.assetsDir, path, kPlainExtensions);
}

} // namespace eng
