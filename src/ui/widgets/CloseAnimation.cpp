/*
 * Starts and ends a closing clip through one animator bool, and fires EndAniCall whether or not a
 * clip could play.
 */
#include "ui/widgets/CloseAnimation.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace m3
{

eng::Animator* CloseAnimation::Ani()
{
    if (!ani) ani = GetObject().Get<eng::Animator>();
    return ani;
}

void CloseAnimation::Start(std::string_view parameter)
{
    eng::Animator* a = Ani();
    if (!a || !a->HasParameter(parameter))
    {
        eng::LogWarn("ui", GetObject().Name() + ": no close animation with \"" + std::string(parameter) +
                               "\"; it closes at once");
        // Fires before Start returns, so a caller must have its EndAniCall handling in place
        // before it starts the close.
        FireEndAniCall();
        return;
    }
    a->SetBool(parameter, true);
}

void CloseAnimation::End(std::string_view parameter)
{
    if (eng::Animator* a = Ani(); a && a->HasParameter(parameter)) a->SetBool(parameter, false);
    FireEndAniCall();
}

} // namespace m3
