#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng
{

bool AssertsAbort()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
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
    if (AssertsAbort()) std::abort();
}

} // namespace eng
