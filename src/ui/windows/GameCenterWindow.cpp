#include "ui/windows/GameCenterWindow.h"

#include "core/ShellServices.h"
#include "engine/ui/UiText.h"
#include "ui/windows/SettingsLinks.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GameCenterWindow::OnCreated()
{
    m_logout = Part("Panel/logout");
    BindButton("Panel/GoToLeaderBoard", [this] { GoToLeaderBoard(); });
    BindButton("Panel/GotoAhievement", [this] { GotoAhievement(); });
    BindButton("Panel/logout", [this] { logout(); });
    BindButton("Panel/CloseButton", [this] { Close(); });
}

void GameCenterWindow::PopUpSetting()
{
    if (eng::UiText* t = TextPart("Panel/Ribbon/Title")) t->SetText(std::string(kTitle));
    if (eng::UiText* t = TextPart("Panel/GoToLeaderBoard/Label")) t->SetText(Localize(kLeaderboardText));
    if (eng::UiText* t = TextPart("Panel/GotoAhievement/Label")) t->SetText(Localize(kAchievementText));
    if (eng::UiText* t = TextPart("Panel/logout/Label")) t->SetText(Localize(kLogoutText));
    WindowManager::SetActive(m_logout, false);
}

void GameCenterWindow::GoToLeaderBoard()
{
    IShellServices* services = SettingsLinks::Services();
    if (!services) return;
    if (services->IsSignedIn())
    {
        services->ShowLeaderboards();
        return;
    }
    services->SetPendingScreen(true); // the sign-in's answer opens it
    services->GameServicesLogin();
}

void GameCenterWindow::GotoAhievement()
{
    IShellServices* services = SettingsLinks::Services();
    if (!services) return;
    if (services->IsSignedIn())
    {
        services->ShowAchievements();
        return;
    }
    services->SetPendingScreen(false);
    services->GameServicesLogin();
}

void GameCenterWindow::logout()
{
    if (IShellServices* services = SettingsLinks::Services()) services->GameServicesLogout();
    PopUpSetting();
}

} // namespace m3
