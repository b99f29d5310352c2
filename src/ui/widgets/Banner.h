#pragma once
#include "ui/widgets/CloseAnimation.h"

namespace m3
{

// A close animation that slides the window down and out: CloseAni sets the animator's "TO_BOTTOM"; the clip's end event
// "Popup_pop" resets it and fires EndAniCall.
class Banner final : public eng::ComponentT<Banner, CloseAnimation>
{
public:
    void CloseAni() override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

} // namespace m3
