/*
 * Plays the part of an ad network with objects of the scene as its ads. Load hands out an id after
 * a delay, and that id is then used to show, pay for and destroy the ad. Answers go through the
 * m_later queue, which Update ticks, so without Update no callback arrives. One full-screen ad can
 * be on at a time: m_fullScreen holds its id, with 0 for none, and EndFullScreen is the common way
 * out for the close button, the auto-close and Destroy. The requests and shown lists record what
 * was asked for and what appeared.
 */
#include "services/LocalAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace m3
{
namespace
{

const char* FormatName(LocalAdNetwork::Format f)
{
    switch (f)
    {
    case LocalAdNetwork::Format::Banner:
        return "top";
    case LocalAdNetwork::Format::MediumRectangle:
        return "bottom";
    case LocalAdNetwork::Format::Interstitial:
        return "interstitial";
    case LocalAdNetwork::Format::Rewarded:
        return "reward";
    }
    return "top";
}

template <class T> void ReadNumber(const eng::Settings& s, std::string_view key, T& out)
{
    const std::optional<std::string> text = s.Get(key);
    if (!text) return;
    T value{};
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text has to be a number: "12x" stops before the end and " 5" does not start as
    // one. The finite test is needed because from_chars also reads "nan" and "inf", and a NaN is
    // not below 0. Reading into value leaves out untouched on failure.
    if (ec != std::errc{} || ptr != end || value < T{} || (std::is_floating_point_v<T> && !std::isfinite(value)))
    {
        eng::LogWarn("ads", "setting " + std::string(key) + " is not a number of 0 or more; the default is kept");
        return;
    }
    out = value;
}

void ReadFlag(const eng::Settings& s, std::string_view key, bool& out)
{
    const std::optional<std::string> text = s.Get(key);
    if (!text) return;
    // Only these exact lower-case words count; "True" or "1" keeps the default.
    if (*text == "true" || *text == "false")
        out = *text == "true";
    else
        eng::LogWarn("ads", "setting " + std::string(key) + " is neither true nor false; the default is kept");
}

} // namespace

LocalAdNetwork::Behaviour LocalAdNetwork::Behaviour::FromSettings(const eng::Settings& s)
{
    Behaviour b;
    ReadNumber(s, "adInitDelayFrames", b.initDelayFrames);
    ReadNumber(s, "adLoadDelayFrames", b.loadDelayFrames);
    ReadFlag(s, "adFailLoads", b.failLoads);
    ReadFlag(s, "adNeverClose", b.neverClose);
    ReadFlag(s, "adRewardBeforeClose", b.rewardBeforeClose);
    ReadNumber(s, "adCloseButtonSeconds", b.closeButtonSeconds);
    ReadNumber(s, "adRewardSeconds", b.rewardSeconds);
    ReadNumber(s, "adAutoCloseSeconds", b.autoCloseSeconds);
    return b;
}

void LocalAdNetwork::SetViews(eng::Object* root)
{
    m_views = root;
    // Without a root, View finds nothing and the ads run on unseen, with the same callbacks and
    // timing.
    if (!root) return;
    for (const char* panel : {"AdInterstitial", "AdRewarded"})
        if (eng::Object* close = root->FindChild(std::string(panel) + "/AdClose"))
            if (auto* button = close->Get<eng::Button>()) button->onClick.Subscribe([this] { CloseFullScreen(); });
    for (const Format f : {Format::Banner, Format::MediumRectangle, Format::Interstitial, Format::Rewarded})
        ShowView(f, false);
}

void LocalAdNetwork::Later(int frames, std::function<void()> fn)
{
    // Never in the frame of the request: the caller finishes what it was doing first, as with a real SDK.
    m_later.Later(std::max(frames, 1), std::move(fn));
}

void LocalAdNetwork::Initialize(std::function<void(const std::vector<std::pair<std::string, bool>>&)> onDone)
{
    requests.emplace_back("Initialize");
    // A repeated call is recorded but starts nothing, and its onDone is not kept.
    if (m_initStarted) return;
    m_initStarted = true;
    Later(behaviour.initDelayFrames,
          [this, onDone = std::move(onDone)]
          {
              m_ready = true;
              if (onDone) onDone({{AdapterName(), true}});
          });
}

void LocalAdNetwork::AddTestDevice(const std::string& deviceId) { requests.push_back("AddTestDevice " + deviceId); }

void LocalAdNetwork::SetAdapterConsent(const std::string& adapter, const std::string& key, const std::string& value)
{
    requests.push_back("Consent " + adapter + " " + key + "=" + value);
}

void LocalAdNetwork::Load(Format format, const std::string& unitId,
                          std::function<void(AdId, const std::string&)> onDone)
{
    requests.push_back(std::string("Load ") + FormatName(format) + " " + unitId);
    Later(behaviour.loadDelayFrames,
          [this, format, onDone = std::move(onDone)]
          {
              // Looked at when the load comes due, not when it is asked for. Asked together, an
              // initialisation of 2 frames and a load of 3 succeed; the other way round, the load
              // reports that the network is not initialised.
              if (!m_ready || behaviour.failLoads)
              {
                  if (onDone) onDone(0, m_ready ? "no fill" : "the network is not initialised");
                  return;
              }
              // Counted up before use, since 0 is the id that reports a failed load.
              const AdId id = ++m_nextId;
              m_ads[id] = Ad{format, false, false, {}};
              if (onDone) onDone(id, {});
          });
}

void LocalAdNetwork::Destroy(AdId id)
{
    const auto it = m_ads.find(id);
    if (it == m_ads.end()) return;
    // The ad is taken off the screen before its entry is erased, because EndFullScreen looks up
    // the format there to hide the right panel. The owner of a full-screen ad still gets its
    // onClosed through the queue.
    if (it->second.shown && (it->second.format == Format::Banner || it->second.format == Format::MediumRectangle))
        ShowView(it->second.format, false);
    if (m_fullScreen == id) EndFullScreen();
    m_ads.erase(it);
}

void LocalAdNetwork::OnPaidImpression(AdId id, PaidHandler handler)
{
    if (const auto it = m_ads.find(id); it != m_ads.end()) it->second.paidHandler = std::move(handler);
}

bool LocalAdNetwork::CanShow(AdId id) const
{
    const auto it = m_ads.find(id);
    // For a full-screen ad, shown stays set after it closes, so each loaded ad can be shown once
    // and the next one needs a new Load.
    return it != m_ads.end() && !it->second.shown && m_fullScreen == 0 &&
           (it->second.format == Format::Interstitial || it->second.format == Format::Rewarded);
}

float LocalAdNetwork::ViewHeight(AdId id) const
{
    const auto it = m_ads.find(id);
    if (it == m_ads.end()) return 0.0f;
    if (it->second.format == Format::Banner) return kBannerHeight;
    if (it->second.format == Format::MediumRectangle) return kMediumRectangleHeight;
    return 0.0f;
}

void LocalAdNetwork::Pay(AdId id)
{
    const auto it = m_ads.find(id);
    if (it == m_ads.end() || it->second.paid) return;
    // Marked before the handler is looked at, so an ad pays once even if a banner is hidden and
    // shown again. A handler therefore has to be registered before the first showing.
    it->second.paid = true;
    // Copied out of the entry, so the report still arrives if the ad is destroyed before it is
    // due.
    PaidHandler handler = it->second.paidHandler;
    if (handler)
        Later(1, [handler, micros = behaviour.impressionMicros, currency = behaviour.currency]
              { handler(micros, currency, AdapterName()); });
}

void LocalAdNetwork::SetBannerVisible(AdId id, bool visible)
{
    const auto it = m_ads.find(id);
    if (it == m_ads.end()) return;
    Ad& ad = it->second;
    if (ad.format != Format::Banner && ad.format != Format::MediumRectangle) return;
    // Asking for the state it already has does nothing, which keeps the shown list at one entry
    // per appearance.
    if (ad.shown == visible) return;
    ad.shown = visible;
    ShowView(ad.format, visible);
    if (!visible) return;
    shown.emplace_back(FormatName(ad.format));
    Pay(id);
}

void LocalAdNetwork::Show(AdId id, std::function<void()> onReward, std::function<void()> onClosed)
{
    // A refused show drops both callbacks without calling them, so callers ask CanShow first. Once
    // past it the id is known to exist, and the lookup below adds no entry.
    if (!CanShow(id)) return;
    Ad& ad = m_ads[id];
    ad.shown = true;
    // Set before the close button and the countdown are touched, since both find their panel
    // through it.
    m_fullScreen = id;
    m_elapsed = 0.0f;
    m_watched = false;
    m_onReward = std::move(onReward);
    m_onClosed = std::move(onClosed);
    requests.push_back(std::string("Show ") + FormatName(ad.format));
    shown.emplace_back(FormatName(ad.format));
    ShowView(ad.format, true);
    SetCloseVisible(false);
    SetCountdown(ad.format == Format::Rewarded
                     ? "Reward in " + std::to_string(static_cast<int>(std::ceil(behaviour.rewardSeconds)))
                     : std::string());
    Pay(id);
}

void LocalAdNetwork::CloseFullScreen()
{
    // A press after the ad has already ended finds 0 here and does nothing.
    if (m_fullScreen == 0) return;
    requests.emplace_back("Close");
    EndFullScreen();
}

void LocalAdNetwork::EndFullScreen()
{
    const auto it = m_ads.find(m_fullScreen);
    const Format format = it != m_ads.end() ? it->second.format : Format::Interstitial;
    ShowView(format, false);
    // Cleared before any callback runs, so onClosed can show the next ad straight away.
    m_fullScreen = 0;
    // Moved out and then set to null, because a moved-from std::function is not certain to be
    // empty and the next ad must not inherit an old callback.
    std::function<void()> reward = std::move(m_onReward);
    std::function<void()> closed = std::move(m_onClosed);
    m_onReward = nullptr;
    m_onClosed = nullptr;
    // The queue gives the order: on the next tick 1 falls to 0 and the close is told, while the
    // reward's 2 falls to 1 and waits one tick more.
    if (closed) Later(1, std::move(closed));
    // Reported after the close: the network tells of the reward once the ad has gone.
    if (reward && m_watched && format == Format::Rewarded) Later(2, std::move(reward));
}

void LocalAdNetwork::Update(const eng::FrameTime& t)
{
    if (m_fullScreen != 0)
    {
        m_elapsed += t.dt;
        const auto it = m_ads.find(m_fullScreen);
        const bool rewarded = it != m_ads.end() && it->second.format == Format::Rewarded;
        if (rewarded)
        {
            // Rounded up for display, so with 4.2 seconds left the label reads 5 and does not
            // reach 0 before the reward is earned.
            const float left = behaviour.rewardSeconds - m_elapsed;
            if (left > 0.0f)
                SetCountdown("Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
            else if (!m_watched)
            {
                // Set once per showing; it also lets EndFullScreen pay the reward on closing.
                m_watched = true;
                SetCountdown("Reward earned!");
                // With this setting the reward is told while the ad is still up. Emptying
                // m_onReward keeps EndFullScreen from giving it a second time.
                if (behaviour.rewardBeforeClose && m_onReward)
                {
                    Later(1, std::move(m_onReward));
                    m_onReward = nullptr;
                }
            }
            // The player may leave early, and loses the reward.
            SetCloseVisible(!behaviour.neverClose && m_elapsed >= 1.0f);
        }
        else
        {
            // Here the button waits for the countdown to end: with 5 seconds set and 3.4 gone, the
            // label reads "Close in 2" and the button stays hidden.
            const float left = behaviour.closeButtonSeconds - m_elapsed;
            SetCountdown(left > 0.0f ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "");
            SetCloseVisible(!behaviour.neverClose && left <= 0.0f);
        }
        // The later of the two times counts, so auto-close cannot cut a reward short: 10 and 15
        // seconds close at 15. m_watched has been set above by then. With neverClose the ad stays
        // until Destroy or a direct CloseFullScreen.
        if (!behaviour.neverClose && m_elapsed >= std::max(behaviour.autoCloseSeconds, behaviour.rewardSeconds))
        {
            requests.emplace_back("AutoClose");
            EndFullScreen();
        }
    }
    // Ticked last and on every update, as loads and payments wait here without a full-screen ad
    // too. A close queued above with a delay of 1 comes due in this very tick, once the ad's state
    // has been cleared.
    m_later.Tick();
}

eng::Object* LocalAdNetwork::View(Format format) const
{
    if (!m_views) return nullptr;
    switch (format)
    {
    case Format::Banner:
        return m_views->FindChild("AdTopBanner");
    case Format::MediumRectangle:
        return m_views->FindChild("AdBottomRect");
    case Format::Interstitial:
        return m_views->FindChild("AdInterstitial");
    case Format::Rewarded:
        return m_views->FindChild("AdRewarded");
    }
    return nullptr;
}

void LocalAdNetwork::ShowView(Format format, bool visible)
{
    if (eng::Object* v = View(format); v && v->ActiveSelf() != visible) v->SetActive(visible);
}

void LocalAdNetwork::SetCountdown(const std::string& text)
{
    // The panel is found through the ad now on screen, so this works only between Show and
    // EndFullScreen and otherwise changes nothing.
    const auto it = m_ads.find(m_fullScreen);
    eng::Object* panel = it != m_ads.end() ? View(it->second.format) : nullptr;
    if (eng::Object* o = panel ? panel->FindChild("AdCountdown") : nullptr)
        if (auto* label = o->Get<eng::UiText>()) label->SetText(text);
}

void LocalAdNetwork::SetCloseVisible(bool visible)
{
    const auto it = m_ads.find(m_fullScreen);
    eng::Object* panel = it != m_ads.end() ? View(it->second.format) : nullptr;
    if (eng::Object* o = panel ? panel->FindChild("AdClose") : nullptr; o && o->ActiveSelf() != visible)
        o->SetActive(visible);
}

} // namespace m3
