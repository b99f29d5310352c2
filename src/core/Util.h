#pragma once
#include <string_view>

namespace m3::Util
{

// The game logic's diagnostic log. Each switch is off in the shipped build; nothing in the game turns them on,
// only the developer command line and tests do.
struct Debug
{
    static inline bool bLog = false;
    static inline bool bLogWarning = false;
    static inline bool bLogError = false;
    static inline bool bLogException = false;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
};

} // namespace m3::Util
