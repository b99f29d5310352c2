#pragma once
#include "ui/widgets/CloseAnimation.h"

namespace m3
{

// A close animation that moves the window up and out: CloseAni sets the animator's "TO_TOP"; the clip's end event
// "Popup_pop" resets it and fires EndAniCall.
class Child final : public eng::ComponentT<Child, CloseAnimation>
{
public:
    void CloseAni() override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

} // namespace m3
