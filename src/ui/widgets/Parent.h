#pragma once
#include "ui/widgets/CloseAnimation.h"

namespace m3
{

// The close animation of a full-screen parent window: CloseAni sets "TO_BOTTOM"; the clip's end event
// "Popup_pop_WorldMap" resets it, "Popup_pop_Game" resets "COMEBACK_GAME"; either fires EndAniCall.
class Parent final : public eng::ComponentT<Parent, CloseAnimation>
{
public:
    void CloseAni() override;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

} // namespace m3
