/*
 * Wires the gate's two buttons: one runs the stored consent action, if any, and the other asks the
 * game manager, when there is one, to quit.
 */
#include "ui/windows/ConsentWindow.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"

namespace m3
{

void ConsentWindow::OnCreated()
{
    BindButton("Panel/OnConsent", [this] { OnConsent(); });
    BindButton("Panel/OnOut", [this] { OnOut(); });
}

void ConsentWindow::OnConsent()
{
    eng::LogInfo("consent", "OnConsent");
    if (consentFormShow) consentFormShow();
}

void ConsentWindow::OnOut()
{
    eng::LogInfo("consent", "OnOut");
    if (GameManager* game = GameManager::Instance()) game->QuitGame();
}

} // namespace m3
