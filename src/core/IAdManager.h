#pragma once
#include <functional>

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
};

} // namespace m3
