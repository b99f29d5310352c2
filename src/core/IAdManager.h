#pragma once
#include <functional>
#include <string_view>

namespace m3
{

// What the game asks of the ad manager: start-up, the screens' banners and the windows' full-screen ads. The
// game runs one manager with its local provider; tests record the calls. The defaults are a manager without any
// provider.
class IAdManager
{
public:
    virtual ~IAdManager() = default;
    [[nodiscard]] virtual bool IsShowAd() const = 0;       // a full-screen ad was asked for and has not closed yet
    [[nodiscard]] virtual bool IsInterstitial() const = 0; // an interstitial is due (not ad-free, spacing passed)
    // Shows an interstitial; onEnd (may be empty) runs when it closes, or at once when none can show.
    virtual void ShowInterstitial(std::function<void()> onEnd) = 0;
    // Rewarded ads. A manager that cannot fill them has none ready.
    [[nodiscard]] virtual bool IsAdRewardedReady() const { return false; }
    // Shows a rewarded ad; onResult(true) runs only when it was watched to its end, after it has closed (a reward
    // is granted only then). An ad closed early or none at all calls nothing.
    virtual void ShowRewardedVideo(std::string_view placement, std::function<void(bool watched)> onResult)
    {
        (void)placement;
        (void)onResult;
    }
    virtual void LoadRewardedVideo() {} // asks the network for the next one

    // Start-up: the consent flow (onEnd runs once when ads may be initialised), then Init, which every stage
    // and the world map call again (a provider that is not ready yet ignores it).
    virtual void Consent(std::function<void()> onEnd)
    {
        if (onEnd) onEnd();
    }
    virtual void Init() {}
    [[nodiscard]] virtual bool IsAdInterstitialReady() const { return false; }
    [[nodiscard]] virtual bool IsBannerTopReady() const { return false; }
    [[nodiscard]] virtual bool IsBannerBottomReady() const { return false; }
    // Heights of the top banner and of the bottom medium rectangle, in reference units of a 1136-high screen.
    [[nodiscard]] virtual float Banner_Height() const { return 0.0f; }
    [[nodiscard]] virtual float Banner_Medium_Height() const { return 0.0f; }
    virtual void LoadBanner() {}
    virtual void LoadInterstitial() {}
    virtual void BannerDestory() {}
    // Shows a ready banner; false when none is ready (true when there is no provider at all).
    virtual bool Banner_Top_Show() { return true; }
    virtual bool Banner_Bottom_Show() { return true; }
    virtual void Banner_Top_Hide() {}
    virtual void Banner_Bottom_Hide() {}
};

} // namespace m3
