/*
 * Drives the ad provider frame by frame against a local ad network, a local consent tool and an
 * in-memory preference store, so that delayed callbacks arrive at known steps. The fixture wires
 * these objects together once; the tests then look at slot states, the network's request and shown
 * lists, the recorded analytics strings and the stored IABTCF_ values. Control runs in a fixed
 * order: initialise, wait, load, wait, show, and a call made too early is expected to do nothing.
 * The consent tool and the consent reader meet only in the shared store, which the reader finds
 * through the bound scene context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/IAnalytics.h"
#include "core/SceneContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "services/AdNetworkManager.h"
#include "services/CMPDataAccess.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalConsentSdk.h"

namespace
{

using m3::AdBase;
using m3::CMPDataAccess;
using State = AdBase::AdState;

// What the provider reports, by name.
struct RecordingAnalytics final : m3::IAnalytics
{
    // Kept in call order and matched as whole strings, so a changed number format breaks a count
    // as surely as a missing event.
    std::vector<std::string> events;
    void LogAdRevenue(std::string_view source, double revenue, std::string_view currency, std::string_view network,
                      std::string_view place) override
    {
        // std::to_string prints six decimals, so a revenue of 0.0025 is recorded as "0.002500".
        events.push_back("revenue " + std::string(source) + " " + std::to_string(revenue) + " " +
                         std::string(currency) + " " + std::string(network) + " " + std::string(place));
    }
    void LogEvent_Consent_UI_Request() override { events.emplace_back("UMP_Consent_UI_Request"); }
    void LogEvent_Consent_UI_Yes() override { events.emplace_back("UMP_Consent_UI_Yes"); }
};

// The provider over the local network and the consent tool, in a scene of their own with the platform's
// preferences in memory. No views: the ads run undrawn.
class ProviderTest : public ::testing::Test
{
protected:
    // Must stay first: context and root below are built from this engine's scene in their own
    // initialisers, and members are constructed in declaration order.
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    // The getters of CMPDataAccess are static and take no store; they reach platformPrefs through
    // the context bound here.
    m3::SceneContext::Bind bound{context};
    eng::MemoryKeyValueStore prefs;
    eng::Object& root = engine.GetScene().Create("Ads");
    m3::LocalAdNetwork& network = root.Add<m3::LocalAdNetwork>();
    m3::LocalConsentSdk& consent = root.Add<m3::LocalConsentSdk>();
    m3::AdNetworkManager& provider = root.Add<m3::AdNetworkManager>();
    RecordingAnalytics analytics;
    int windowOpens = 0, windowCloses = 0;
    // Holds the action handed over by the latest openConsentWindow call. Empty until a window
    // opens, so a test must check it before calling it.
    std::function<void()> consentButton;

    ProviderTest()
    {
        // The same store goes to the context and to the consent tool, so what the tool writes is
        // what CMPDataAccess reads back.
        context.platformPrefs = &prefs;
        consent.prefs = &prefs;
        // Both delays are two frames, which is why a wait of three frames is enough after an Init
        // or a load.
        network.behaviour.initDelayFrames = 2;
        network.behaviour.loadDelayFrames = 2;
        provider.network = &network;
        provider.consentSdk = &consent;
        provider.analytics = &analytics;
        // The ids come back in the network's records, for example "Load reward reward" among the
        // requests and "top" in the shown list.
        provider.m_bannerAd_Top_Id = "top";
        provider.m_bannerAd_Bottom_Id = "bottom";
        provider.m_interstitialAd_Id = "inter";
        provider.m_rewardedVideoAd_Id = "reward";
        // No window is drawn. The hook counts the opening and keeps the action, and a test presses
        // the button by calling consentButton.
        provider.openConsentWindow = [this](std::function<void()> action)
        {
            ++windowOpens;
            consentButton = std::move(action);
        };
        provider.closeConsentWindow = [this] { ++windowCloses; };
    }
    // One step is one frame, and the tests count 60 frames to a second: 90 frames stand for 1.5 s.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    // Brings all the slots to Ready. The first wait has to come before the loads, because a load
    // requested before initialisation has finished is dropped and not queued; the second wait
    // covers the load delay.
    void Ready()
    {
        provider.Init({});
        Frames(3);
        provider.LoadBanner();
        provider.LoadInterstitial();
        provider.LoadRewardedVideo();
        Frames(3);
    }
    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(analytics.events.begin(), analytics.events.end(), event));
    }
};

TEST_F(ProviderTest, InitRunsOnceAndOnlyWithANetwork)
{
    int done = 0;
    bool reachable = false;
    provider.networkReachable = [&] { return reachable; };
    provider.Init([&] { ++done; });
    // More frames than the initialisation delay, so a false IsInit means the call was ignored and
    // not merely still running.
    Frames(5);
    EXPECT_FALSE(provider.IsInit); // no network: ignored, and the callback never runs
    reachable = true;
    provider.Init([&] { ++done; });
    // Adds 100 instead of 1, so that the final count shows which callback ran: 1 is the first
    // alone, 101 would be both.
    provider.Init([&] { done += 100; }); // while the first runs
    EXPECT_TRUE(provider.IsInitStarted());
    Frames(1);
    EXPECT_EQ(done, 0); // a later frame, never inside the call
    Frames(3);
    EXPECT_TRUE(provider.IsInit);
    EXPECT_EQ(done, 1);
    provider.Init([&] { ++done; }); // already initialised
    Frames(3);
    EXPECT_EQ(done, 1);
    // Four Init calls were made, yet the network was set up once: the offline, overlapping and
    // repeated calls did not get as far as this request.
    EXPECT_EQ(std::count(network.requests.begin(), network.requests.end(), "SetAppMuted"), 1);
}

TEST_F(ProviderTest, LoadsWaitForInitAndStartOnlyFromNoneOrShow)
{
    provider.LoadRewardedVideo(); // before Init: nothing
    EXPECT_EQ(provider.RewardedState(), State::None);
    Ready();
    EXPECT_EQ(provider.RewardedState(), State::Ready);
    // Counts the requests that reached the network, which tells an ignored load from one that was
    // started and ended in the same state.
    const auto loads = [&]
    { return std::count(network.requests.begin(), network.requests.end(), "Load reward reward"); };
    EXPECT_EQ(loads(), 1);
    provider.LoadRewardedVideo(); // Ready: nothing
    EXPECT_EQ(loads(), 1);
    int rewards = 0, closes = 0;
    ASSERT_TRUE(provider.ShowRewardedVideo([&] { ++rewards; }, [&] { ++closes; }));
    EXPECT_FALSE(provider.ShowRewardedVideo({}, {})); // one on screen
    // The time is taken from the network's own setting: 5 s gives 300 frames, and 5 more leave
    // room for the callback.
    Frames(static_cast<int>(network.behaviour.rewardSeconds * 60) + 5);
    EXPECT_EQ(rewards, 1); // watched to the end
    network.CloseFullScreen();
    Frames(3);
    EXPECT_EQ(closes, 1);
    // Closing does not empty the slot. It stays in Show, and that is the state from which the next
    // load may start.
    EXPECT_EQ(provider.RewardedState(), State::Show);
    provider.LoadRewardedVideo(); // shown and closed: a new one loads
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(provider.RewardedState(), State::Loading);
}

TEST_F(ProviderTest, ARewardedAdLeftEarlyPaysNothingAndAFailedLoadLeavesTheSlotEmpty)
{
    Ready();
    int rewards = 0, closes = 0;
    ASSERT_TRUE(provider.ShowRewardedVideo([&] { ++rewards; }, [&] { ++closes; }));
    Frames(90); // 1.5 s of 5
    // Closing early still has to run the close callback, since a caller waits on it to go on; the
    // reward callback is the one left out.
    network.CloseFullScreen();
    Frames(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);

    std::vector<std::string> errors;
    // Declared after errors, which it captures by reference, so the sink is gone before the vector
    // is destroyed.
    eng::ScopedLogSink sink(
        [&](eng::LogLevel l, std::string_view, std::string_view m)
        {
            if (l == eng::LogLevel::Error) errors.emplace_back(m);
        });
    // Switched on only after Ready, so the first load succeeds and just the reload fails.
    network.behaviour.failLoads = true;
    provider.LoadRewardedVideo();
    Frames(3);
    EXPECT_EQ(provider.RewardedState(), State::None);
    // An ASSERT and not an EXPECT, because the next line indexes the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no fill"), std::string::npos);
}

TEST_F(ProviderTest, BannersReportHeightsInTheReferenceScreenAndDestroyEmptiesTheSlots)
{
    EXPECT_FLOAT_EQ(provider.Banner_Height(), 0.0f);
    Ready();
    EXPECT_EQ(provider.TopBannerState(), State::Ready);
    // The banner's 50 pixels are scaled to a reference screen 1136 high: 50 * 1136 / 960 is about
    // 59.17. On a screen of 1920 pixels the same banner comes to half of that, about 29.58.
    EXPECT_NEAR(provider.Banner_Height(), 50.0f * 1136.0f / 960.0f, 1e-3f);
    provider.screenHeightPixels = 1920.0f; // a 100-pixel banner on a 1920-pixel screen is about 59.17
    EXPECT_NEAR(provider.Banner_Height(), 50.0f * 1136.0f / 1920.0f, 1e-3f);
    provider.screenHeightPixels = 960.0f;
    EXPECT_TRUE(provider.Banner_Top_Show());
    EXPECT_EQ(provider.TopBannerState(), State::Show);
    provider.Banner_Top_Hide();
    EXPECT_EQ(provider.TopBannerState(), State::Ready); // hidden, kept
    EXPECT_EQ(network.shown, std::vector<std::string>{"top"});
    // The revenue report arrives in a later frame, here after the banner is already hidden, and
    // must still be recorded exactly once.
    Frames(2);
    EXPECT_EQ(Count("revenue local_house_ads 0.002500 USD LocalHouseAdapter top"), 1); // 2,500 micros

    provider.BannerDestory();
    EXPECT_FLOAT_EQ(provider.Banner_Height(), 0.0f);
    EXPECT_FLOAT_EQ(provider.Banner_Medium_Height(), 0.0f);
    EXPECT_FALSE(provider.Banner_Top_Show());
    EXPECT_FALSE(provider.Banner_Bottom_Show());
    EXPECT_FALSE(provider.IsBannerTopReady()); // nothing left to show
    // Hide has two outcomes: with a view it returns the slot to Ready, and without one it starts a
    // load, so the slot moves to Loading.
    provider.Banner_Top_Hide();                // with no view: a fresh load
    EXPECT_EQ(provider.TopBannerState(), State::Loading);
}

TEST_F(ProviderTest, AnInterstitialClosesOnceThroughItsButtonOrByItself)
{
    network.behaviour.autoCloseSeconds = 2.0f;
    network.behaviour.rewardSeconds = 1.0f;
    Ready();
    int closes = 0;
    ASSERT_TRUE(provider.ShowInterstitial([&] { ++closes; }));
    EXPECT_TRUE(network.IsFullScreenShown());
    // Closing by itself after 2 s takes 120 frames; five more let the callback arrive.
    Frames(125);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(provider.InterstitialState(), State::Show);
    EXPECT_FALSE(provider.ShowInterstitial({})); // used: a new load first
    network.behaviour.neverClose = true;
    // The slot is still in Show after the first closing, so it needs a load and its wait before
    // ShowInterstitial can succeed again.
    provider.LoadInterstitial();
    Frames(3);
    ASSERT_TRUE(provider.ShowInterstitial([&] { ++closes; }));
    // Ten seconds, five times the automatic closing time set above, so a close that was merely
    // late would show up here.
    Frames(600);
    EXPECT_EQ(closes, 1); // told never to close
}

// ---- the consent reader ------------------------------------------------------------------------------------------

TEST_F(ProviderTest, GettersGiveTheirDefaultsAndRemoveAllClearsEveryValue)
{
    // On an empty store -1 means "not stored", which keeps an unknown GDPR answer apart from a
    // stored 0.
    EXPECT_EQ(CMPDataAccess::GetCmpSdkID(), -1);
    EXPECT_EQ(CMPDataAccess::GetGDPRApplicability(), -1);
    EXPECT_EQ(CMPDataAccess::GetPublisherCC(), "AA");
    EXPECT_EQ(CMPDataAccess::GetPurposeOneTreatment(), 0);
    EXPECT_EQ(CMPDataAccess::GetTCString(), "");
    // The number is joined to the key: 2 reads "IABTCF_PublisherRestrictions2", the key set a few
    // lines below.
    EXPECT_EQ(CMPDataAccess::GetPublisherRestrictions(2), "");
    prefs.Set("IABTCF_CmpSdkID", "300");
    prefs.Set("IABTCF_gdprApplies", "yes"); // not an integer: read as absent
    prefs.Set("IABTCF_PublisherRestrictions2", "0120");
    prefs.Set("IABTCF_AddtlConsent", "1~");
    // Has no IABTCF_ prefix, so RemoveAll has to leave it alone: the store is shared with other
    // users of the preferences.
    prefs.Set("Unrelated", "kept");
    EXPECT_EQ(CMPDataAccess::GetCmpSdkID(), 300);
    EXPECT_EQ(CMPDataAccess::GetGDPRApplicability(), -1);
    EXPECT_EQ(CMPDataAccess::GetPublisherRestrictions(2), "0120");
    // The value is stored as text and converted on reading, so "300" serves the integer and the
    // float getter alike; the default 0.5 is not used.
    EXPECT_FLOAT_EQ(CMPDataAccess::GetFloat("IABTCF_CmpSdkID", 0.5f), 300.0f);

    // A platform without default shared preferences: defaults, and nothing is removed.
    context.platformPrefs = nullptr;
    EXPECT_EQ(CMPDataAccess::GetCmpSdkID(), -1);
    CMPDataAccess::RemoveAll();
    context.platformPrefs = &prefs;
    // Reading 300 again shows that RemoveAll without a store did nothing, and that the -1 before
    // it came from the missing store.
    EXPECT_EQ(CMPDataAccess::GetCmpSdkID(), 300);

    CMPDataAccess::RemoveAll();
    for (const char* key :
         {"IABTCF_CmpSdkID", "IABTCF_gdprApplies", "IABTCF_PublisherRestrictions2", "IABTCF_AddtlConsent"})
        EXPECT_FALSE(prefs.Has(key)) << key;
    EXPECT_TRUE(prefs.Has("Unrelated"));
}

TEST_F(ProviderTest, TheCheckWantsTheAdVendorAndPurposeOneConsented)
{
    struct Case
    {
        const char* name;
        // The string holds one character per vendor and vendors count from 1, so vendor 755 sits
        // at index 754. A string of 754 characters has no entry for it and must fail.
        std::size_t vendorLength;
        char vendor755;
        // Only the first character decides: "1" passes by itself, while "0111" fails although the
        // other purposes are granted. An empty string counts as refused.
        const char* purposes;
        bool passes;
    };
    for (const Case& c :
         {Case{"754 vendors", 754, '1', "1111", false}, Case{"755, consented", 755, '1', "1", true},
          Case{"longer, consented", 900, '1', "11111111111", true}, Case{"755, refused", 755, '0', "1111", false},
          Case{"no purposes", 755, '1', "", false}, Case{"purpose 1 refused", 755, '1', "0111", false}})
    {
        SCOPED_TRACE(c.name);
        // All other vendors are refused, so a pass can come only from the entry of vendor 755.
        std::string vendors(c.vendorLength, '0');
        // The guard keeps the write inside the string: with 754 characters, index 754 is already
        // past the last one.
        if (c.vendorLength >= 755) vendors[754] = c.vendor755;
        prefs.Set("IABTCF_VendorConsents", vendors);
        prefs.Set("IABTCF_PurposeConsents", c.purposes);
        EXPECT_EQ(CMPDataAccess::CheckConsents(), c.passes);
    }
}

// ---- the consent flow ----------------------------------------------------------------------------------------------

// Every way through the flow, with what the player answers where a form shows. The end callback runs exactly
// once on every path, and the adapters are told the real outcome.
TEST_F(ProviderTest, EveryPathOfTheConsentFlowEndsItOnce)
{
    enum class Answer
    {
        None,
        AcceptAll,
        RejectAll,
        RejectThenAcceptInTheWindow
    };
    struct Case
    {
        const char* name;
        bool network = true;
        bool eea = true;
        bool failUpdate = false;
        bool failForm = false;
        // Here the consent is accepted and its values stay stored, yet the adapters are told
        // "false": stored consent is not enough when the tool refuses ad requests.
        bool refuseAds = false;
        bool earlierAccept = false; // a consent from an earlier start is stored
        Answer answer = Answer::None;
        // Also the expected number of closings, since a window that opened must be closed by the
        // end of the flow.
        int windowOpens = 0;
        bool valuesKept = true; // the stored IABTCF_ values survive the flow
        // An empty text means Init did not get as far as telling the adapters, as without a
        // network; "false" is an explicit refusal.
        const char* adapters;   // what Init tells the adapters afterwards
    };
    // Each entry names only what differs from the defaults above. Where valuesKept is false, the
    // flow ends without a usable answer and an earlier consent is wiped, so old values cannot pass
    // for a fresh choice.
    const std::vector<Case> cases{
        {.name = "no network", .network = false, .earlierAccept = true, .adapters = ""}, // nor any Init
        {.name = "the update fails",
         .failUpdate = true,
         .earlierAccept = true,
         .valuesKept = false,
         .adapters = "false"},
        {.name = "outside the EEA no form is available",
         .eea = false,
         .earlierAccept = true,
         .valuesKept = false,
         .adapters = "false"},
        {.name = "accept all", .answer = Answer::AcceptAll, .adapters = "true"},
        {.name = "the form fails",
         .failForm = true,
         .answer = Answer::AcceptAll,
         .valuesKept = false,
         .adapters = "false"},
        {.name = "ads may not be requested", .refuseAds = true, .answer = Answer::AcceptAll, .adapters = "false"},
        {.name = "an earlier consent that passes", .earlierAccept = true, .adapters = "true"},
        {.name = "reject, then accept in the consent window",
         .answer = Answer::RejectThenAcceptInTheWindow,
         .windowOpens = 1,
         .adapters = "true"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The store belongs to the fixture and outlives each case, so consent left by one case
        // would otherwise count as an earlier consent in the next.
        prefs.DeleteAll();
        windowOpens = windowCloses = 0;
        consentButton = nullptr;
        // A provider, network and consent tool of this case's own, as each start has.
        eng::Object& rig = engine.GetScene().Create("Case");
        m3::LocalAdNetwork& net = rig.Add<m3::LocalAdNetwork>();
        net.behaviour.initDelayFrames = 2;
        m3::LocalConsentSdk& consent = rig.Add<m3::LocalConsentSdk>();
        consent.prefs = &prefs;
        consent.config.inEea = c.eea;
        consent.config.failUpdate = c.failUpdate;
        consent.config.failForm = c.failForm;
        consent.config.refuseAds = c.refuseAds;
        m3::AdNetworkManager& provider = rig.Add<m3::AdNetworkManager>();
        provider.network = &net;
        provider.consentSdk = &consent;
        provider.analytics = &analytics;
        // Borrowed from the fixture's provider, so this provider's windows count into the
        // fixture's windowOpens and windowCloses.
        provider.openConsentWindow = this->provider.openConsentWindow;
        provider.closeConsentWindow = this->provider.closeConsentWindow;
        provider.networkReachable = [&] { return c.network; };
        if (c.earlierAccept)
        {
            m3::LocalConsentSdk::Choices all;
            all.purposes.fill(true);
            all.features.fill(true);
            all.vendor = true;
            // Written before Consent is called, as if left by an earlier start, so the flow finds
            // it when it begins.
            consent.Store(all);
        }
        int ends = 0;
        provider.Consent([&] { ++ends; });
        if (!c.network)
        {
            EXPECT_EQ(ends, 1);
        } // at once, inside the call
        Frames(6);
        // Also runs in the case where the form fails; no form is there to take the answer, and the
        // outcome must remain a refusal.
        if (c.answer == Answer::AcceptAll) consent.AcceptAll();
        if (c.answer == Answer::RejectThenAcceptInTheWindow)
        {
            EXPECT_TRUE(consent.IsFormShown());
            consent.RejectAll();
            Frames(6);
            EXPECT_EQ(ends, 0); // the window waits for the player
            // Stops the test here if no window handed over an action, since calling an empty
            // std::function throws.
            ASSERT_TRUE(consentButton);
            consentButton(); // the window's consent button, twice (the analytics sends the request event once)
            Frames(6);
            consent.RejectAll(); // still refused: the window stays
            Frames(6);
            // A second refusal neither closes the window nor ends the flow. Both wait for a
            // consent that passes the check.
            EXPECT_EQ(windowCloses, 0);
            EXPECT_EQ(ends, 0);
            consentButton();
            Frames(6);
            consent.AcceptAll();
            // The recorder is not cleared between cases, so this total would also include any
            // request event sent by an earlier case.
            EXPECT_EQ(Count("UMP_Consent_UI_Request"), 2);
            Frames(6);
            EXPECT_EQ(Count("UMP_Consent_UI_Yes"), 1);
        }
        Frames(8);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(windowOpens, c.windowOpens);
        EXPECT_EQ(windowCloses, c.windowOpens);
        // The TC string is there only if something wrote it, an earlier consent or an answer given
        // now, and the flow did not wipe it.
        EXPECT_EQ(prefs.Has("IABTCF_TCString"), c.valuesKept && (c.earlierAccept || c.answer != Answer::None));
        Frames(20);
        EXPECT_EQ(ends, 1); // and never again
        // Called after the flow has ended, because Init reads the outcome and passes it to the
        // adapters; the text can be checked at once, without waiting a frame.
        provider.Init({});
        EXPECT_EQ(provider.adapterConsent, c.adapters);
        // The rig stays in the scene, so it is switched off before the next case adds its own.
        rig.SetActive(false);
    }
}

TEST_F(ProviderTest, AStageFromTheCommandLineSkipsTheFlowAndAdsStartAsRefused)
{
    provider.consentFlowEnabled = false;
    int ends = 0;
    provider.Consent([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    // The callback ran inside the call and the consent tool was not asked for anything, so ads can
    // start without a form, with the adapters told "false".
    EXPECT_TRUE(consent.requests.empty());
    provider.Init({});
    EXPECT_EQ(provider.adapterConsent, "false");
    Frames(4);
    EXPECT_TRUE(provider.IsInit);
}

} // namespace
