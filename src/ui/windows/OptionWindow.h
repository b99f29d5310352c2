#pragma once
#include <string>

#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

// The settings: the two sound switches, notifications, language, how to play, the cloud save and load, the
// privacy and terms pages, the support mail, the licence panel with the version line, and the full reset.
class OptionWindow final : public eng::ComponentT<OptionWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 19;
    static constexpr int kHowToPlayText = 21;
    static constexpr int kLanguageText = 184;
    static constexpr int kPrivacyText = 239;
    static constexpr int kTermsText = 240;
    static constexpr int kSaveText = 187;
    static constexpr int kLoadText = 188;
    static constexpr int kSaveQuestion = 191;
    static constexpr int kLoadQuestion = 194;
    static constexpr int kResetTitle = 160;
    static constexpr int kResetQuestion = 161;
    static constexpr int kNotificationText = 414;
    static constexpr int kSupportText = 415;
    static constexpr int kMusicText = 405;
    static constexpr int kEffectText = 406;
    static constexpr int kCloseText = 402;

    eng::Object* m_notificationOn = nullptr; // borrowed parts of the layout
    eng::Object* m_notificationOff = nullptr;
    eng::Object* m_licence = nullptr;
    eng::UiText* m_licenceLabel = nullptr;
    bool initOnce = false;

    OptionWindow() = default;
    OptionWindow(const OptionWindow& other) : eng::ComponentT<OptionWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { Close(); }

    void LanguageClick();
    void displayhowtoplay();
    void OnNotification();
    void Save();
    void Load();
    void PrivacyPolicy();
    void TermsofService();
    void Support();
    void ShowLicence();
    void CloseSupport();
    void OnBtn_Init();
    void EffectSoundSetting();
    void BGSoundSetting();

    // The reset's answer: the store's own table is emptied, the ad-free state kept, and the game starts anew.
    static void ResetGame();
    [[nodiscard]] static std::string EscapeURL(std::string_view url);

private:
    void ShowSwitches();
    // The question, then the sign-in, then the cloud save (or load).
    void AskThenUseTheCloud(int question, bool save);
};

} // namespace m3
