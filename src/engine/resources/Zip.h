#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace eng
{

enum class ZipError : std::uint8_t
{
    Empty,         // a valid archive with no entry (or, for ZipReadEntry, none of that name)
    WrongPassword, // encrypted and the password does not open it
    Damaged,       // not a zip archive, truncated, or an entry that fails its check
    WriteFailed,
    TooLarge, // an entry that unpacks to more than kMaxZipEntryBytes
};

// No entry of the game's content comes near this; a small archive that unpacks to gigabytes is refused.
inline constexpr std::size_t kMaxZipEntryBytes = std::size_t{16} << 20;

struct ZipEntry
{
    std::string name;
    std::string data;
};

// Archives in memory. The password is passed to the zip library as raw bytes; empty = no encryption.
[[nodiscard]] Result<std::string, ZipError> ZipReadFirstEntry(std::string_view archive, std::string_view password);
[[nodiscard]] Result<std::string, ZipError> ZipReadEntry(std::string_view archive, std::string_view name,
                                                         std::string_view password);
[[nodiscard]] Result<std::vector<std::string>, ZipError> ZipListEntries(std::string_view archive);
// Writes entries in order, each encrypted with AES-256 when a password is given.
[[nodiscard]] Result<std::string, ZipError> ZipWrite(const std::vector<ZipEntry>& entries, std::string_view password);

} // namespace eng
