/*
 * Turns two named animation events into one animator flag, raised or lowered; any other event name
 * is reported as unhandled, and an object without an animator is left alone.
 */
#include "ui/widgets/ScaleAni.h"

#include "engine/scene/Object.h"

namespace m3
{

void ScaleAni::ScaleAnichk()
{
    if (auto* animator = GetObject().Get<eng::Animator>()) animator->SetBool(kFlag, true);
}

void ScaleAni::Scaleidlechk()
{
    if (auto* animator = GetObject().Get<eng::Animator>()) animator->SetBool(kFlag, false);
}

bool ScaleAni::OnAnimationEvent(std::string_view function, std::string_view)
{
    if (function == "ScaleAnichk")
        ScaleAnichk();
    else if (function == "Scaleidlechk")
        Scaleidlechk();
    else
        return false;
    return true;
}

} // namespace m3
