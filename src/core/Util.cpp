/*
 * Passes the game logic's messages to the engine log under the tag "game"; each level reads its
 * own switch on every call.
 */
#include "core/Util.h"

#include "engine/core/Log.h"

namespace m3::Util
{

void Debug::Log(std::string_view message)
{
    if (bLog) eng::LogInfo("game", message);
}
void Debug::LogWarning(std::string_view message)
{
    if (bLogWarning) eng::LogWarn("game", message);
}
void Debug::LogError(std::string_view message)
{
    if (bLogError) eng::LogError("game", message);
}
void Debug::LogException(std::string_view message)
{
    if (bLogException) eng::LogException("game", message);
}

} // namespace m3::Util
