#include "obstacles/EmptyPanel.h"

#include "board/Board.h"

namespace m3
{

void EmptyPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

} // namespace m3
