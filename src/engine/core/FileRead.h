#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace eng
{

enum class FileReadError : std::uint8_t
{
    Missing,    // no such file (a symbolic link to nothing included)
    NotAFile,   // a folder, FIFO, socket or device: never read, so a FIFO cannot hold the game up
    TooLarge,   // more bytes than the caller's limit
    Unreadable, // there, but opening or reading it failed
};

inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20; // no file the game reads whole comes near this

// The whole content of a regular file, refused beyond maxBytes before more than maxBytes are held.
[[nodiscard]] Result<std::string, FileReadError> ReadWholeFile(const std::filesystem::path& file,
                                                               std::size_t maxBytes = kMaxFileBytes);
[[nodiscard]] std::string_view FileReadErrorText(FileReadError error); // "not a regular file", ...

} // namespace eng
