#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

namespace m3
{

// One ad provider: the slots of one ad network (top banner, bottom medium rectangle, interstitial, rewarded) and
// how to load and show them. The ad manager tries its providers in turn.
class AdBase : public eng::Component
{
public:
    // The state of one slot.
    enum class AdState : std::uint8_t
    {
        None = 0,    // nothing loaded; a load may start
        Loading = 1, // a load runs
        Ready = 2,   // loaded, may be shown
        Show = 3     // shown or used; a load may start
    };

    bool IsInit = false; // the network has finished initialising; stays true

    [[nodiscard]] virtual float Banner_Height() const = 0;        // reference units of a 1136-high screen
    [[nodiscard]] virtual float Banner_Medium_Height() const = 0; // the same for the bottom rectangle
    [[nodiscard]] virtual AdState RewardedState() const = 0;
    [[nodiscard]] virtual AdState InterstitialState() const = 0;
    [[nodiscard]] virtual AdState TopBannerState() const = 0;
    [[nodiscard]] virtual AdState BottomBannerState() const = 0;
    virtual void Init(std::function<void()> onDone) = 0; // onDone runs once the network is ready; may be ignored
    virtual void LoadInterstitial() = 0;
    [[nodiscard]] virtual bool ShowInterstitial(std::function<void()> onClosed) = 0; // false: nothing shown
    virtual void LoadRewardedVideo() = 0;
    // False: nothing shown. Otherwise onReward runs when the reward is earned and onClosed when the ad closes,
    // in the order the network reports them.
    [[nodiscard]] virtual bool ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onClosed) = 0;
    virtual void LoadBanner() = 0;
    virtual void BannerDestory() = 0;
    [[nodiscard]] virtual bool Banner_Top_Show() = 0;
    [[nodiscard]] virtual bool Banner_Bottom_Show() = 0;
    virtual void Banner_Top_Hide() = 0;
    virtual void Banner_Bottom_Hide() = 0;
    // Starts the consent flow of this provider's network; onEnd runs exactly once when it ends.
    virtual void Consent(std::function<void()> onEnd)
    {
        if (onEnd) onEnd();
    }

    [[nodiscard]] bool IsAdRewardedReady() const { return RewardedState() == AdState::Ready; }
    [[nodiscard]] bool IsAdInterstitialReady() const { return InterstitialState() == AdState::Ready; }
    [[nodiscard]] bool IsBannerTopReady() const { return TopBannerState() == AdState::Ready; }
    [[nodiscard]] bool IsBannerBottomReady() const { return BottomBannerState() == AdState::Ready; }
};

} // namespace m3
