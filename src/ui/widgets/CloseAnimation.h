#pragma once
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/Animator.h"
#include "ui/widgets/IAniWindow.h"

namespace m3
{

// What the three close-animation parts share: the animator of their own object, taken when first needed, a bool
// parameter that starts the closing clip, and the clip's end event that resets it and fires EndAniCall.
// Without an animator, or when it lacks the parameter, the animation ends at once (logged): a window must still
// close when its layout has no clip for it.
class CloseAnimation : public eng::Component, public IAniWindow, public eng::IAnimationEventReceiver
{
public:
    eng::Animator* ani = nullptr; // borrowed; found on the same object on first use

    CloseAnimation() = default;
    CloseAnimation(const CloseAnimation& other) : eng::Component(other) {} // a copy finds its own animator

protected:
    [[nodiscard]] eng::Animator* Ani();
    void Start(std::string_view parameter); // sets it true, or ends at once
    void End(std::string_view parameter);   // sets it false when there is an animator, then fires EndAniCall
};

} // namespace m3
