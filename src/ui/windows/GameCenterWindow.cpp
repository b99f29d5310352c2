/*
 * Offers the leaderboards and achievements through the shell services. Both buttons end in
 * OpenScreen, which shows the screen at once for a signed-in player and otherwise starts a sign-in
 * with the wanted screen noted. The labels are set again at each opening by PopUpSetting.
 */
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
    // The logout button is bound in OnCreated but hidden again each time the labels are set.
    WindowManager::SetActive(m_logout, false);
}

void GameCenterWindow::GoToLeaderBoard() { OpenScreen(true); }

void GameCenterWindow::GotoAhievement() { OpenScreen(false); }

void GameCenterWindow::OpenScreen(bool leaderboards)
{
    IShellServices* services = SettingsLinks::Services();
    if (!services) return;
    if (services->IsSignedIn())
    {
        if (leaderboards)
            services->ShowLeaderboards();
        else
            services->ShowAchievements();
        return;
    }
    // The wanted screen is noted before the login starts, so it is already in place whenever the
    // answer arrives.
    services->SetPendingScreen(leaderboards); // the sign-in's answer opens it
    services->GameServicesLogin();
}

void GameCenterWindow::logout()
{
    if (IShellServices* services = SettingsLinks::Services()) services->GameServicesLogout();
    PopUpSetting();
}

} // namespace m3
