/*
 * Asks whether to quit, with the bottom banner shown meanwhile unless the player is ad-free.
 * Quitting flushes the store and then ends the application through the shell services. Staying
 * closes the window and, inside a stage, brings the top banner back.
 */
#include "ui/windows/GameQuitWindow.h"

#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/ShellServices.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/SettingsLinks.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GameQuitWindow::OnCreated()
{
    m_back = Part("Panel");
    m_ad = Part("Panel/Ad");
    BindButton("Panel/GameQuit", [this] { GameQuit(); });
    BindButton("Panel/KeepPlay", [this] { KeepPlay(); });
    BindButton("Panel/OnMoreGameClick", [this] { OnMoreGameClick(); });
}

void GameQuitWindow::OnInit()
{
    const std::pair<const char*, int> labels[] = {{"Panel/Ribbon/Title", kTitleText},
                                                  {"Panel/Info", kInfoText},
                                                  {"Panel/GameQuit/Label", kQuitText},
                                                  {"Panel/KeepPlay/Label", kKeepText},
                                                  {"Panel/OnMoreGameClick/Label", kMoreGamesText}};
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
    // Only the height is set, so the panel keeps the width the layout gave it.
    if (m_back)
        if (auto* rect = m_back->Get<eng::RectTransform>()) rect->SetSizeDelta({rect->SizeDelta().x, kBackHeight});
    WindowManager::SetActive(m_ad, false);
    if (!AdsFree())
        if (IAdManager* ads = LevelFlow::Ads()) (void)ads->Banner_Bottom_Show();
}

// Without a game manager the player counts as not ad-free.
bool GameQuitWindow::AdsFree()
{
    const GameManager* gm = GameManager::Instance();
    return gm && gm->m_GameData.IsAdFree();
}

void GameQuitWindow::OnDeactivated()
{
    // The base call comes first because it runs CloseCall. The banner is then hidden however the
    // window was closed.
    BackBaseWindow::OnDeactivated();
    if (IAdManager* ads = LevelFlow::Ads()) ads->Banner_Bottom_Hide();
}

void GameQuitWindow::GameQuit()
{
    // The store is flushed before the quit request, as the application may not return from it.
    if (GameManager* gm = GameManager::Instance()) gm->FlushStore();
    if (IShellServices* services = SettingsLinks::Services()) services->QuitApplication();
}

void GameQuitWindow::KeepPlay()
{
    Close();
    if (AdsFree()) return;
    IAdManager* ads = LevelFlow::Ads();
    if (!ads) return;
    // Close may start an animation, so the bottom banner is hidden here without waiting for
    // OnDeactivated, and before the top one is shown.
    ads->Banner_Bottom_Hide();
    if (LevelFlow::InThreeMatch()) (void)ads->Banner_Top_Show();
}

void GameQuitWindow::OnMoreGameClick() { SettingsLinks::OpenConfigured(SettingsLinks::kMoreGamesKey); }

} // namespace m3
