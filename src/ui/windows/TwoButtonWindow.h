#pragma once
#include "ui/windows/OneButtonWindow.h"

namespace m3
{

// A question: the one-button window with a second button that runs the caller's close action. The back key
// presses that second button.
class TwoButtonWindow final : public eng::ComponentT<TwoButtonWindow, OneButtonWindow>
{
public:
    static constexpr int kCancelText = 404;

    Action m_closeButtonAction;

    TwoButtonWindow() = default;
    TwoButtonWindow(const TwoButtonWindow& other) : eng::ComponentT<TwoButtonWindow, OneButtonWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { OnCloseClickButton(); }

    using OneButtonWindow::SetUI;
    void SetUI(int titleIndex, int noticeIndex, int count, const std::string& imageName, Action oKAction,
               Action closeAction);
    void OnCloseClickButton(); // runs the close action once, drops both actions, closes
};

} // namespace m3
