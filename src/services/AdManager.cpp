/*
 * Spreads ad requests over a list of providers and turns their callbacks into the game's own
 * finishing routines. Init starts the providers and requests ads once they answer; a show tries
 * the preferred provider first, then the others, until one takes it. A show number and a closed
 * flag decide whether a callback still counts. The finishing routines wait while isPaused is set,
 * then clear m_isShowAd, load the next ad and raise the end event.
 */
#include "services/AdManager.h"

#include <algorithm>

#include "core/IAnalytics.h"
#include "core/SceneContext.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace m3
{

AdEndEvent AdManager::ShowRewardEndCall;
AdEndEvent AdManager::ShowInterstitialEndCall;

AdManager* AdManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<AdManager>() : nullptr;
}

AdBase* AdManager::Provider(Ads type) const
{
    const int index = static_cast<int>(type);
    // The sign is tested before the cast, which would turn a negative index into a huge one. On an
    // empty list the result is null.
    if (index < 0 || static_cast<std::size_t>(index) >= AdManagers.size()) return nullptr;
    return AdManagers[static_cast<std::size_t>(index)];
}

std::vector<AdBase*> AdManager::InOrder(Ads type) const
{
    std::vector<AdBase*> order;
    AdBase* preferred = Provider(type);
    if (preferred) order.push_back(preferred);
    // Null entries are dropped, so callers may dereference what they get. With providers A, B, C
    // and type 2 the order is C, A, B; an index outside the list leaves list order.
    for (AdBase* p : AdManagers)
        if (p && p != preferred) order.push_back(p);
    return order;
}

template <class Pred> bool AdManager::Any(Pred pred) const
{
    return std::any_of(AdManagers.begin(), AdManagers.end(), [&](const AdBase* p) { return p && pred(*p); });
}

// ---- start-up and loads ----

void AdManager::Consent(std::function<void()> onEnd)
{
    // Only the first entry is asked. If it is null or the list is empty, onEnd runs at once,
    // because start-up waits for it.
    AdBase* first = AdManagers.empty() ? nullptr : AdManagers.front();
    if (!first)
    {
        if (onEnd) onEnd();
        return;
    }
    first->Consent(std::move(onEnd));
}

void AdManager::Init()
{
    for (AdBase* p : AdManagers)
    {
        if (!p) continue;
        // The loads address the whole list whichever provider has just become ready, so a provider
        // can be asked repeatedly and must ignore requests it can't use, as
        // AdNetworkManager::LoadSlot does.
        if (p->IsInit)
        {
            LoadBanner();
            LoadInterstitial();
            LoadRewardedVideo();
            continue;
        }
        p->Init(
            [this]
            {
                LoadBanner();
                LoadInterstitial();
                LoadRewardedVideo();
            });
    }
}

void AdManager::LoadBanner()
{
    for (AdBase* p : AdManagers)
        if (p) p->LoadBanner();
}

void AdManager::LoadInterstitial()
{
    for (AdBase* p : AdManagers)
        if (p && !p->IsAdInterstitialReady()) p->LoadInterstitial();
}

void AdManager::LoadRewardedVideo()
{
    for (AdBase* p : AdManagers)
        if (p && !p->IsAdRewardedReady()) p->LoadRewardedVideo();
}

void AdManager::BannerDestory()
{
    for (AdBase* p : AdManagers)
        if (p) p->BannerDestory();
}

// ---- readiness and heights ----

bool AdManager::IsAdRewardedReady() const
{
    return Any([](const AdBase& p) { return p.IsAdRewardedReady(); });
}
bool AdManager::IsAdInterstitialReady() const
{
    return Any([](const AdBase& p) { return p.IsAdInterstitialReady(); });
}
bool AdManager::IsBannerTopReady() const
{
    return Any([](const AdBase& p) { return p.IsBannerTopReady(); });
}
bool AdManager::IsBannerBottomReady() const
{
    return Any([](const AdBase& p) { return p.IsBannerBottomReady(); });
}

float AdManager::HeightOf(Ads type, AdBase::AdState (AdBase::*state)() const, float (AdBase::*height)() const) const
{
    // A banner on screen wins over one that is only loaded, the preferred provider over the others.
    const std::vector<AdBase*> order = InOrder(type);
    // The state is the outer loop, so with the preferred provider Ready at 50 and another in Show
    // at 90 the result is 90. No banner in either state gives 0.
    for (const AdBase::AdState wanted : {AdBase::AdState::Show, AdBase::AdState::Ready})
        for (const AdBase* p : order)
            if ((p->*state)() == wanted) return (p->*height)();
    return 0.0f;
}

float AdManager::Banner_Height() const
{
    return HeightOf(m_bannerTop_Type, &AdBase::TopBannerState, &AdBase::Banner_Height);
}

float AdManager::Banner_Medium_Height() const
{
    return HeightOf(m_bannerBottom_Type, &AdBase::BottomBannerState, &AdBase::Banner_Medium_Height);
}

// ---- banners ----

bool AdManager::Banner_Top_Show()
{
    // An empty list counts as success, so false means there are entries but none was ready.
    if (AdManagers.empty()) return true;
    for (AdBase* p : InOrder(m_bannerTop_Type))
        if (p->IsBannerTopReady())
        {
            (void)p->Banner_Top_Show();
            return true;
        }
    return false;
}

bool AdManager::Banner_Bottom_Show()
{
    if (AdManagers.empty()) return true;
    AdBase* preferred = Provider(m_bannerBottom_Type);
    if (preferred && preferred->IsBannerBottomReady() && preferred->Banner_Bottom_Show()) return true;
    for (AdBase* p : AdManagers)
        if (p && p != preferred && p->IsBannerBottomReady())
        {
            (void)p->Banner_Bottom_Show();
            return true;
        }
    return false;
}

void AdManager::Banner_Top_Hide()
{
    for (AdBase* p : AdManagers)
        if (p) p->Banner_Top_Hide();
}

void AdManager::Banner_Bottom_Hide()
{
    for (AdBase* p : AdManagers)
        if (p) p->Banner_Bottom_Hide();
}

// ---- interstitials ----

bool AdManager::IsInterstitial() const
{
    const bool adFree = isAdFree && isAdFree();
    return !adFree && (!isAdTime || isAdTime());
}

void AdManager::ShowInterstitial(std::function<void()> action)
{
    m_isShowAd = true;
    // The new number makes older callbacks stale: once show 3 begins, a late close from show 2
    // finds 2 != 3 and returns. It is set before any provider is called.
    const int show = ++m_interstitialShow;
    m_interstitialClosed = false;
    if (Provider(m_interstitial_Type))
    {
        if (analytics) analytics->ShowInterstitialLog();
        // Each callback gets a copy of action, because after a refusal the next provider or the
        // path below still needs it.
        for (AdBase* p : InOrder(m_interstitial_Type))
            if (p->ShowInterstitial(
                    [this, show, action]
                    {
                        if (show != m_interstitialShow || m_interstitialClosed) return;
                        m_interstitialClosed = true;
                        StartRoutine(Co_InterstitialCall(action));
                    }))
                return;
    }
    m_interstitialClosed = true;
    StartRoutine(Co_InterstitialCall(std::move(action)));
}

eng::Routine AdManager::Co_InterstitialCall(std::function<void()> action)
{
    while (isPaused)
        co_await eng::NextFrame{};
    // The action runs while IsShowAd still reads true; the end event comes last, after the reload
    // request and the spacing restart.
    if (action) action();
    m_isShowAd = false;
    LoadInterstitial();
    if (setAdTime) setAdTime();
    if (analytics) analytics->Log_Retention_inter_ad();
    ShowInterstitialEndCall();
}

// ---- rewarded ads ----

void AdManager::ShowRewardedVideo(std::string_view placement, std::function<void(bool watched)> onResult)
{
    const int show = ++m_rewardShow;
    m_rewardClosed = false;
    if (Provider(m_rewardedVideo_Type))
    {
        if (analytics)
        {
            analytics->ShowRewardedVideoLog();
            analytics->LogEvent_AdLocation(currentStage ? currentStage() : 0, placement);
        }
        m_isShowAd = true;
        std::function<void()> success = [onResult]
        {
            if (onResult) onResult(true);
        };
        for (AdBase* p : InOrder(m_rewardedVideo_Type))
            if (p->ShowRewardedVideo(
                    [this, show, success]
                    {
                        // m_rewardClosed isn't tested here, so a reward reported after the close
                        // still pays unless a newer show has begun.
                        if (show == m_rewardShow) StartRoutine(Co_RewardSucceedCall(success, show));
                    },
                    [this, show] { RewardClosed(show); }))
                return;
    }
    RewardClosed(show); // nothing to watch: the close path alone, and no reward
}

void AdManager::RewardClosed(int show)
{
    if (show != m_rewardShow || m_rewardClosed) return;
    m_rewardClosed = true;
    StartRoutine(Co_RewardCloseCall());
}

eng::Routine AdManager::Co_RewardSucceedCall(std::function<void()> success, int show)
{
    // Pays once the ad has gone and the game is in front again. A network that reported the reward but never
    // closes its ad would hold IsShowAd for good: after a while in front the close path runs here instead.
    float waited = 0.0f;
    while (isPaused || m_isShowAd)
    {
        // Only foreground frames of the current, unclosed show count, so time in the background
        // doesn't bring the forced close nearer.
        if (!isPaused && !m_rewardClosed && show == m_rewardShow)
        {
            waited += eng::kFrameDt;
            if (waited >= rewardCloseTimeoutSeconds)
            {
                eng::LogWarn("ads", "the rewarded ad reported its reward but did not close in " +
                                        std::to_string(static_cast<int>(rewardCloseTimeoutSeconds)) +
                                        " s; it is closed and the reward is paid");
                // This sets m_rewardClosed, so the branch isn't entered again; the loop goes on
                // until Co_RewardCloseCall clears m_isShowAd.
                RewardClosed(show);
            }
        }
        co_await eng::NextFrame{};
    }
    if (success) success();
}

eng::Routine AdManager::Co_RewardCloseCall()
{
    while (isPaused)
        co_await eng::NextFrame{};
    // Clearing the flag releases the waiting Co_RewardSucceedCall. No co_await follows, so that
    // routine resumes, and pays, after the end event.
    m_isShowAd = false;
    LoadRewardedVideo();
    if (analytics) analytics->Log_Retention_reward_ad();
    ShowRewardEndCall();
}

} // namespace m3
