/*
 * Shows the rating prompt and records that it was answered. The rate, close and back buttons all
 * go through Answered before Close, so each counts as an answer.
 */
#include "ui/windows/RateWindow.h"

#include "core/GameManager.h"
#include "core/ShellServices.h"
#include "engine/ui/UiText.h"
#include "ui/windows/SettingsLinks.h"

namespace m3
{

void RateWindow::OnCreated()
{
    BindButton("Panel/moveToRate", [this] { moveToRate(); });
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

void RateWindow::OnInit()
{
    if (eng::UiText* t = TextPart("Panel/Ribbon/Title")) t->SetText(Localize(kTitleText));
    if (eng::UiText* t = TextPart("Panel/Info")) t->SetText(Localize(kInfoText));
    if (eng::UiText* t = TextPart("Panel/moveToRate/Label")) t->SetText(Localize(kButtonText));
}

void RateWindow::Answered()
{
    if (GameManager* gm = GameManager::Instance()) gm->SetRateAnswered();
}

void RateWindow::moveToRate()
{
    // Recorded first, and OpenUrl's result is ignored, so a link that does not open still counts.
    Answered();
    if (IShellServices* services = SettingsLinks::Services()) (void)services->OpenUrl(SettingsLinks::StoreLink());
    Close();
}

void RateWindow::ExitClick()
{
    Answered();
    Close();
}

} // namespace m3
