#pragma once
#include <functional>
#include <string_view>

namespace m3
{

// What the windows ask of the ad manager. The desktop build wires its local provider; tests record the calls.
class IAdManager
{
public:
    virtual ~IAdManager() = default;
    [[nodiscard]] virtual bool IsShowAd() const = 0;       // a full-screen ad is on screen now
    [[nodiscard]] virtual bool IsInterstitial() const = 0; // an interstitial is due (its spacing has passed)
    // Shows an interstitial; onEnd (may be empty) runs when it closes.
    virtual void ShowInterstitial(std::function<void()> onEnd) = 0;
    // Rewarded ads. A manager that cannot fill them has none ready.
    [[nodiscard]] virtual bool IsAdRewardedReady() const { return false; }
    // Shows a rewarded ad; onResult(true) only when it was watched to its end (a reward is granted only then).
    virtual void ShowRewardedVideo(std::string_view placement, std::function<void(bool watched)> onResult)
    {
        (void)placement;
        if (onResult) onResult(false);
    }
    virtual void LoadRewardedVideo() {} // asks the network for the next one
    // The top banner of the stage screen. A manager without banners never has one ready.
    virtual void Init() {}
    [[nodiscard]] virtual bool IsBannerTopReady() const { return false; }
    [[nodiscard]] virtual bool Banner_Top_Show() { return false; } // false: no banner could be shown
    virtual void Banner_Top_Hide() {}
};

} // namespace m3
