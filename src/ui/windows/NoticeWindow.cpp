/*
 * Shows a caller's message and runs the caller's action on OK; notice_setting supplies both after
 * the window is opened.
 */
#include "ui/windows/NoticeWindow.h"

#include "engine/ui/UiText.h"

namespace m3
{

void NoticeWindow::OnCreated()
{
    m_titleTtxt = TextPart("Panel/Ribbon/Title");
    m_noticeTxt = TextPart("Panel/Body");
    BindButton("Panel/OkButton", [this] { ButtonClick(); });
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

void NoticeWindow::OnInit()
{
    if (m_titleTtxt) m_titleTtxt->SetText(Localize(kTitleText));
    if (eng::UiText* label = TextPart("Panel/OkButton/Label")) label->SetText(Localize(kOkText));
}

void NoticeWindow::notice_setting(const std::string& notice, std::function<void()> action)
{
    if (m_noticeTxt) m_noticeTxt->SetText(notice);
    // Replaces the previous notice's action even when the new one is empty, so an old action
    // cannot run under a new message.
    m_clickAction = std::move(action);
}

void NoticeWindow::ButtonClick()
{
    Close();
    if (m_clickAction) m_clickAction();
}

} // namespace m3
