#pragma once
#include <filesystem>
#include <string_view>

namespace m3
{

// Writes the whole file beside its target and renames it over the target, creating missing folders: a failed
// write never leaves a half-written file in place of the old one. Logs and answers false on failure.
[[nodiscard]] bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace m3
