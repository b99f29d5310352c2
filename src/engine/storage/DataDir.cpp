#include "engine/storage/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace eng
{

namespace
{

std::filesystem::path HomeDir()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // No HOME (a service or a bare environment): the account's home folder.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return std::filesystem::path(".");
}

} // namespace

std::filesystem::path DefaultDataDir(std::string_view game)
{
    const std::string name(game);
    // A relative XDG_DATA_HOME is invalid and must be ignored, otherwise saves would follow the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / name / "";
    return HomeDir() / ".local" / "share" / name / "";
}

} // namespace eng
