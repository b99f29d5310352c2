/*
 * Turns the close request and the clip's end events into Start and End calls, reporting other
 * events as unhandled.
 */
#include "ui/widgets/Parent.h"

namespace m3
{

void Parent::CloseAni() { Start("TO_BOTTOM"); }

bool Parent::OnAnimationEvent(std::string_view function, std::string_view)
{
    if (function == "Popup_pop_WorldMap")
        End("TO_BOTTOM");
    else if (function == "Popup_pop_Game")
        End("COMEBACK_GAME");
    else
        return false;
    return true;
}

} // namespace m3
