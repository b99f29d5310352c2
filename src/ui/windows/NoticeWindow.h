#pragma once
#include <functional>
#include <string>

#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class UiText;
}

namespace m3
{

// A message with one button. Its title is always "Notice"; the button runs the notice's action after closing,
// the close button and the back key only close.
class NoticeWindow final : public eng::ComponentT<NoticeWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 190;
    static constexpr int kOkText = 403;

    eng::UiText* m_noticeTxt = nullptr; // borrowed parts of the layout
    eng::UiText* m_titleTtxt = nullptr;
    std::function<void()> m_clickAction;

    NoticeWindow() = default;
    NoticeWindow(const NoticeWindow& other) : eng::ComponentT<NoticeWindow, BackBaseWindow>(other) {}

    void OnCreated() override; // finds its texts and buttons
    void OnInit() override;
    void BackButtonClick() override { ExitClick(); }

    void notice_setting(const std::string& notice, std::function<void()> action); // action may be empty
    void ButtonClick();
    void ExitClick() { Close(); }
};

} // namespace m3
