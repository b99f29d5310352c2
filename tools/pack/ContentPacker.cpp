/*
 * Packs each visible file under the content folders into a password-protected zip of its own,
 * mirroring the folder tree in the output directory. PackContent first plans which archive belongs
 * to which source, then writes the archives that are out of date, and finally removes archives
 * that the plan does not name. The plan is complete before the first write, so a name collision or
 * an unreadable folder stops the run with the output untouched.
 */
#include "ContentPacker.h"

#include "engine/core/Log.h"
#include "engine/resources/Zip.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace m3
{

namespace
{

namespace fs = std::filesystem;
using Packed = eng::Result<PackReport, PackError>;

constexpr std::string_view kTag = "Pack";
constexpr std::array<std::string_view, 2> kPackedFolders{"Data", "Table"}; // what the game loads zipped

// Looks at the file's own name only, so a visible file inside a folder that starts with a dot is
// still packed.
bool IsHidden(const fs::path& file)
{
    const std::string name = file.filename().string();
    return !name.empty() && name[0] == '.';
}

// An empty file gives an empty string; nullopt is kept for a file that could not be read.
std::optional<std::string> ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Written under a temporary name and renamed, so an interrupted build never leaves a cut archive that looks newer
// than its source and would be kept.
bool WriteAtomically(const fs::path& file, const std::string& bytes)
{
    std::error_code ec;
    // The error is not checked here: without the folder the stream cannot open, and the flush
    // below then fails.
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, since Windows does not rename a
        // file that is still open for writing.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

bool IsUpToDate(const fs::path& archive, const fs::path& source, fs::file_time_type rebuildOlderThan)
{
    std::error_code ec;
    const fs::file_time_type packedAt = fs::last_write_time(archive, ec);
    // A missing archive ends up here too and is therefore built.
    if (ec) return false;
    const fs::file_time_type changedAt = fs::last_write_time(source, ec);
    // Equal times count as current. rebuildOlderThan forces a rebuild even when the source is
    // unchanged: an archive from 10:00 with a source from 09:00 is rebuilt if the limit is 11:00.
    return !ec && packedAt >= changedAt && packedAt >= rebuildOlderThan;
}

} // namespace

eng::Result<PackReport, PackError> PackContent(const PackOptions& options)
{
    if (options.password.empty())
    {
        eng::LogError(kTag, "no archive password: set \"zipCode\" in the settings");
        return Packed::Fail(PackError::NoPassword);
    }

    // Archive -> source, sorted so the output order and the first reported collision do not depend on the disk.
    std::map<fs::path, fs::path> plan;
    for (std::string_view folder : kPackedFolders)
    {
        const fs::path root = options.assetsDir / folder;
        std::error_code ec;
        // A content folder that does not exist is skipped and is not an error.
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            if (!it->is_regular_file() || IsHidden(it->path())) continue;
            const fs::path relative = it->path().lexically_relative(options.assetsDir);
            fs::path archive = options.outDir / relative.parent_path() / relative.stem();
            // Appended to the stem, not set as the extension, so "Data/a.b.txt" becomes
            // "Data/a.b.zip" and keeps its inner dot.
            archive += ".zip";
            auto [slot, added] = plan.emplace(archive, it->path());
            // Extensions are dropped, so "x.txt" and "x.csv" in one folder would claim the same
            // archive.
            if (!added)
            {
                eng::LogError(kTag, slot->second.string() + " and " + it->path().string() + " would both become " +
                                        archive.string());
                return Packed::Fail(PackError::Collision);
            }
        }
        // An error ends the loop just as the last entry does, so it has to be told apart here.
        if (ec)
        {
            eng::LogError(kTag, "cannot list " + root.string() + ": " + ec.message());
            return Packed::Fail(PackError::ReadFailed);
        }
    }

    PackReport report;
    for (const auto& [archive, source] : plan)
    {
        if (IsUpToDate(archive, source, options.rebuildOlderThan))
        {
            ++report.upToDate;
            continue;
        }
        std::optional<std::string> bytes = ReadWholeFile(source);
        if (!bytes)
        {
            eng::LogError(kTag, "cannot read " + source.string());
            return Packed::Fail(PackError::ReadFailed);
        }
        // The single entry keeps the full file name, so the extension missing from the archive's
        // name is still found inside.
        auto zipped = eng::ZipWrite({{source.filename().string(), std::move(*bytes)}}, options.password);
        if (!zipped.Ok() || !WriteAtomically(archive, zipped.Value()))
        {
            eng::LogError(kTag, "cannot write " + archive.string());
            return Packed::Fail(PackError::WriteFailed);
        }
        ++report.written;
    }

    // A deleted stage must not live on in the build folder. Only archives are touched: other generated files
    // (sounds) may share these folders.
    for (std::string_view folder : kPackedFolders)
    {
        std::error_code ec;
        const fs::path root = options.outDir / folder;
        if (!fs::is_directory(root, ec)) continue;
        // Collected first and deleted afterwards, so the folder does not change while it is being
        // walked.
        std::vector<fs::path> orphans;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
        {
            const fs::path& file = it->path();
            const std::string name = file.filename().string();
            // The second test catches temporary files of an interrupted run, whose extension is
            // ".tmp".
            const bool isArchive = file.extension() == ".zip" || name.ends_with(".zip.tmp");
            // Plan keys and these paths both start from outDir, so they compare equal as paths.
            // Archives skipped as current are in the plan too and stay.
            if (it->is_regular_file() && isArchive && !plan.contains(file)) orphans.push_back(file);
        }
        for (const fs::path& file : orphans)
            if (fs::remove(file, ec) && file.extension() == ".zip") ++report.removed;
    }
    return report;
}

} // namespace m3
