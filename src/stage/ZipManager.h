#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/resources/Zip.h"

namespace m3
{

// The container of stage, weight and table files: a zip archive whose first entry holds the text. Both operations
// take the password setting (hex digit pairs spelling UTF-16LE text), never the password itself, so an archive
// written with a setting opens with the same setting.
class ZipManager
{
public:
    // The first entry's text; a leading UTF-8 byte-order mark is dropped. The entry's name is not consulted.
    [[nodiscard]] static eng::Result<std::string, eng::ZipError> UnZipText(std::string_view archive,
                                                                           std::string_view passwordSetting);
    // Writes archiveFile holding sourceFile under its own file name. False when the source file does not exist or
    // writing fails; an existing archive is replaced only by a complete one.
    [[nodiscard]] static bool Zip(const std::filesystem::path& sourceFile, const std::filesystem::path& archiveFile,
                                  std::string_view passwordSetting);
};

} // namespace m3
