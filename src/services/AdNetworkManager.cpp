/*
 * Runs four ad slots on the local network and the consent flow that comes before them. Each slot
 * pairs a state with an ad id: LoadSlot moves it from None or Show to Loading, and the network's
 * answer makes it Ready, or None on failure. Init must have finished before a load is accepted,
 * and it reads the consent that the flow left behind. The flow is a chain of callbacks whose
 * endings meet in EndConsent, while show callbacks are kept in members until the network reports
 * back.
 */
#include "services/AdNetworkManager.h"

#include <algorithm>
#include <cctype>

#include "core/IAnalytics.h"
#include "engine/core/Log.h"
#include "services/CMPDataAccess.h"
#include "services/LocalConsentSdk.h"

namespace m3
{
namespace
{

constexpr float kReferenceHeight = 1136.0f;
constexpr const char* kRevenueSource = "local_house_ads";

const char* StateName(AdBase::AdState s)
{
    switch (s)
    {
    case AdBase::AdState::None:
        return "None";
    case AdBase::AdState::Loading:
        return "Loading";
    case AdBase::AdState::Ready:
        return "Ready";
    case AdBase::AdState::Show:
        return "Show";
    }
    return "None";
}

// Loading is refused so that a slot has one request at a time, and Ready so that an unused ad
// isn't thrown away. Show is accepted because a full-screen ad in that state has been used up.
bool MayLoad(AdBase::AdState s) { return s == AdBase::AdState::None || s == AdBase::AdState::Show; }

} // namespace

// ---- heights ----

float AdNetworkManager::Banner_Height() const
{
    // An empty slot, or a screen height that can't be divided by, gives 0. Otherwise pixels are
    // scaled to the reference: a 100-pixel view on a 2272-pixel screen gives 100 * 1136 / 2272 =
    // 50.
    if (!network || m_bannerAd_Top == 0 || screenHeightPixels <= 0.0f) return 0.0f;
    return network->ViewHeight(m_bannerAd_Top) * kReferenceHeight / screenHeightPixels;
}

float AdNetworkManager::Banner_Medium_Height() const
{
    if (!network || m_bannerAd_Bottom == 0 || screenHeightPixels <= 0.0f) return 0.0f;
    return network->ViewHeight(m_bannerAd_Bottom) * kReferenceHeight / screenHeightPixels;
}

// ---- initialisation ----

void AdNetworkManager::Init(std::function<void()> onDone)
{
    // bInitStart turns away a second call while the first is pending, IsInit one after it has
    // finished. onDone isn't called on any of these returns.
    if (!network || !Reachable() || bInitStart || IsInit) return;
    if (adTest && adTest() && deviceId)
    {
        std::string id = deviceId();
        // The lambda takes unsigned char because std::toupper is undefined for negative values,
        // which a plain char may hold.
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
        network->AddTestDevice(id);
    }
    bInitStart = true;
    // The adapters hear what the player actually answered: consent that passes the check and a consent tool
    // that lets ads be requested. Telling them "given" regardless would pass a refusal on as consent.
    const bool given = CMPDataAccess::CheckConsents() && (!consentSdk || consentSdk->CanRequestAds());
    adapterConsent = given ? "true" : "false";
    // Sent before Initialize, so the adapters have the player's answer when they start.
    network->SetAdapterConsent(LocalAdNetwork::AdapterName(), "gdpr_consent", adapterConsent);
    network->Initialize(
        [this, onDone = std::move(onDone)](const std::vector<std::pair<std::string, bool>>& adapters)
        {
            // IsInit has to be set before onDone runs: AdManager's callback starts the loads at
            // once, and LoadSlot refuses them while it is false.
            bInitStart = false;
            IsInit = true;
            for (const auto& [name, ready] : adapters)
                eng::LogInfo("ads", "adapter " + name + (ready ? ": ready" : ": not ready"));
            if (onDone) onDone();
            network->requests.emplace_back("SetAppMuted"); // the house ads play no sound over the game's
        });
}

// ---- banners ----

void AdNetworkManager::LoadBanner()
{
    LoadTopBanner();
    LoadBottomBanner();
}

void AdNetworkManager::LoadTopBanner()
{
    LoadSlot(LocalAdNetwork::Format::Banner, m_bannerAd_Top_Id, m_bannerTopState, m_bannerAd_Top, "top");
}

void AdNetworkManager::LoadBottomBanner()
{
    LoadSlot(LocalAdNetwork::Format::MediumRectangle, m_bannerAd_Bottom_Id, m_bannerBottomState, m_bannerAd_Bottom,
             "bottom");
}

// The network callback keeps references to state and ad, so callers must pass members of this
// object, not locals.
void AdNetworkManager::LoadSlot(LocalAdNetwork::Format format, const std::string& unit, AdState& state,
                                LocalAdNetwork::AdId& ad, const char* place)
{
    if (!IsInit || !network || unit.empty() || !MayLoad(state)) return;
    network->Destroy(ad);
    ad = 0;
    // Set before Load, so that an answer arriving during the call isn't overwritten with Loading.
    state = AdState::Loading;
    network->Load(format, unit,
                  [this, format, &state, &ad, place](LocalAdNetwork::AdId id, const std::string& error)
                  {
                      // Id 0 marks a failed load. Back in None the slot may load again, but
                      // nothing here retries by itself.
                      if (id == 0)
                      {
                          eng::LogError("ads", std::string(place) + " failed to load: " + error);
                          state = AdState::None;
                          return;
                      }
                      ad = id;
                      state = AdState::Ready;
                      // Registered for each loaded ad, since a reload brings a new id. place tells
                      // the revenue reports of the four slots apart.
                      network->OnPaidImpression(
                          id, [this, place](long long micros, const std::string& currency, const std::string& adapter)
                          { ReportRevenue(place, micros, currency, adapter); });
                      // A banner becomes visible only once it is shown.
                      if (format == LocalAdNetwork::Format::Banner || format == LocalAdNetwork::Format::MediumRectangle)
                          network->SetBannerVisible(id, false);
                  });
}

void AdNetworkManager::BannerDestory()
{
    if (network)
    {
        network->Destroy(m_bannerAd_Top);
        network->Destroy(m_bannerAd_Bottom);
    }
    // A zero id makes the show and height methods treat the slot as empty.
    m_bannerAd_Top = 0;
    m_bannerAd_Bottom = 0;
    // With the views gone the slots hold nothing: left as they were, a Ready slot would promise a banner.
    m_bannerTopState = AdState::None;
    m_bannerBottomState = AdState::None;
}

bool AdNetworkManager::Banner_Top_Show()
{
    // The id is tested, not the state, so a banner already on screen reports success again.
    if (!network || m_bannerAd_Top == 0) return false;
    m_bannerTopState = AdState::Show;
    network->SetBannerVisible(m_bannerAd_Top, true);
    return true;
}

bool AdNetworkManager::Banner_Bottom_Show()
{
    if (!network || m_bannerAd_Bottom == 0) return false;
    m_bannerBottomState = AdState::Show;
    network->SetBannerVisible(m_bannerAd_Bottom, true);
    return true;
}

void AdNetworkManager::HideBanner(AdState& state, LocalAdNetwork::AdId view, bool top)
{
    if (network && view != 0)
    {
        network->SetBannerVisible(view, false);
        // A banner that was on screen keeps its view and becomes Ready, so the next show needs no
        // load. In any other state control falls through to a load request, which LoadSlot drops
        // for Ready and Loading; hiding an empty slot therefore asks for a banner.
        if (state == AdState::Show)
        {
            state = AdState::Ready;
            return;
        }
    }
    if (top)
        LoadTopBanner();
    else
        LoadBottomBanner();
}

void AdNetworkManager::Banner_Top_Hide() { HideBanner(m_bannerTopState, m_bannerAd_Top, true); }

void AdNetworkManager::Banner_Bottom_Hide() { HideBanner(m_bannerBottomState, m_bannerAd_Bottom, false); }

// ---- full-screen ads ----

void AdNetworkManager::LoadInterstitial()
{
    LoadSlot(LocalAdNetwork::Format::Interstitial, m_interstitialAd_Id, m_interstitialState, m_interstitialAd,
             "interstitial");
}

void AdNetworkManager::LoadRewardedVideo()
{
    LoadSlot(LocalAdNetwork::Format::Rewarded, m_rewardedVideoAd_Id, m_rewardedVideoState, m_rewardedVideoAd, "reward");
}

bool AdNetworkManager::ShowInterstitial(std::function<void()> onClosed)
{
    // A refusal leaves the stored callback untouched and lets AdManager try its next provider.
    if (m_interstitialState != AdState::Ready || !network || !network->CanShow(m_interstitialAd)) return false;
    m_interstitialCall = std::move(onClosed);
    network->Show(m_interstitialAd, {},
                  [this]
                  {
                      // Set on closing, which marks the ad as used and lets the next
                      // LoadInterstitial replace it.
                      m_interstitialState = AdState::Show;
                      // The callback is moved out and the member cleared before the call. Code
                      // inside it may start another show and store a new callback, which clearing
                      // afterwards would wipe out.
                      std::function<void()> call = std::move(m_interstitialCall);
                      m_interstitialCall = nullptr;
                      if (call) call();
                  });
    return true;
}

bool AdNetworkManager::ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onClosed)
{
    if (m_rewardedVideoState != AdState::Ready || !network || !network->CanShow(m_rewardedVideoAd)) return false;
    // Both callbacks are stored before Show, since the network may report during the call. Reward
    // and close arrive separately, and each is taken out of its member, so a repeated report runs
    // nothing.
    m_rewardSucceedCall = std::move(onReward);
    m_rewardCloseCall = std::move(onClosed);
    network->Show(
        m_rewardedVideoAd,
        [this]
        {
            m_rewardedVideoState = AdState::Show;
            std::function<void()> call = std::move(m_rewardSucceedCall);
            m_rewardSucceedCall = nullptr;
            if (call) call();
        },
        [this]
        {
            m_rewardedVideoState = AdState::Show;
            std::function<void()> call = std::move(m_rewardCloseCall);
            m_rewardCloseCall = nullptr;
            if (call) call();
        });
    return true;
}

void AdNetworkManager::ReportRevenue(const char* place, long long micros, const std::string& currency,
                                     const std::string& adapter)
{
    // The network counts in millionths of the currency unit: 2,500,000 micros are reported as 2.5.
    if (analytics)
        analytics->LogAdRevenue(kRevenueSource, static_cast<double>(micros) / 1'000'000.0, currency, adapter, place);
}

void AdNetworkManager::OpenAdInspector() const
{
    eng::LogInfo("ads", std::string("ad inspector: initialised ") + (IsInit ? "yes" : "no") + ", top " +
                            StateName(m_bannerTopState) + ", bottom " + StateName(m_bannerBottomState) +
                            ", interstitial " + StateName(m_interstitialState) + ", rewarded " +
                            StateName(m_rewardedVideoState));
}

void AdNetworkManager::OnDeactivated()
{
    if (!network) return;
    // Unlike BannerDestory, this also gives up the two full-screen ads.
    for (LocalAdNetwork::AdId id : {m_bannerAd_Top, m_bannerAd_Bottom, m_interstitialAd, m_rewardedVideoAd})
        network->Destroy(id);
}

// ---- the consent flow ----

void AdNetworkManager::EndConsent()
{
    // Emptying the member first means a second ending finds no callback, and a new flow started
    // from inside end keeps its own.
    std::function<void()> end = std::move(m_ConsentEndCall);
    m_ConsentEndCall = nullptr;
    if (end) end();
}

// A failure ends the flow like a success does, so start-up goes on. The stored consent data is
// removed first, so whatever runs after the flow doesn't read an old answer.
void AdNetworkManager::ConsentFailed(const std::string& step, const std::string& error)
{
    eng::LogWarn("consent", step + ": " + error);
    CMPDataAccess::RemoveAll();
    EndConsent();
}

void AdNetworkManager::Consent(std::function<void()> onEnd)
{
    if (!consentFlowEnabled || !consentSdk || !Reachable())
    {
        if (onEnd) onEnd();
        return;
    }
    const bool test = adTest && adTest();
    if (test)
    {
        if (deviceId) consentSdk->requests.emplace_back("TestDevice registered");
        consentSdk->Reset();
    }
    // Stored before the request, because every later branch ends the flow through this member.
    m_ConsentEndCall = std::move(onEnd);
    consentSdk->RequestConsentInfoUpdate(
        false, test,
        [this](const std::optional<std::string>& error)
        {
            if (error)
            {
                ConsentFailed("consent information update", *error);
                return;
            }
            if (!consentSdk->IsConsentFormAvailable())
            {
                CMPDataAccess::RemoveAll();
                EndConsent();
                return;
            }
            consentSdk->LoadAndShowConsentFormIfRequired(
                [this](const std::optional<std::string>& formError)
                {
                    if (formError)
                    {
                        ConsentFailed("consent form", *formError);
                        return;
                    }
                    if (!consentSdk->CanRequestAds())
                    {
                        // Start-up waits for this flow: it ends here, and ads stay uninitialised until the
                        // player's consent allows them.
                        eng::LogInfo("consent", "ads may not be requested; the consent flow ends");
                        EndConsent();
                        return;
                    }
                    // Reached only when the SDK allows ad requests. If the stored consents pass as
                    // well the flow is over; otherwise the game's own window asks the player
                    // again.
                    if (CMPDataAccess::CheckConsents())
                    {
                        EndConsent();
                        return;
                    }
                    StartRoutine(OpenConsentWindowNextFrame());
                });
        });
}

eng::Routine AdNetworkManager::OpenConsentWindowNextFrame()
{
    // Waiting a frame lets the SDK's form callback return before a new window opens.
    co_await eng::NextFrame{};
    if (openConsentWindow) openConsentWindow([this] { ConsentFormShow(); });
}

void AdNetworkManager::ConsentFormShow()
{
    if (!consentSdk) return;
    if (analytics) analytics->LogEvent_Consent_UI_Request();
    consentSdk->ShowPrivacyOptionsForm(
        [this](const std::optional<std::string>& error)
        {
            if (error)
            {
                eng::LogWarn("consent", "privacy options form: " + *error);
                CMPDataAccess::RemoveAll();
                // The window closes before the end callback runs, so start-up doesn't continue
                // beneath it.
                if (closeConsentWindow) closeConsentWindow();
                EndConsent();
                return;
            }
            if (consentSdk->CanRequestAds() && CMPDataAccess::CheckConsents())
            {
                if (analytics) analytics->LogEvent_Consent_UI_Yes();
                if (closeConsentWindow) closeConsentWindow();
                EndConsent();
            }
            // Otherwise the window stays and the player may try again.
        });
}

} // namespace m3
