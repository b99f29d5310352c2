#pragma once
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "services/AdBase.h"
#include "services/LocalAdNetwork.h"

namespace m3
{

class IAnalytics;
class LocalConsentSdk;

// The game's ad provider over the local ad network: one slot per ad kind, loads and shows, the network's
// callbacks turned into the manager's, banner heights in reference units of a 1136-high screen, and a revenue
// report for every paid impression. It also runs the consent flow that start-up waits for before ads start.
class AdNetworkManager final : public eng::ComponentT<AdNetworkManager, AdBase>
{
public:
    // Account configuration; an empty unit id switches its slot off. App_Id is read by no operation.
    std::string App_Id;
    std::string m_bannerAd_Top_Id;
    std::string m_bannerAd_Bottom_Id;
    std::string m_interstitialAd_Id;
    std::string m_rewardedVideoAd_Id;
    std::string m_native_Id; // no native ads are used

    // Wiring (borrowed; each may be null or empty).
    LocalAdNetwork* network = nullptr;
    LocalConsentSdk* consentSdk = nullptr;
    IAnalytics* analytics = nullptr;
    std::function<bool()> networkReachable; // empty: reachable (the local network is on this machine)
    std::function<bool()> adTest;           // the developer ad-test mode
    std::function<std::string()> deviceId;  // this device's identifier (never logged)
    bool consentFlowEnabled = true;         // false: the flow ends at once, as without a network
    // The consent window: opened with the action its consent button runs, and closed by the flow.
    std::function<void(std::function<void()> consentFormShow)> openConsentWindow;
    std::function<void()> closeConsentWindow;
    float screenHeightPixels = LocalAdNetwork::kScreenHeight; // the screen the views are measured on

    // What the adapters were told of consent at the last Init: empty before one, else "true" or "false".
    std::string adapterConsent;

    [[nodiscard]] float Banner_Height() const override;
    [[nodiscard]] float Banner_Medium_Height() const override;
    [[nodiscard]] AdState RewardedState() const override { return m_rewardedVideoState; }
    [[nodiscard]] AdState InterstitialState() const override { return m_interstitialState; }
    [[nodiscard]] AdState TopBannerState() const override { return m_bannerTopState; }
    [[nodiscard]] AdState BottomBannerState() const override { return m_bannerBottomState; }
    void Init(std::function<void()> onDone) override;
    void LoadInterstitial() override;
    [[nodiscard]] bool ShowInterstitial(std::function<void()> onClosed) override;
    void LoadRewardedVideo() override;
    [[nodiscard]] bool ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onClosed) override;
    void LoadBanner() override;
    void BannerDestory() override;
    [[nodiscard]] bool Banner_Top_Show() override;
    [[nodiscard]] bool Banner_Bottom_Show() override;
    void Banner_Top_Hide() override;
    void Banner_Bottom_Hide() override;
    void Consent(std::function<void()> onEnd) override;
    void ConsentFormShow();       // the consent window's consent button
    void OpenAdInspector() const; // the developer's look at the slots, as a log line
    [[nodiscard]] bool IsInitStarted() const { return bInitStart; }

    void OnDeactivated() override; // the views and ads go with the provider

private:
    void LoadTopBanner();
    void LoadBottomBanner();
    // Loads one slot (only from None or Show, once initialised, with a unit id); place names it in reports.
    void LoadSlot(LocalAdNetwork::Format format, const std::string& unit, AdState& state, LocalAdNetwork::AdId& ad,
                  const char* place);
    void HideBanner(AdState& state, LocalAdNetwork::AdId view, bool top);
    void ReportRevenue(const char* place, long long micros, const std::string& currency, const std::string& adapter);
    [[nodiscard]] bool Reachable() const { return !networkReachable || networkReachable(); }
    void EndConsent(); // runs the end callback once
    void ConsentFailed(const std::string& step, const std::string& error);
    eng::Routine OpenConsentWindowNextFrame();

    AdState m_bannerTopState = AdState::None;
    AdState m_bannerBottomState = AdState::None;
    AdState m_interstitialState = AdState::None;
    AdState m_rewardedVideoState = AdState::None;
    LocalAdNetwork::AdId m_bannerAd_Top = 0;
    LocalAdNetwork::AdId m_bannerAd_Bottom = 0;
    LocalAdNetwork::AdId m_interstitialAd = 0;
    LocalAdNetwork::AdId m_rewardedVideoAd = 0;
    std::function<void()> m_interstitialCall;
    std::function<void()> m_rewardSucceedCall;
    std::function<void()> m_rewardCloseCall;
    std::function<void()> m_ConsentEndCall;
    bool bInitStart = false;
};

} // namespace m3
