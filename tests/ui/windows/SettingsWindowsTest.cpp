// The settings, service and legal windows on their shipped layouts, with the local shell services recording what
// reaches the platform (links, quit, restart, the game services).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/PrefsFixture.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/TableDataManager.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "services/LocalShellServices.h"
#include "ui/widgets/TextLocalization.h"
#include "ui/windows/AgreementWindow.h"
#include "ui/windows/ConsentWindow.h"
#include "ui/windows/GameCenterWindow.h"
#include "ui/windows/GameQuitWindow.h"
#include "ui/windows/GameinfoWindow.h"
#include "ui/windows/LanguageWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/OptionWindow.h"
#include "ui/windows/RateWindow.h"
#include "ui/windows/SettingsLinks.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowFixture.h"

namespace m3::test
{
namespace
{

using W = WindowIds;
// Set by the build to the root of the source tree, as a compile-time path.
const std::filesystem::path kSource = M3_SOURCE_DIR;

// Each test opens a window through the shared window manager, calls its handlers directly or
// clicks its buttons, and then looks in three places for the result: the recorded requests and
// links, the saved prefs, and the objects of the layout itself. Nothing here leaves the process,
// so a test can go on after a window has asked to quit.
class SettingsWindows : public WindowFixture
{
protected:
    // Declared before prefs, which binds to it on construction. Members are built in this order
    // and destroyed in reverse, so the store outlives its user.
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, TestSecrets()};
    LocalShellServices services;
    eng::RecordingUrlOpener urls;
    TableDataManager* tables = TableDataManager::Instance();

    void SetUp() override
    {
        // Runs before the lines below because they fill the layouts, window manager and game that
        // come from the base class.
        WindowFixture::SetUp();
        // Layouts are registered under "ui/" plus the window's name. A test that opens a further
        // window from its shipped layout needs that id in this list.
        for (W id :
             {W::option_window, W::language_window, W::game_info_window, W::rate_window, W::game_quit_window,
              W::agreement_window, W::game_center_window, W::notice_window, W::two_button_window, W::consent_window})
            layouts.texts["ui/" + std::string(WindowIdName(id))] = AssetLayout(WindowIdName(id));
        // The prefs go in before a language is chosen, because the choice is saved and the
        // language test reads it back from this same object.
        tables->Configure(nullptr, "", &prefs);
        tables->Load_LocalizingTable(ShippedFile("Table/Text.txt"));
        tables->Load_Configs(ShippedFile("Table/06_configs.txt"));
        // The tables are one shared instance and the language test ends on Korean, so English is
        // chosen again here rather than left to the order of the tests.
        tables->SetCurrentLanguage(Language::EN);
        wm->localize = [this](int id) { return tables->GetLocalizeText(id); };
        services.urlOpener = &urls;
        game->services = &services;
        game->prefs = &prefs;
        // Loading comes last, when the game already points at this fixture's services and prefs.
        game->GameDataLoad();
    }
    // The tables instance outlives the fixture, so its pointer to prefs is dropped before prefs is
    // destroyed.
    void TearDown() override { tables->Configure(nullptr, "", nullptr); }
    std::string Text(BaseWindow* w, const std::string& path) const
    {
        eng::Object* o = w->GetObject().FindChild(path);
        const eng::UiText* t = o ? o->Get<eng::UiText>() : nullptr;
        return t ? t->Text() : std::string("<none>");
    }
    // False stands for two cases, no object at the path or an inactive one.
    bool Shown(BaseWindow* w, const std::string& path) const
    {
        eng::Object* o = w->GetObject().FindChild(path);
        return o && o->ActiveSelf();
    }
    // Compares whole strings, argument included, so "OpenSavedGame save" does not match
    // "OpenSavedGame load". The list grows through a test; one that repeats an action clears it
    // first.
    bool Requested(const std::string& what) const
    {
        return std::find(services.requests.begin(), services.requests.end(), what) != services.requests.end();
    }
};

// The consent gate: the back key passes it by; its consent button runs the flow's action each time it is pressed,
// and its other button flushes the store and quits.
TEST_F(SettingsWindows, TheConsentWindowLeavesOnlyByConsentOrByQuitting)
{
    auto* consent = wm->Open<ConsentWindow>(W::consent_window, true);
    ASSERT_NE(consent, nullptr);
    int shows = 0;
    consent->SetConsentFormShow([&] { ++shows; });
    wm->OnBackKey();
    // Thirty frames leave time for a close animation to end, so a window that is still active
    // afterwards really ignored the key.
    Frames(30);
    EXPECT_TRUE(wm->IsActive(W::consent_window));
    EXPECT_FALSE(Requested("QuitApplication"));
    // Returns void because ASSERT_NE needs a void function. A failed assertion leaves only this
    // lambda, and the test goes on. Clicking the Button found by path also checks that the
    // layout's button is wired to the window.
    const auto click = [&](const char* path)
    {
        eng::Object* o = consent->GetObject().FindChild(path);
        auto* b = o ? o->Get<eng::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    };
    click("Panel/OnConsent");
    click("Panel/OnConsent");
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(wm->IsActive(W::consent_window)); // the flow closes it, not the button
    click("Panel/OnOut");
    EXPECT_TRUE(Requested("QuitApplication"));
}

TEST_F(SettingsWindows, HowToPlayCountsItsPagesAndTheLastNextCloses)
{
    auto* info = wm->Open<GameinfoWindow>(W::game_info_window, true);
    ASSERT_NE(info, nullptr);
    const int pages = static_cast<int>(info->m_infoPage.size());
    ASSERT_GE(pages, 3);
    // With three pages the first pass expects "1/3" and text 25, the last "3/3" and text 27. The
    // window must still be open at the end of each pass's checks; only the NextPage after the last
    // page closes it.
    for (int page = 0; page < pages; ++page)
    {
        EXPECT_EQ(Text(info, "Panel/PageLabel"), std::to_string(page + 1) + "/" + std::to_string(pages));
        EXPECT_EQ(Text(info, "Panel/Page" + std::to_string(page) + "/Text"), tables->GetLocalizeText(25 + page));
        // Exactly one page is visible at a time, so moving on has to hide the old page as well as
        // show the new one.
        for (int other = 0; other < pages; ++other)
            EXPECT_EQ(Shown(info, "Panel/Page" + std::to_string(other)), other == page);
        EXPECT_TRUE(wm->IsActive(W::game_info_window));
        info->NextPage();
        Frames(30); // the close animation of the last page
    }
    EXPECT_FALSE(wm->IsActive(W::game_info_window));
    info = wm->Open<GameinfoWindow>(W::game_info_window, true); // opens on its first page again
    EXPECT_EQ(info->nowpage, 0);
}

TEST_F(SettingsWindows, EveryLanguageButtonChoosesItsLanguageAndRelabelsWhatIsShown)
{
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    auto* languages = wm->Open<LanguageWindow>(W::language_window, true);
    ASSERT_TRUE(options && languages);
    int broadcasts = 0;
    // The token is kept because the lambda refers to a local counter and has to be removed before
    // that counter goes out of scope.
    const auto token = TextLocalization::ChangeCall().Subscribe([&] { ++broadcasts; });
    for (std::size_t i = 0; i < LanguageWindow::kButtons.size(); ++i)
    {
        languages->Choose(LanguageWindow::kButtons[i].second);
        // The position in kButtons doubles as the Language value, the saved number and the index
        // of the mark in m_languageList. A new language therefore needs the same position in all
        // of them.
        const Language chosen = static_cast<Language>(i);
        EXPECT_EQ(tables->CurrentLanguage(), chosen) << LanguageWindow::kButtons[i].first;
        EXPECT_EQ(LanguageCode(chosen), LanguageWindow::kButtons[i].second);
        EXPECT_EQ(prefs.GetInt("CurrenLanguage", -1), static_cast<int>(i)); // saved
        EXPECT_EQ(languages->m_nowLanguageindex, static_cast<int>(i));
        for (std::size_t mark = 0; mark < languages->m_languageList.size(); ++mark)
            EXPECT_EQ(languages->m_languageList[mark]->ActiveSelf(), mark == i);
        // The open settings window reads its texts again at once.
        EXPECT_EQ(Text(options, "Panel/Ribbon/Title"), tables->GetLocalizeText(OptionWindow::kTitleText));
    }
    // One broadcast for each choice: a second one would relabel the open windows twice, and a
    // missing one would leave them in the old language.
    EXPECT_EQ(broadcasts, static_cast<int>(LanguageWindow::kButtons.size()));
    // Removed before the two further choices below, which are not part of the count.
    TextLocalization::ChangeCall().Unsubscribe(token);
    languages->Choose("ko");
    EXPECT_EQ(Text(options, "Panel/Ribbon/Title"), "설정");
    languages->Choose("xx"); // not a language: the current one stays
    EXPECT_EQ(tables->CurrentLanguage(), Language::KO);
}

TEST_F(SettingsWindows, TheSupportMailEscapesSubjectAndBodyButNotTheAddress)
{
    // Subject and body are percent-encoded because a raw "&" would start a new mailto field: "m3 &
    // co" becomes "m3%20%26%20co", and each line break becomes %0A. The plus in the address stays
    // as it is, since encoding there is not applied.
    EXPECT_EQ(SettingsLinks::SupportMail("help+m3@m3.example.com", "m3 & co", "1.0.0", "x86_64 desktop", "Linux 6.1"),
              "mailto:help+m3@m3.example.com?subject=m3%20%26%20co&body=Support%20Mail.%0AApp%20Version%3A%201.0.0"
              "%0ADevice%20Model%20%3A%20x86_64%20desktop%0ADevice%20OS%20%3A%20Linux%206.1%0A%0A");
    // A literal plus becomes %2B and a space %20, so the two cannot be confused by a reader that
    // takes a plus for a space.
    EXPECT_EQ(OptionWindow::EscapeURL("a+b c=d"), "a%2Bb%20c%3Dd");
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    options->Support();
    ASSERT_EQ(urls.opened.size(), 1u);
    // Only the beginning is compared, because the rest carries the app version and the details of
    // the machine that runs the test.
    EXPECT_TRUE(urls.opened[0].starts_with("mailto:support@m3.example.com?subject=m3&body=Support%20Mail."));
}

TEST_F(SettingsWindows, ThePageLinksOpenTheConfiguredAddressesAndNothingElse)
{
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    options->PrivacyPolicy();
    options->TermsofService();
    // Comparing the whole list fixes the order and also shows that neither call opened a second
    // link.
    EXPECT_EQ(urls.opened,
              (std::vector<std::string>{"https://m3.example.com/legal/privacy", "https://m3.example.com/legal/terms"}));
    // A missing key, or an address that is not https, mailto or the store's, opens nothing.
    urls.opened.clear();
    SettingsLinks::OpenConfigured("nosuchkey");
    // Each address fails for its own reason: two other schemes, http without TLS, and an https
    // address with a space in it. The list was emptied above, so it must still be empty after the
    // loop.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://m3.example.com", "https://a b"})
        EXPECT_FALSE(services.OpenUrl(bad)) << bad;
    EXPECT_TRUE(urls.opened.empty());
}

#ifndef M3_DEVELOPER_BUILD
// The sandbox's marker folders open no back door in a release build: the links open their pages.
TEST_F(SettingsWindows, MarkerFoldersOnTheDiskOpenNoBackDoorBehindTheLinks)
{
    // The process id in the folder name keeps test runs that share a temporary directory apart.
    const std::filesystem::path markers =
        std::filesystem::path(testing::TempDir()) / ("m3-markers-" + std::to_string(::getpid()));
    for (const char* folder : {"qv_sandbox", "qv_stage", "qv_adtest"})
        std::filesystem::create_directories(markers / folder);
    // Set before the links are used, so that the folders are there to be found when the handlers
    // run.
    game->markerBaseFolder = markers;
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    options->TermsofService();
    options->PrivacyPolicy();
    EXPECT_EQ(urls.opened.size(), 2u);
    // An empty optional means that no record for stage 1 was written to the prefs.
    EXPECT_FALSE(GameData::SSD_Load(prefs, 1).has_value()); // no stage was unlocked
    std::filesystem::remove_all(markers);
}
#endif

TEST_F(SettingsWindows, TheNotificationSwitchAndTheLicencePanel)
{
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    EXPECT_FALSE(Shown(options, "Panel/Licence"));
    options->ShowLicence();
    EXPECT_TRUE(Shown(options, "Panel/Licence"));
    // The text is built from the running version, so the expected start is put together from
    // AppVersion rather than written out.
    EXPECT_TRUE(Text(options, "Panel/Licence/Text").starts_with("ver- " + SettingsLinks::AppVersion() + " / none\n"));
    options->CloseSupport();
    EXPECT_FALSE(Shown(options, "Panel/Licence"));
    options->OnInit();
    EXPECT_FALSE(Shown(options, "Panel/Licence")); // hidden on every open
}

TEST_F(SettingsWindows, TheResetAsksFirstThenEmptiesTheStoreKeepsAdsFreeAndRestarts)
{
    // The saved data mixes what must survive the reset, the ad-free flag, with what must not, the
    // 450 coins and the accepted terms.
    game->m_GameData.gameOption.AdsFree = true;
    game->m_GameData.gameAsset.MyGold = 450;
    ASSERT_TRUE(game->m_GameData.SaveData(prefs));
    prefs.SetInt("GamePlayAgreement", 1);
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    options->OnBtn_Init();
    EXPECT_TRUE(wm->IsActive(W::two_button_window));
    EXPECT_FALSE(Requested("RestartGame")); // nothing before the answer
    auto* ask = wm->GetWindow<TwoButtonWindow>(W::two_button_window);
    ask->OnCloseClickButton(); // no
    Frames(30);
    EXPECT_FALSE(Requested("RestartGame"));
    // Read back from the store and not from the game in memory, which shows that answering no left
    // the saved data alone.
    EXPECT_EQ(GameData::LoadData(prefs)->gameAsset.MyGold, 450);

    OptionWindow::ResetGame(); // what the dialog's OK runs
    EXPECT_TRUE(Requested("RestartGame"));
    EXPECT_FALSE(Requested("QuitApplication"));
    // Loading again has to give a usable record even though the store was just emptied: the reset
    // writes the ad-free flag back after clearing.
    const auto saved = GameData::LoadData(prefs);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gameAsset.MyGold, 0);
    EXPECT_TRUE(saved->gameOption.AdsFree);
    // The default of 0 makes a removed key and a stored 0 read alike, and both mean that the terms
    // must be accepted again.
    EXPECT_EQ(prefs.GetInt("GamePlayAgreement", 0), 0);
}

TEST_F(SettingsWindows, EitherAnswerToTheRatingPromptIsSaved)
{
    for (const bool rate : {true, false})
    {
        // Cleared on each pass so that the flag in memory can only have been set by the answer
        // given in this one.
        game->m_GameData.gameOption.RateRecodeChk = false;
        urls.opened.clear();
        auto* prompt = wm->Open<RateWindow>(W::rate_window, true);
        EXPECT_EQ(Text(prompt, "Panel/Ribbon/Title"), tables->GetLocalizeText(5));
        if (rate)
            prompt->moveToRate();
        else
            prompt->ExitClick();
        Frames(30);
        EXPECT_FALSE(wm->IsActive(W::rate_window));
        EXPECT_TRUE(game->m_GameData.gameOption.RateRecodeChk);
        EXPECT_TRUE(GameData::LoadData(prefs)->gameOption.RateRecodeChk);
        // Both answers stop further prompts, but only the yes opens the store page.
        EXPECT_EQ(urls.opened,
                  rate ? std::vector<std::string>{"market://details?id=com.example.m3"} : std::vector<std::string>{});
    }
}

TEST_F(SettingsWindows, TheTermsAreAcceptedOnlyByOkAndTheBackKeyLeavesThemOpen)
{
    auto* terms = wm->Open<AgreementWindow>(W::agreement_window, true);
    int done = 0;
    terms->SetUI([&] { ++done; });
    terms->SetUI(nullptr); // an empty action keeps the one set
    wm->OnBackKey();
    Frames(30);
    EXPECT_TRUE(wm->IsActive(W::agreement_window));
    EXPECT_EQ(prefs.GetInt("GamePlayAgreement", 0), 0);
    // The quit request is only recorded, so the window lives on and the same test can accept the
    // terms afterwards. Cancelling neither runs the action nor saves an agreement.
    terms->OnClickCancel();
    EXPECT_TRUE(Requested("QuitApplication"));
    EXPECT_EQ(done, 0);
    terms->OnClickOk();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(prefs.GetInt("GamePlayAgreement", 0), 1);
    terms->OnClickOk(); // the action runs once
    EXPECT_EQ(done, 1);
    // The addresses are buttons of their own, not markup in the text.
    terms->OnInit();
    EXPECT_EQ(Text(terms, "Panel/PrivacyLink/Label"), tables->GetLocalizeText(243));
    EXPECT_EQ(Text(terms, "Panel/PrivacyText").find("href"), std::string::npos);
}

// Records the banner calls of the quit question.
struct BannerAds final : IAdManager
{
    // Kept in call order, because the order of hiding one banner and showing the other is part of
    // what is checked.
    std::vector<std::string> calls;
    [[nodiscard]] bool IsShowAd() const override { return false; }
    [[nodiscard]] bool IsInterstitial() const override { return false; }
    void ShowInterstitial(std::function<void()> onEnd) override
    {
        // Ends at once, so a flow that waits for the advert is not held up; an empty callback is
        // skipped.
        if (onEnd) onEnd();
    }
    bool Banner_Top_Show() override
    {
        calls.emplace_back("top show");
        return true;
    }
    bool Banner_Bottom_Show() override
    {
        calls.emplace_back("bottom show");
        return true;
    }
    void Banner_Top_Hide() override { calls.emplace_back("top hide"); }
    void Banner_Bottom_Hide() override { calls.emplace_back("bottom hide"); }
};

TEST_F(SettingsWindows, TheQuitQuestionShowsTheBottomBannerUnlessAdFreeAndKeepPlayingInAStageBringsTheTopBack)
{
    // A local object behind a raw pointer, so the window manager gets the fixture's own ads back
    // before the test ends.
    BannerAds banners;
    wm->ads = &banners;
    for (const bool adsFree : {false, true})
    {
        banners.calls.clear();
        game->m_GameData.gameOption.AdsFree = adsFree;
        // The game has to be in a stage, because that is where keeping on playing brings the top
        // banner back.
        game->SetGameState(GAMESTATE::ThreeMatch);
        auto* quit = wm->Open<GameQuitWindow>(W::game_quit_window, true);
        quit->KeepPlay();
        Frames(30);
        // For a player with adverts the bottom banner is hidden before the top one returns, and
        // one more hide follows. An ad-free player gets no show call at all, only a single
        // harmless hide.
        const std::vector<std::string> expected =
            adsFree ? std::vector<std::string>{"bottom hide"}
                    : std::vector<std::string>{"bottom show", "bottom hide", "top show", "bottom hide"};
        EXPECT_EQ(banners.calls, expected) << adsFree;
    }
    wm->ads = &ads;
}

TEST_F(SettingsWindows, TheQuitQuestionQuitsOrKeepsPlaying)
{
    auto* quit = wm->Open<GameQuitWindow>(W::game_quit_window, true);
    EXPECT_EQ(Text(quit, "Panel/GameQuit/Label"), tables->GetLocalizeText(37));
    EXPECT_FALSE(Shown(quit, "Panel/Ad"));
    // Here the back key counts as an answer, unlike in the consent and agreement windows, where it
    // changes nothing.
    wm->OnBackKey(); // keep playing
    Frames(30);
    EXPECT_FALSE(wm->IsActive(W::game_quit_window));
    EXPECT_FALSE(Requested("QuitApplication"));
    quit = wm->Open<GameQuitWindow>(W::game_quit_window, true);
    quit->GameQuit();
    EXPECT_TRUE(Requested("QuitApplication"));
}

// The sign-in that a cloud save waits for: checked at once and then each second, up to 100 times.
TEST_F(SettingsWindows, TheSignInRunsItsFollowUpOnceOrReportsAnErrorAfterOneHundredWaits)
{
    // Three outcomes: signed in at the first check, signed in while waiting, and not signed in
    // before the waits run out.
    struct Case
    {
        int signedInAfterSeconds; // -1: never
        bool followUp;
    };
    for (const Case c : {Case{0, true}, Case{3, true}, Case{-1, false}})
    {
        // For the first case the flag is already true when StartSignIn makes its immediate check.
        services.signedIn = c.signedInAfterSeconds == 0;
        services.requests.clear();
        // Closes what the case before left open, so that an active notice window belongs to this
        // case.
        wm->CloseAll();
        int followUps = 0;
        SettingsLinks::StartSignIn([&] { ++followUps; });
        EXPECT_TRUE(Requested("GameServicesLogin"));
        // Two seconds more than the hundred waits, with sixty frames to a second. The loop also
        // runs on after a successful sign-in, so a wait that failed to stop would raise the count
        // above one.
        for (int second = 1; second <= 102; ++second)
        {
            if (second == c.signedInAfterSeconds) services.signedIn = true;
            Frames(60);
        }
        EXPECT_EQ(followUps, c.followUp ? 1 : 0) << c.signedInAfterSeconds;
        EXPECT_EQ(wm->IsActive(W::notice_window), !c.followUp);
        if (!c.followUp)
        {
            EXPECT_EQ(Text(wm->GetWindow(W::notice_window), "Panel/Body"),
                      std::string(SettingsLinks::kSignInErrorText));
        }
    }
}

TEST_F(SettingsWindows, TheCloudSaveAndLoadAskFirstThenSignInAndThenUseTheCloud)
{
    services.signedIn = true;
    auto* options = wm->Open<OptionWindow>(W::option_window, true);
    options->Save();
    auto* notice = wm->GetWindow<NoticeWindow>(W::notice_window);
    ASSERT_TRUE(notice && wm->IsActive(W::notice_window));
    EXPECT_EQ(Text(notice, "Panel/Body"), tables->GetLocalizeText(OptionWindow::kSaveQuestion));
    // Opening the question must not touch the cloud; the request may appear only after the button
    // is clicked.
    EXPECT_FALSE(Requested("OpenSavedGame save"));
    notice->ButtonClick();
    Frames(30);
    EXPECT_TRUE(Requested("OpenSavedGame save"));
    // Loading goes through the same notice window, which is why the frames above let the first
    // question finish.
    options->Load();
    wm->GetWindow<NoticeWindow>(W::notice_window)->ButtonClick();
    Frames(30);
    EXPECT_TRUE(Requested("OpenSavedGame load"));
}

TEST_F(SettingsWindows, TheGameServicesPanelOpensAScreenOrSignsInFirst)
{
    auto* panel = wm->Open<GameCenterWindow>(W::game_center_window, true);
    EXPECT_EQ(Text(panel, "Panel/GoToLeaderBoard/Label"), tables->GetLocalizeText(0));
    EXPECT_FALSE(Shown(panel, "Panel/logout"));
    panel->GoToLeaderBoard();
    panel->GotoAhievement();
    // While signed out each button first records which screen is wanted and then asks for the
    // login, so the screen is known by the time the sign-in is done.
    EXPECT_EQ(services.requests, (std::vector<std::string>{"PendingLeaderboards", "GameServicesLogin",
                                                           "PendingAchievements", "GameServicesLogin"}));
    services.requests.clear();
    services.signedIn = true;
    panel->GoToLeaderBoard();
    panel->GotoAhievement();
    // Once signed in the same two buttons go straight to their screens, with no login in between.
    EXPECT_EQ(services.requests, (std::vector<std::string>{"ShowLeaderboards", "ShowAchievements"}));
    panel->logout();
    EXPECT_FALSE(services.IsSignedIn());
    EXPECT_FALSE(Shown(panel, "Panel/logout"));
}

} // namespace
} // namespace m3::test
