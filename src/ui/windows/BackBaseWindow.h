#pragma once
#include "ui/windows/BaseWindow.h"

namespace m3
{

// A window that the back key can reach: it goes on the back stack when opened and the dimmer lies under the
// topmost one.
class BackBaseWindow : public BaseWindow
{
public:
    using BaseWindow::BaseWindow;
    virtual void BackButtonClick() = 0; // what the back key does while this window is on top
};

} // namespace m3
