#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IAdManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "services/AdBase.h"
#include "services/AdEndEvent.h"

namespace m3
{

class IAnalytics;

// The one way the game shows ads. It keeps the providers, tries the preferred one of each ad kind first and then
// the others in list order, and turns the providers' callbacks into the game's completion paths, which run only
// while the application is in the foreground: a rewarded ad pays only once it has closed, however early the
// network reports the reward. Interstitials are gated by the ad-free state and their spacing.
class AdManager final : public eng::ComponentT<AdManager>, public IAdManager
{
public:
    // The preferred provider of a kind: an index into AdManagers.
    enum class Ads : int
    {
        AdNetwork = 0
    };

    // Raised at the end of every rewarded and every interstitial close path.
    static AdEndEvent ShowRewardEndCall;
    static AdEndEvent ShowInterstitialEndCall;

    std::vector<AdBase*> AdManagers; // borrowed, in the order they are tried
    Ads m_bannerTop_Type = Ads::AdNetwork;
    Ads m_bannerBottom_Type = Ads::AdNetwork;
    Ads m_interstitial_Type = Ads::AdNetwork;
    Ads m_rewardedVideo_Type = Ads::AdNetwork;
    bool isPaused = false; // the application is in the background (follows the engine's pause notification)

    // Wiring; each may be empty: not ad-free, interstitials always due, no stage, nothing reported.
    std::function<bool()> isAdFree;
    std::function<bool()> isAdTime; // the interstitial spacing has passed
    std::function<void()> setAdTime;
    std::function<int()> currentStage; // the stage in play, 0 outside one
    IAnalytics* analytics = nullptr;   // borrowed
    // How long a close path waits for a network that reported the reward but never the close.
    float rewardCloseTimeoutSeconds = 60.0f;

    [[nodiscard]] static AdManager* Instance(); // the bound scene's manager; null when none

    void Consent(std::function<void()> onEnd) override; // the first provider's consent flow
    void Init() override;
    [[nodiscard]] bool IsShowAd() const override { return m_isShowAd; }
    [[nodiscard]] bool IsInterstitial() const override;
    [[nodiscard]] bool IsAdRewardedReady() const override;
    [[nodiscard]] bool IsAdInterstitialReady() const override;
    [[nodiscard]] bool IsBannerTopReady() const override;
    [[nodiscard]] bool IsBannerBottomReady() const override;
    [[nodiscard]] float Banner_Height() const override;
    [[nodiscard]] float Banner_Medium_Height() const override;
    void LoadBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    void BannerDestory() override;
    bool Banner_Top_Show() override;
    bool Banner_Bottom_Show() override;
    void Banner_Top_Hide() override;
    void Banner_Bottom_Hide() override;
    void ShowInterstitial(std::function<void()> action) override;
    void ShowRewardedVideo(std::string_view placement, std::function<void(bool watched)> onResult) override;

    void OnApplicationPause(bool pause) { isPaused = pause; }

private:
    [[nodiscard]] AdBase* Provider(Ads type) const; // null when the index lies outside the list
    // The preferred provider first, then the others in list order.
    [[nodiscard]] std::vector<AdBase*> InOrder(Ads type) const;
    template <class Pred> [[nodiscard]] bool Any(Pred pred) const;
    [[nodiscard]] float HeightOf(Ads type, AdBase::AdState (AdBase::*state)() const,
                                 float (AdBase::*height)() const) const;

    eng::Routine Co_InterstitialCall(std::function<void()> action);
    eng::Routine Co_RewardSucceedCall(std::function<void()> success, int show);
    eng::Routine Co_RewardCloseCall();
    void RewardClosed(int show); // starts the close path once per show

    bool m_isShowAd = false;
    // Shows are counted so that a callback of an earlier show, or a second one of the same, starts nothing.
    int m_interstitialShow = 0;
    bool m_interstitialClosed = true;
    int m_rewardShow = 0;
    bool m_rewardClosed = true;
};

} // namespace m3
