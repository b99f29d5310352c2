/*
 * Turns away each hit: Complete, when given, gets false at once.
 */
#include "obstacles/CreatorEmptyPanel.h"

#include "board/Board.h"

namespace m3
{

void CreatorEmptyPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

} // namespace m3
