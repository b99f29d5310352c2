/*
 * Reads the bound context afresh on each call and caches nothing.
 */
#include "core/IAnalytics.h"

#include "core/SceneContext.h"

namespace m3
{

IAnalytics* IAnalytics::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->analytics : nullptr;
}

} // namespace m3
