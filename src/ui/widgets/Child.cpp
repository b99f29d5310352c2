/*
 * Names one parameter in both Start and End, so the bool set on closing is the one reset.
 */
#include "ui/widgets/Child.h"

namespace m3
{

void Child::CloseAni() { Start("TO_TOP"); }

bool Child::OnAnimationEvent(std::string_view function, std::string_view)
{
    if (function != "Popup_pop") return false;
    End("TO_TOP");
    return true;
}

} // namespace m3
