#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace m3
{

// A window whose only control closes it (its close button, or the back key).
class NormalWindow final : public eng::ComponentT<NormalWindow, BackBaseWindow>
{
public:
    void OnCreated() override; // binds the close button
    void OnInit() override {}
    void BackButtonClick() override { ExitClick(); }
    void ExitClick() { Close(); }
};

} // namespace m3
