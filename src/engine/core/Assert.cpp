/*
 * Turns a failed check into one logged line, then picks the reaction: the installed handler first,
 * an abort second, a plain return last.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng
{

namespace
{
AssertHandler& Handler()
{
    static AssertHandler handler = nullptr;
    return handler;
}
} // namespace

bool AssertsAbort()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

AssertHandler SetAssertHandler(AssertHandler handler)
{
    const AssertHandler previous = Handler();
    Handler() = handler;
    return previous;
}

void AssertFailed(std::string_view condition, std::string_view rule, std::source_location where)
{
    std::string line = "broken rule: ";
    line += rule;
    line += " (";
    line += condition;
    line += ") at ";
    line += where.file_name();
    line += ':';
    line += std::to_string(where.line());
    LogError("assert", line);
    // A handler that returns hands control back to the asserting code even in a debug build, so
    // that code must cope with the broken state.
    if (const AssertHandler handler = Handler())
        handler(line);
    else if (AssertsAbort())
        std::abort();
}

} // namespace eng
