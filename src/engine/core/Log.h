#pragma once
#include <functional>
#include <source_location>
#include <string_view>

namespace eng
{

enum class LogLevel : unsigned char
{
    Log,
    Warning,
    Error,
    Exception
};

// The four switches; a line of a level whose switch is off is dropped before formatting reaches the sink.
struct LogSwitches
{
    bool log = true;
    bool warning = true;
    bool error = true;
    bool exception = true;
};

using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

LogSwitches& Switches();       // process-wide, on by default
void SetLogSink(LogSink sink); // empty = the default spdlog sink on stderr
void Write(LogLevel level, std::string_view tag, std::string_view message);

inline void LogInfo(std::string_view tag, std::string_view message) { Write(LogLevel::Log, tag, message); }
inline void LogWarn(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
inline void LogError(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }
inline void LogException(std::string_view tag, std::string_view message) { Write(LogLevel::Exception, tag, message); }

// Installs a sink for the lifetime of the object and restores the previous one (tests).
class ScopedLogSink
{
public:
    explicit ScopedLogSink(LogSink sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete; // restores exactly once
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink m_previous;
};

} // namespace eng
