#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SceneContext.h"
#include "core/TimeManager.h"
#include "core/TimePlatform.h"
#include "engine/scene/Engine.h"
#include "services/AdManager.h"

namespace
{

using m3::AdBase;
using State = AdBase::AdState;

// A provider whose slots a test sets by hand; it keeps the callbacks it was given so the test decides when the
// network answers.
class FakeProvider final : public eng::ComponentT<FakeProvider, AdBase>
{
public:
    State top = State::None, bottom = State::None, inter = State::None, reward = State::None;
    float topHeight = 0.0f, bottomHeight = 0.0f;
    bool bottomShowWorks = true;
    std::vector<std::string> calls;
    std::function<void()> onInit, onInterClosed, onReward, onRewardClosed;

    float Banner_Height() const override { return topHeight; }
    float Banner_Medium_Height() const override { return bottomHeight; }
    State RewardedState() const override { return reward; }
    State InterstitialState() const override { return inter; }
    State TopBannerState() const override { return top; }
    State BottomBannerState() const override { return bottom; }
    void Init(std::function<void()> done) override
    {
        calls.emplace_back("Init");
        onInit = std::move(done);
    }
    void LoadInterstitial() override { calls.emplace_back("LoadInterstitial"); }
    bool ShowInterstitial(std::function<void()> closed) override
    {
        calls.emplace_back("ShowInterstitial");
        if (inter != State::Ready) return false;
        onInterClosed = std::move(closed);
        return true;
    }
    void LoadRewardedVideo() override { calls.emplace_back("LoadRewardedVideo"); }
    bool ShowRewardedVideo(std::function<void()> rewarded, std::function<void()> closed) override
    {
        calls.emplace_back("ShowRewardedVideo");
        if (reward != State::Ready) return false;
        onReward = std::move(rewarded);
        onRewardClosed = std::move(closed);
        return true;
    }
    void LoadBanner() override { calls.emplace_back("LoadBanner"); }
    void BannerDestory() override { calls.emplace_back("BannerDestory"); }
    bool Banner_Top_Show() override
    {
        calls.emplace_back("Banner_Top_Show");
        top = State::Show;
        return true;
    }
    bool Banner_Bottom_Show() override
    {
        calls.emplace_back("Banner_Bottom_Show");
        if (!bottomShowWorks) return false;
        bottom = State::Show;
        return true;
    }
    void Banner_Top_Hide() override { calls.emplace_back("Banner_Top_Hide"); }
    void Banner_Bottom_Hide() override { calls.emplace_back("Banner_Bottom_Hide"); }
};

class AdManagerTest : public ::testing::Test
{
protected:
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    m3::AdManager& ads = engine.GetScene().Create("AdManager").Add<m3::AdManager>();
    std::vector<FakeProvider*> providers;
    int rewardEnds = 0, interstitialEnds = 0;
    m3::AdEndEvent::Token rewardToken = m3::AdManager::ShowRewardEndCall.Subscribe([this] { ++rewardEnds; });
    m3::AdEndEvent::Token interToken = m3::AdManager::ShowInterstitialEndCall.Subscribe([this] { ++interstitialEnds; });

    ~AdManagerTest() override
    {
        m3::AdManager::ShowRewardEndCall.Unsubscribe(rewardToken);
        m3::AdManager::ShowInterstitialEndCall.Unsubscribe(interToken);
    }
    void Providers(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            providers.push_back(&engine.GetScene().Create("Provider").Add<FakeProvider>());
            ads.AdManagers.push_back(providers.back());
        }
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
};

// Which provider a show lands on, with the preferred one first, and what the heights report, over one to three
// providers: the state letters are the top banner slot of each provider (N one, L loading, R ready, S shown).
TEST_F(AdManagerTest, BannersAndHeightsPreferTheChosenProviderThenTheListOrder)
{
    struct Case
    {
        const char* slots;
        int preferred;
        int shownOn; // -1: no provider asked
        bool result;
        float height; // heights are 10, 20, 30 by provider
    };
    const auto state = [](char c) {
        return c == 'R' ? State::Ready : c == 'S' ? State::Show : c == 'L' ? State::Loading : State::None;
    };
    for (const Case& c : {Case{"R", 0, 0, true, 10.0f}, Case{"N", 0, -1, false, 0.0f}, Case{"NR", 0, 1, true, 20.0f},
                          Case{"RR", 1, 1, true, 20.0f}, Case{"LNR", 0, 2, true, 30.0f},
                          Case{"NNN", 2, -1, false, 0.0f}, Case{"RNR", 2, 2, true, 30.0f},
                          // A banner on screen wins the height over a preferred one that is only loaded.
                          Case{"RS", 0, 0, true, 10.0f}})
    {
        SCOPED_TRACE(c.slots);
        for (FakeProvider* p : providers)
            p->GetObject().SetActive(false);
        providers.clear();
        ads.AdManagers.clear();
        Providers(static_cast<int>(std::string(c.slots).size()));
        for (std::size_t i = 0; i < providers.size(); ++i)
        {
            providers[i]->top = state(c.slots[i]);
            providers[i]->topHeight = 10.0f * static_cast<float>(i + 1);
        }
        ads.m_bannerTop_Type = static_cast<m3::AdManager::Ads>(c.preferred);
        const float before = ads.Banner_Height();
        EXPECT_EQ(ads.Banner_Top_Show(), c.result);
        for (std::size_t i = 0; i < providers.size(); ++i)
            EXPECT_EQ(providers[i]->top == State::Show && c.slots[i] != 'S', static_cast<int>(i) == c.shownOn) << i;
        if (std::string(c.slots) == "RS")
        {
            EXPECT_FLOAT_EQ(before, 20.0f); // before the show: only the second one's banner is on screen
        }
        EXPECT_FLOAT_EQ(ads.Banner_Height(), c.height);
    }
}

TEST_F(AdManagerTest, WithoutProvidersBannersReportShownAndFullScreenAdsCompleteAtOnce)
{
    EXPECT_TRUE(ads.Banner_Top_Show());
    EXPECT_TRUE(ads.Banner_Bottom_Show());
    EXPECT_FLOAT_EQ(ads.Banner_Height(), 0.0f);
    EXPECT_FLOAT_EQ(ads.Banner_Medium_Height(), 0.0f);
    int actions = 0, paid = 0;
    ads.ShowInterstitial([&] { ++actions; });
    EXPECT_EQ(actions, 1); // in the same routine, before IsShowAd clears
    EXPECT_FALSE(ads.IsShowAd());
    EXPECT_EQ(interstitialEnds, 1);
    ads.ShowRewardedVideo("Continue", [&](bool) { ++paid; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(rewardEnds, 1);
    int consentEnds = 0;
    ads.Consent([&] { ++consentEnds; });
    EXPECT_EQ(consentEnds, 1);
}

TEST_F(AdManagerTest, ABottomShowThatFailsOnThePreferredProviderGoesToTheNextReadyOne)
{
    Providers(2);
    providers[0]->bottom = State::Ready;
    providers[0]->bottomShowWorks = false;
    providers[1]->bottom = State::Ready;
    EXPECT_TRUE(ads.Banner_Bottom_Show());
    EXPECT_EQ(providers[1]->bottom, State::Show);
    providers[1]->bottom = State::Loading;
    EXPECT_FALSE(ads.Banner_Bottom_Show()); // the preferred one said no, and no other is ready
}

// The reward is paid only once the ad has closed and the game is in front, whenever the network reports it.
TEST_F(AdManagerTest, TheRewardIsPaidOnlyAfterTheCloseAndNotInTheBackground)
{
    struct Case
    {
        const char* name;
        bool rewardFirst;
        bool background; // the game goes to the background while the ad shows, and comes back later
    };
    for (const Case& c : {Case{"reward then close", true, false}, Case{"close then reward", false, false},
                          Case{"reward then close, in the background", true, true}})
    {
        SCOPED_TRACE(c.name);
        for (FakeProvider* p : providers)
            p->GetObject().SetActive(false);
        providers.clear();
        ads.AdManagers.clear();
        Providers(1);
        providers[0]->reward = State::Ready;
        rewardEnds = 0;
        std::vector<std::string> log;
        ads.ShowRewardedVideo("Continue", [&](bool watched) { log.push_back(watched ? "paid" : "not paid"); });
        EXPECT_TRUE(ads.IsShowAd());
        if (c.background) ads.OnApplicationPause(true);
        if (c.rewardFirst)
        {
            providers[0]->onReward();
            Frames(3);
            EXPECT_TRUE(log.empty()); // the ad is still on screen
            providers[0]->onRewardClosed();
        }
        else
        {
            providers[0]->onRewardClosed();
            providers[0]->onReward();
        }
        Frames(3);
        if (c.background)
        {
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(ads.IsShowAd());
            EXPECT_EQ(rewardEnds, 0);
            ads.OnApplicationPause(false);
            Frames(2);
        }
        EXPECT_EQ(log, std::vector<std::string>{"paid"});
        EXPECT_FALSE(ads.IsShowAd());
        EXPECT_EQ(rewardEnds, 1);
    }
}

TEST_F(AdManagerTest, ARewardWithoutACloseIsPaidAfterTheBoundedWait)
{
    Providers(1);
    providers[0]->reward = State::Ready;
    ads.rewardCloseTimeoutSeconds = 1.0f;
    int paid = 0;
    ads.ShowRewardedVideo("InGame", [&](bool watched) { paid += watched; });
    providers[0]->onReward();
    Frames(30);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads.IsShowAd());
    Frames(40);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads.IsShowAd());
    EXPECT_EQ(rewardEnds, 1);
    providers[0]->onRewardClosed(); // the late close of the same ad starts nothing more
    Frames(2);
    EXPECT_EQ(rewardEnds, 1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, ARewardedRequestWithNoLoadedAdReloadsAndEndsWithoutPaying)
{
    Providers(2);
    int paid = 0;
    ads.ShowRewardedVideo("Shop", [&](bool) { ++paid; });
    EXPECT_FALSE(ads.IsShowAd());
    EXPECT_EQ(rewardEnds, 1);
    EXPECT_EQ(paid, 0);
    for (FakeProvider* p : providers) // both were offered it and both asked to load again
    {
        EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "ShowRewardedVideo"), 1);
        EXPECT_EQ(std::count(p->calls.begin(), p->calls.end(), "LoadRewardedVideo"), 1);
    }
}

TEST_F(AdManagerTest, AnInterstitialRunsTheActionOnItsCloseAndResetsTheSpacing)
{
    Providers(1);
    providers[0]->inter = State::Ready;
    int spacingResets = 0, actions = 0;
    ads.setAdTime = [&] { ++spacingResets; };
    ads.ShowInterstitial([&] { ++actions; });
    EXPECT_TRUE(ads.IsShowAd());
    Frames(2);
    EXPECT_EQ(actions, 0);
    providers[0]->onInterClosed();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(ads.IsShowAd());
    EXPECT_EQ(spacingResets, 1);
    EXPECT_EQ(interstitialEnds, 1);
    providers[0]->onInterClosed(); // a second report of the same close
    EXPECT_EQ(actions, 1);
}

struct SettableClock final : m3::IDeviceClock
{
    std::int64_t ms = 1'800'000'000'000;
    std::int64_t UtcMilliseconds() override { return ms; }
    std::int64_t LocalOffsetSeconds(std::int64_t) override { return 0; }
};

// The interstitial gate over the time service: due only when the player is not ad-free and more than 120 s have
// passed since the last interstitial close path, which resets the spacing even when no ad showed.
TEST_F(AdManagerTest, TheInterstitialGateFollowsTheSpacingAndTheAdFreeState)
{
    SettableClock clock;
    m3::TimeManager& time = engine.GetScene().Create("TimeManager").Add<m3::TimeManager>();
    time.clock = &clock;
    bool adFree = false;
    ads.isAdFree = [&] { return adFree; };
    ads.isAdTime = [&] { return time.IsAdTime(); };
    ads.setAdTime = [&] { time.SetAdTime(); };
    ads.ShowInterstitial({}); // no provider: the close path runs at once
    const std::int64_t closed = clock.ms;
    struct Case
    {
        int secondsLater;
        bool adFree;
        bool due;
    };
    for (const Case& c : {Case{0, false, false}, Case{119, false, false}, Case{120, false, false},
                          Case{121, false, true}, Case{121, true, false}, Case{5000, true, false}})
    {
        SCOPED_TRACE(std::to_string(c.secondsLater) + (c.adFree ? " s, ad-free" : " s"));
        clock.ms = closed + c.secondsLater * 1000LL;
        adFree = c.adFree;
        EXPECT_EQ(ads.IsInterstitial(), c.due);
    }
}

TEST_F(AdManagerTest, InitStartsProvidersThatAreNotReadyAndLoadsOnThoseThatAre)
{
    Providers(2);
    providers[1]->IsInit = true;
    ads.Init();
    ASSERT_FALSE(providers[0]->calls.empty());
    EXPECT_EQ(providers[0]->calls.front(), "Init");
    EXPECT_EQ(std::count(providers[0]->calls.begin(), providers[0]->calls.end(), "Init"), 1);
    // The ready one loads every kind at once (each load goes to every provider).
    EXPECT_EQ(std::count(providers[1]->calls.begin(), providers[1]->calls.end(), "LoadBanner"), 1);
    EXPECT_EQ(std::count(providers[1]->calls.begin(), providers[1]->calls.end(), "LoadInterstitial"), 1);
    providers[0]->calls.clear();
    providers[0]->onInit();
    EXPECT_EQ(providers[0]->calls, (std::vector<std::string>{"LoadBanner", "LoadInterstitial", "LoadRewardedVideo"}));
}

TEST(AdEndEvent, HandlersMayComeAndGoWhileItIsRaised)
{
    m3::AdEndEvent e;
    int a = 0, b = 0;
    m3::AdEndEvent::Token second = 0;
    const m3::AdEndEvent::Token first = e.Subscribe(
        [&]
        {
            ++a;
            e.Unsubscribe(second); // the running dispatch still has its snapshot
        });
    second = e.Subscribe([&] { ++b; });
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    e();
    EXPECT_EQ(b, 1);
    e.Unsubscribe(first);
    e.Unsubscribe(first); // harmless
    EXPECT_EQ(e.Count(), 0u);
}

} // namespace
