#include "engine/resources/Resources.h"

#include <array>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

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

std::optional<std::string> ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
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
        std::optional<fs::path> file = FindRegularFile(place.dir, path, place.extensions);
        if (!file) continue;
        // A file that is there but cannot be read is no better than a missing one; a later folder may have it.
        std::optional<std::string> bytes = ReadWholeFile(*file);
        if (!bytes) continue;
        return Resource{std::move(*bytes), place.isPacked, std::move(*file)};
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
