/*
 * Runs the settings window: it labels the buttons, shows the switches and passes each press on to
 * the manager or window concerned. The switches hold no state of their own; a press changes the
 * setting in its manager or the game data, and ShowSwitches then draws what is stored there. Cloud
 * saves and the game reset first ask in a window of their own and act from its callback. OnInit
 * can run again while the window is open, which is how a language change re-labels it.
 */
#include "ui/windows/OptionWindow.h"

#include "core/GameManager.h"
#include "core/ShellServices.h"
#include "core/SoundManager.h"
#include "core/SoundSwitches.h"
#include "core/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/SettingsLinks.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

namespace
{

// What the licence panel lists under the version line.
constexpr std::string_view kLicenceText = "This game uses:\n"
                                          "SDL2, SDL2_image, SDL2_ttf (zlib licence)\n"
                                          "HarfBuzz (MIT), FriBidi (LGPL 2.1)\n"
                                          "OpenAL Soft (LGPL 2.0), libsndfile (LGPL 2.1)\n"
                                          "SQLite (public domain), libzip (BSD)\n"
                                          "OpenSSL (Apache 2.0), nlohmann-json (MIT)\n"
                                          "spdlog, fmt, CLI11 (MIT / BSD)\n"
                                          "Noto fonts (SIL OFL 1.1), DejaVu fonts (free licence)";

} // namespace

void OptionWindow::OnCreated()
{
    // The notification pictures and the licence panel are looked up once and kept, while
    // ShowSwitches finds the sound pictures by path on each call.
    m_notificationOn = Part("Panel/OnNotification/On");
    m_notificationOff = Part("Panel/OnNotification/Off");
    m_licence = Part("Panel/Licence");
    m_licenceLabel = TextPart("Panel/Licence/Text");
    BindButton("Panel/LanguageClick", [this] { LanguageClick(); });
    BindButton("Panel/displayhowtoplay", [this] { displayhowtoplay(); });
    BindButton("Panel/OnNotification", [this] { OnNotification(); });
    BindButton("Panel/Save", [this] { Save(); });
    BindButton("Panel/Load", [this] { Load(); });
    BindButton("Panel/PrivacyPolicy", [this] { PrivacyPolicy(); });
    BindButton("Panel/TermsofService", [this] { TermsofService(); });
    BindButton("Panel/Support", [this] { Support(); });
    BindButton("Panel/OnBtn_Init", [this] { OnBtn_Init(); });
    BindButton("Panel/ShowLicence", [this] { ShowLicence(); });
    BindButton("Panel/Licence/CloseSupport", [this] { CloseSupport(); });
    BindButton("Panel/BGSoundSetting", [this] { BGSoundSetting(); });
    BindButton("Panel/EffectSoundSetting", [this] { EffectSoundSetting(); });
    BindButton("Panel/CloseButton", [this] { Close(); });
}

// Draws each On/Off pair from the stored setting rather than flipping the pictures, so a press
// that changed nothing leaves the right one showing. Without a TimeManager notifications show as
// off; without a GameManager both sounds show as on.
void OptionWindow::ShowSwitches()
{
    const TimeManager* time = TimeManager::Instance();
    const bool notifications = time && time->IsNotification();
    WindowManager::SetActive(m_notificationOn, notifications);
    WindowManager::SetActive(m_notificationOff, !notifications);
    const GameManager* gm = GameManager::Instance();
    const bool music = gm ? gm->m_GameData.gameOption.Bg_Snd : true;
    const bool effect = gm ? gm->m_GameData.gameOption.Effect_Snd : true;
    WindowManager::SetActive(Part("Panel/BGSoundSetting/On"), music);
    WindowManager::SetActive(Part("Panel/BGSoundSetting/Off"), !music);
    WindowManager::SetActive(Part("Panel/EffectSoundSetting/On"), effect);
    WindowManager::SetActive(Part("Panel/EffectSoundSetting/Off"), !effect);
}

// Called on opening and again by LanguageWindow::Choose, so each step has to bear repeating.
void OptionWindow::OnInit()
{
    const std::pair<const char*, int> labels[] = {{"Panel/Ribbon/Title", kTitleText},
                                                  {"Panel/displayhowtoplay/Label", kHowToPlayText},
                                                  {"Panel/LanguageClick/Label", kLanguageText},
                                                  {"Panel/PrivacyPolicy/Label", kPrivacyText},
                                                  {"Panel/TermsofService/Label", kTermsText},
                                                  {"Panel/Save/Label", kSaveText},
                                                  {"Panel/Load/Label", kLoadText},
                                                  {"Panel/OnNotification/Label", kNotificationText},
                                                  {"Panel/Support/Label", kSupportText},
                                                  {"Panel/OnBtn_Init/Label", kResetTitle},
                                                  {"Panel/BGSoundSetting/Label", kMusicText},
                                                  {"Panel/EffectSoundSetting/Label", kEffectText},
                                                  {"Panel/Licence/CloseSupport/Label", kCloseText}};
    // A label missing from the layout is skipped, and the others still get their text.
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
    ShowSwitches();
    // The licence panel starts hidden at each run, even if it was left open before.
    WindowManager::SetActive(m_licence, false);
    // This text does not depend on the language, so it is built once. The flag is set only when
    // the label exists.
    if (!initOnce && m_licenceLabel)
    {
        initOnce = true;
        IShellServices* services = SettingsLinks::Services();
        // Without shell services the version line names the device as "none".
        const std::string device = services ? services->GraphicsDevice() : std::string("none");
        m_licenceLabel->SetText("ver- " + SettingsLinks::AppVersion() + " / " + device + "\n" +
                                std::string(kLicenceText));
    }
}

void OptionWindow::LanguageClick()
{
    // This window is not closed here: while it stays active, Choose can find it through the window
    // manager and refresh its texts.
    if (WindowManager* wm = Manager()) wm->Open(WindowIds::language_window);
}

void OptionWindow::displayhowtoplay()
{
    if (WindowManager* wm = Manager()) wm->Open(WindowIds::game_info_window);
}

void OptionWindow::OnNotification()
{
    if (TimeManager* time = TimeManager::Instance()) time->SetNotification(!time->IsNotification());
    // Redrawn from the manager's answer, so the picture is right even if the setting did not
    // change.
    ShowSwitches();
}

void OptionWindow::Save() { AskThenUseTheCloud(kSaveQuestion, true); }

void OptionWindow::Load() { AskThenUseTheCloud(kLoadQuestion, false); }

// Save and Load share this path and differ in the question and the flag. The order is notice, OK,
// sign-in, then OpenSavedGame with true for saving or false for loading. Leaving the notice by its
// close button or the back key starts nothing.
void OptionWindow::AskThenUseTheCloud(int question, bool save)
{
    WindowManager* wm = Manager();
    auto* notice = wm ? wm->Open<NoticeWindow>(WindowIds::notice_window, true) : nullptr;
    if (!notice) return;
    // The callbacks capture only the flag, not this window, so they do not depend on it still
    // being there when sign-in ends.
    notice->notice_setting(Localize(question),
                           [save]
                           {
                               SettingsLinks::StartSignIn(
                                   [save]
                                   {
                                       // The services are looked up when sign-in calls back rather
                                       // than when the question was asked, and may be null by
                                       // then.
                                       if (IShellServices* s = SettingsLinks::Services()) s->OpenSavedGame(save);
                                   });
                           });
}

void OptionWindow::PrivacyPolicy()
{
#ifdef M3_DEVELOPER_BUILD
    // A developer build keeps the ad network's inspector behind this link, as the phone build did.
    if (GameManager* gm = GameManager::Instance(); gm && gm->AdTest())
    {
        eng::LogInfo("ads", "the ad inspector opens (developer build)");
        return;
    }
#endif
    // In a developer build this is reached only when AdTest is off or there is no GameManager;
    // other builds come straight here.
    SettingsLinks::OpenConfigured(SettingsLinks::kPrivacyKey);
}

void OptionWindow::TermsofService()
{
#ifdef M3_DEVELOPER_BUILD
    // A developer build keeps the stage unlock of the sandbox mode behind this link.
    if (GameManager* gm = GameManager::Instance(); gm && gm->ModeCheck()) return;
#endif
    // A developer build gets here only while ModeCheck is false or there is no GameManager.
    SettingsLinks::OpenConfigured(SettingsLinks::kTermsKey);
}

void OptionWindow::Support()
{
    const std::string address = SettingsLinks::Config(SettingsLinks::kSupportMailKey);
    // With no support address configured the press does nothing, and no half-filled mail is
    // opened.
    if (address.empty()) return;
    const std::string mail =
        SettingsLinks::SupportMail(address, SettingsLinks::kProductName, SettingsLinks::AppVersion(),
                                   SettingsLinks::DeviceModel(), SettingsLinks::OperatingSystem());
    // The finished mail goes out through OpenUrl, so SupportMail has to return it as a link; the
    // result of opening it is ignored.
    if (IShellServices* services = SettingsLinks::Services()) (void)services->OpenUrl(mail);
}

void OptionWindow::ShowLicence() { WindowManager::SetActive(m_licence, true); }

void OptionWindow::CloseSupport() { WindowManager::SetActive(m_licence, false); }

void OptionWindow::OnBtn_Init()
{
    WindowManager* wm = Manager();
    auto* ask = wm ? wm->Open<TwoButtonWindow>(WindowIds::two_button_window, true) : nullptr;
    if (!ask) return;
    // The reset hangs on the first callback alone; the second is null. The lambda captures
    // nothing, because ResetGame works on the GameManager and needs no window.
    ask->SetUI(
        kResetTitle, kResetQuestion, -1, std::string(), [] { ResetGame(); }, nullptr);
}

void OptionWindow::ResetGame()
{
    GameManager* gm = GameManager::Instance();
    // The restart follows only a reset that reports success; after a failure the running game
    // carries on.
    if (!gm || !gm->ResetGameData()) return;
    // A fresh game from here rather than quitting the player out.
    if (IShellServices* services = gm->services) services->RestartGame();
}

std::string OptionWindow::EscapeURL(std::string_view url) { return eng::EscapeUrlComponent(url); }

void OptionWindow::EffectSoundSetting()
{
    // Both managers are needed: without either one the press leaves the setting and its picture as
    // they are.
    GameManager* gm = GameManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (!gm || !sound) return;
    (void)SoundSwitches::EffectSoundSetting(*sound, gm->m_GameData, gm->prefs);
    // The switch was given the same m_GameData that ShowSwitches reads, so the redraw has to come
    // after it.
    ShowSwitches();
}

// Takes the same steps as EffectSoundSetting, with the music switch in place of the effect one.
void OptionWindow::BGSoundSetting()
{
    GameManager* gm = GameManager::Instance();
    SoundManager* sound = SoundManager::Instance();
    if (!gm || !sound) return;
    (void)SoundSwitches::BGSoundSetting(*sound, gm->m_GameData, gm->prefs, 0.0f, "intro_bgm");
    ShowSwitches();
}

} // namespace m3
