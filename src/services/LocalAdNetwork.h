#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "services/FrameDelayedCalls.h"

namespace eng
{
class Object;
class Settings;
} // namespace eng

namespace m3
{

// The ad network of the desktop build. It runs on this machine and serves the game's own house ads: a strip at
// the top, a medium rectangle at the bottom, a full-screen interstitial with a close button that comes after a
// few seconds, and a rewarded ad with a countdown that earns its reward only when watched to the end. It answers
// as a phone's ad SDK does: every callback comes on the main thread on a later frame. It records what it was asked
// and can be told to fail its loads, never to close, or to report the reward before or after the close.
class LocalAdNetwork final : public eng::ComponentT<LocalAdNetwork>
{
public:
    enum class Format : std::uint8_t
    {
        Banner,          // the top strip
        MediumRectangle, // the bottom rectangle
        Interstitial,
        Rewarded
    };
    using AdId = int; // 0: no ad

    struct Behaviour
    {
        int initDelayFrames = 12;
        int loadDelayFrames = 30;
        bool failLoads = false;            // every load fails ("no fill")
        bool neverClose = false;           // full-screen ads have no close button and never close by themselves
        bool rewardBeforeClose = true;     // the reward is reported as the countdown ends, else after the close
        float closeButtonSeconds = 3.0f;   // an interstitial's close button comes after this
        float rewardSeconds = 5.0f;        // a rewarded ad's countdown
        float autoCloseSeconds = 8.0f;     // a full-screen ad nobody closes closes itself after this
        long long impressionMicros = 2500; // what one impression earns
        std::string currency = "USD";
        // Reads "adInitDelayFrames", "adLoadDelayFrames", "adFailLoads", "adNeverClose", "adRewardBeforeClose",
        // "adCloseButtonSeconds", "adRewardSeconds", "adAutoCloseSeconds"; a malformed value keeps the default.
        [[nodiscard]] static Behaviour FromSettings(const eng::Settings& settings);
    };
    using PaidHandler = std::function<void(long long micros, const std::string& currency, const std::string& adapter)>;

    Behaviour behaviour;
    std::vector<std::string> requests; // what it was asked, in order
    std::vector<std::string> shown;    // what the player saw, in order: "top", "bottom", "interstitial", "reward"
    static constexpr float kBannerHeight = 50.0f;           // logical pixels of the 960-high screen
    static constexpr float kMediumRectangleHeight = 375.0f; // 250 density-independent pixels on a 540-wide screen
    static constexpr float kScreenHeight = 960.0f;

    // The layout of the views (borrowed; null: nothing is drawn, the ads still run): AdTopBanner, AdBottomRect,
    // AdInterstitial and AdRewarded, the last two each with AdCountdown and AdClose, whose clicks it takes.
    void SetViews(eng::Object* root);

    // Starts the network; onDone(adapter name, ready) runs a few frames later.
    void Initialize(std::function<void(const std::vector<std::pair<std::string, bool>>&)> onDone);
    void AddTestDevice(const std::string& deviceId);
    // The adapters told of the player's consent (recorded as asked; the house ads use no personal data).
    void SetAdapterConsent(const std::string& adapter, const std::string& key, const std::string& value);
    // Loads an ad; onDone(the ad, "") or (0, the error text) after the load delay.
    void Load(Format format, const std::string& unitId, std::function<void(AdId, const std::string& error)> onDone);
    void Destroy(AdId id); // hides and forgets it; harmless for 0 or an unknown id
    void OnPaidImpression(AdId id, PaidHandler handler);
    [[nodiscard]] bool CanShow(AdId id) const;     // a full-screen ad that is loaded and not yet shown
    [[nodiscard]] float ViewHeight(AdId id) const; // logical pixels of a banner's view; 0 for none
    void SetBannerVisible(AdId id, bool visible);
    // Shows a full-screen ad; onReward for a rewarded ad watched to its end, onClosed when it closes.
    void Show(AdId id, std::function<void()> onReward, std::function<void()> onClosed);
    void CloseFullScreen(); // the close button
    [[nodiscard]] bool IsFullScreenShown() const { return m_fullScreen != 0; }
    [[nodiscard]] static const char* AdapterName() { return "LocalHouseAdapter"; }

    void Update(const eng::FrameTime& t) override;

private:
    struct Ad
    {
        Format format = Format::Banner;
        bool shown = false; // full screen: shown once; banner: its view is shown now
        bool paid = false;  // a banner earns once per load
        PaidHandler paidHandler;
    };
    void Later(int frames, std::function<void()> fn);
    void ShowView(Format format, bool visible);
    [[nodiscard]] eng::Object* View(Format format) const;
    void SetCountdown(const std::string& text);
    void SetCloseVisible(bool visible);
    void Pay(AdId id);
    void EndFullScreen();

    FrameDelayedCalls m_later;
    bool m_initStarted = false;
    bool m_ready = false;
    std::map<AdId, Ad> m_ads;
    AdId m_nextId = 0;
    AdId m_fullScreen = 0; // the ad on screen
    float m_elapsed = 0.0f;
    bool m_watched = false;
    std::function<void()> m_onReward;
    std::function<void()> m_onClosed;
    eng::Object* m_views = nullptr;
};

} // namespace m3
