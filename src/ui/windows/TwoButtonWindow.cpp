/*
 * Extends the one-button window with a cancel button and an action for it, leaving the remaining
 * setup to the base class.
 */
#include "ui/windows/TwoButtonWindow.h"

#include "engine/ui/UiText.h"

namespace m3
{

void TwoButtonWindow::OnCreated()
{
    OneButtonWindow::OnCreated();
    BindButton("Panel/CancelButton", [this] { OnCloseClickButton(); });
}

void TwoButtonWindow::OnInit()
{
    OneButtonWindow::OnInit();
    if (eng::UiText* label = TextPart("Panel/CancelButton/Label")) label->SetText(Localize(kCancelText));
}

void TwoButtonWindow::SetUI(int titleIndex, int noticeIndex, int count, const std::string& imageName, Action oKAction,
                            Action closeAction)
{
    m_closeButtonAction = std::move(closeAction);
    OneButtonWindow::SetUI(titleIndex, noticeIndex, count, imageName, std::move(oKAction));
}

void TwoButtonWindow::OnCloseClickButton()
{
    // Both members are emptied before the action runs, so a second press cannot repeat it or
    // confirm afterwards. The window closes only when the action has returned.
    Action action = std::move(m_closeButtonAction);
    m_closeButtonAction = nullptr;
    m_oKButtonAction = nullptr;
    if (action) action();
    Close();
}

} // namespace m3
