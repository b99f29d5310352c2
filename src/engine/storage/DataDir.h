#pragma once
#include <filesystem>
#include <string_view>

namespace eng
{

// The user's data folder of a game: $XDG_DATA_HOME/<game>/ when that is an absolute path, else
// ~/.local/share/<game>/. Creates nothing.
[[nodiscard]] std::filesystem::path DefaultDataDir(std::string_view game);

} // namespace eng
