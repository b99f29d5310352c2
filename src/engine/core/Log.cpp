/*
 * Sends a log line to the installed sink, or to a coloured stderr logger when the sink is empty.
 * Write checks the level's switch first, so a dropped line reaches neither. The switches, the
 * current sink and the logger are function-local statics built on first use, so logging also works
 * while other globals are still being initialised.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace eng
{
namespace
{

LogSink& CurrentSink()
{
    static LogSink sink;
    return sink;
}

spdlog::logger& DefaultLogger()
{
    static std::shared_ptr<spdlog::logger> logger = []
    {
        auto l = spdlog::stderr_color_st("m3");
        l->set_pattern("[%L] %v");
        // Filtering belongs to Switches(), so the logger itself lets every level through.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

bool Enabled(LogLevel level)
{
    const LogSwitches& s = Switches();
    switch (level)
    {
    case LogLevel::Log:
        return s.log;
    case LogLevel::Warning:
        return s.warning;
    case LogLevel::Error:
        return s.error;
    case LogLevel::Exception:
        return s.exception;
    }
    return false;
}

} // namespace

LogSwitches& Switches()
{
    static LogSwitches switches;
    return switches;
}

void SetLogSink(LogSink sink) { CurrentSink() = std::move(sink); }

void Write(LogLevel level, std::string_view tag, std::string_view message)
{
    if (!Enabled(level)) return;
    if (const LogSink& sink = CurrentSink())
    {
        sink(level, tag, message);
        return;
    }
    spdlog::level::level_enum l = spdlog::level::info;
    if (level == LogLevel::Warning) l = spdlog::level::warn;
    if (level == LogLevel::Error) l = spdlog::level::err;
    if (level == LogLevel::Exception) l = spdlog::level::critical;
    DefaultLogger().log(l, "{}: {}", tag, message);
}

// Nested scopes must end in reverse order, because each one puts back the sink it found.
ScopedLogSink::ScopedLogSink(LogSink sink) : m_previous(std::move(CurrentSink())) { CurrentSink() = std::move(sink); }
ScopedLogSink::~ScopedLogSink() { CurrentSink() = std::move(m_previous); }

} // namespace eng
