/*
 * Binds the close button to the same exit as the back key.
 */
#include "ui/windows/NormalWindow.h"

namespace m3
{

void NormalWindow::OnCreated()
{
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

} // namespace m3
