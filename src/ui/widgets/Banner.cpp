/*
 * Closes through the base's Start and End, which must name the same parameter, or the bool would
 * stay set.
 */
#include "ui/widgets/Banner.h"

namespace m3
{

void Banner::CloseAni() { Start("TO_BOTTOM"); }

bool Banner::OnAnimationEvent(std::string_view function, std::string_view)
{
    if (function != "Popup_pop") return false;
    End("TO_BOTTOM");
    return true;
}

} // namespace m3
