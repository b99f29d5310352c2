/*
 * Shows the terms at start-up and reports the player's answer. OK stores the acceptance, closes
 * the window and then notifies, first through the OnComplete event and then through the one-shot
 * callback from SetUI. Cancel asks the shell services to quit.
 */
#include "ui/windows/AgreementWindow.h"

#include "core/GameManager.h"
#include "core/ShellServices.h"
#include "engine/ui/UiText.h"
#include "ui/windows/SettingsLinks.h"

namespace m3
{

void AgreementWindow::OnCreated()
{
    // The addresses are opened by buttons of their own, never written into marked-up text, so whatever a
    // configured address holds cannot change how the text reads.
    BindButton("Panel/PrivacyLink", [] { SettingsLinks::OpenConfigured(SettingsLinks::kPrivacyKey); });
    BindButton("Panel/TermsLink", [] { SettingsLinks::OpenConfigured(SettingsLinks::kTermsKey); });
    BindButton("Panel/OnClickOk", [this] { OnClickOk(); });
    BindButton("Panel/OnClickCancel", [this] { OnClickCancel(); });
}

void AgreementWindow::OnInit()
{
    // The terms title appears twice, on the ribbon and above the terms text, and both links share
    // one label.
    const std::pair<const char*, int> labels[] = {
        {"Panel/Ribbon/Title", kTermsTitle},       {"Panel/PrivacyTitle", kPrivacyTitle},
        {"Panel/PrivacyLink/Label", kLinkText},    {"Panel/PrivacyText", kPrivacyText},
        {"Panel/TermsTitle", kTermsTitle},         {"Panel/TermsLink/Label", kLinkText},
        {"Panel/TermsText", kTermsText},           {"Panel/OnClickOk/Label", kOkText},
        {"Panel/OnClickCancel/Label", kCancelText}};
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
}

void AgreementWindow::SetUI(std::function<void()> onComplete)
{
    // An empty function leaves an earlier callback in place.
    if (onComplete) m_onComplete = std::move(onComplete);
}

void AgreementWindow::OnClickOk()
{
    // The acceptance is stored first, so whatever the listeners start already finds it accepted.
    if (GameManager* gm = GameManager::Instance()) gm->AcceptTerms();
    Close();
    OnComplete();
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // itself call SetUI for a new one.
    if (std::function<void()> done = std::move(m_onComplete))
    {
        m_onComplete = nullptr;
        done();
    }
}

void AgreementWindow::OnClickCancel()
{
    if (IShellServices* services = SettingsLinks::Services()) services->QuitApplication();
}

} // namespace m3
