#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace m3
{

enum class PackError : std::uint8_t
{
    NoPassword, // archives are never written unencrypted
    Collision,  // two sources map to one archive ("12.json" and "12.txt")
    ReadFailed,
    WriteFailed,
};

struct PackOptions
{
    std::filesystem::path assetsDir;
    std::filesystem::path outDir;
    std::string password; // UTF-8 bytes as the zip library takes them
    // Archives older than this are rewritten (the settings file). Not {}: the file clock's epoch may lie ahead.
    std::filesystem::file_time_type rebuildOlderThan = std::filesystem::file_time_type::min();
};

struct PackReport
{
    int written = 0;
    int upToDate = 0;
    int removed = 0; // archives whose source is gone
};

// Packs every file under <assets>/Data and <assets>/Table into <out>/<same path without extension>.zip, one entry
// named after the file, AES-256 with the password. An archive is rewritten only when it is older than its source
// or than rebuildOlderThan. Logs the file at fault on an error.
[[nodiscard]] eng::Result<PackReport, PackError> PackContent(const PackOptions& options);

} // namespace m3
