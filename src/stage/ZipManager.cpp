/*
 * Moves text in and out of zip archives, with the caller's password setting converted to the real
 * password at the moment of use. Unpacking works wholly in memory. Packing reads the complete
 * source first, builds the archive in memory and only then writes to disk, so a failed read or
 * pack leaves archiveFile as it was.
 */
#include "stage/ZipManager.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ArchivePassword.h"
#include "stage/FileWrite.h"

namespace m3
{
namespace
{

constexpr std::string_view kTag = "ZipManager";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

} // namespace

eng::Result<std::string, eng::ZipError> ZipManager::UnZipText(std::string_view archive,
                                                              std::string_view passwordSetting)
{
    auto entry = eng::ZipReadFirstEntry(archive, eng::ArchivePasswordFromSetting(passwordSetting));
    if (!entry) return entry;
    std::string& text = entry.Value();
    // JSON text must start at its first character, so the three mark bytes go; text is a reference
    // into entry, which is therefore returned already trimmed.
    if (std::string_view(text).starts_with(kBom)) text.erase(0, kBom.size());
    return entry;
}

bool ZipManager::Zip(const std::filesystem::path& sourceFile, const std::filesystem::path& archiveFile,
                     std::string_view passwordSetting)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sourceFile, ec))
    {
        eng::LogWarn(kTag, "no source file " + sourceFile.string());
        return false;
    }
    std::ifstream in(sourceFile, std::ios::binary);
    std::string data;
    if (in.is_open()) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that opens but fails midway sets bad(), which keeps a partial read from being packed.
    if (!in.is_open() || in.bad())
    {
        eng::LogWarn(kTag, "cannot read " + sourceFile.string());
        return false;
    }

    const std::vector<eng::ZipEntry> entries{{sourceFile.filename().string(), std::move(data)}};
    auto archive = eng::ZipWrite(entries, eng::ArchivePasswordFromSetting(passwordSetting));
    if (!archive)
    {
        eng::LogWarn(kTag, "cannot pack " + sourceFile.string());
        return false;
    }
    return WriteWholeFile(archiveFile, archive.Value());
}

} // namespace m3
