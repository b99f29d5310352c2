#pragma once
#include <string_view>

namespace m3
{

class SceneContext;

// What the game tells the analytics and attribution services: stage starts and ends with the stage record's
// counters, ad placements, coin spending, the retention days, the consent answers and the screens shown. Sending is
// fire-and-forget; nothing reads an answer. Every call has a do-nothing default so that a run without the services
// (a test's scene, a headless play without a data folder) needs none.
class IAnalytics
{
public:
    virtual ~IAnalytics() = default;

    // The analytics of the bound scene context; null when it has none.
    [[nodiscard]] static IAnalytics* Instance();

    // ---- A stage attempt ----
    virtual void LogEvent_Enter(int stage, int plays) { (void)stage, (void)plays; }
    virtual void LogEvent_Play(int stage, int plays) { (void)stage, (void)plays; } // plays: this one included
    virtual void LogEvent_Clear(int stage, int clears, int plays) { (void)stage, (void)clears, (void)plays; }
    virtual void LogEvent_Fail(int stage, int fails, int plays) { (void)stage, (void)fails, (void)plays; }
    virtual void LogEvent_Continue(int stage, int continues) { (void)stage, (void)continues; }
    virtual void LogEvent_Score(int stage, int score) { (void)stage, (void)score; }
    virtual void LogEvent_Star(int stage, int stars) { (void)stage, (void)stars; }
    virtual void LogDayCounter(int days, int stage) { (void)days, (void)stage; }
    virtual void LogEvent_CashItem_H(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_CashItem_B(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_CashItem_L(int stage, int count) { (void)stage, (void)count; }
    virtual void LogEvent_PlayTime(int stage, int seconds) { (void)stage, (void)seconds; }

    // ---- Ads and coins ----
    // A rewarded placement or a validation point ("InGame", "Shop_Validate" ...); stage 0 outside a match.
    virtual void LogEvent_AdLocation(int stage, std::string_view location) { (void)stage, (void)location; }
    // Coins spent: type "Continu" for a continue, "Item_0" to "Item_2" for a booster pack.
    virtual void LogEvent_UseGold(int stage, std::string_view type, int coins) { (void)stage, (void)type, (void)coins; }
    virtual void ShowInterstitialLog() {}  // an interstitial request reached the providers
    virtual void ShowRewardedVideoLog() {} // a rewarded request reached the providers (attribution only)
    // A paid impression: revenue in the currency's units, the serving network (may be empty), place "top",
    // "bottom", "interstitial" or "reward".
    virtual void LogAdRevenue(std::string_view source, double revenue, std::string_view currency,
                              std::string_view network, std::string_view place)
    {
        (void)source, (void)revenue, (void)currency, (void)network, (void)place;
    }

    // ---- Days and consent ----
    virtual void Log_Retention() {}           // once per application start
    virtual void Log_Daily_First_Open() {}    // once per application start, right after Log_Retention
    virtual void Log_Retention_inter_ad() {}  // the end of every interstitial close path
    virtual void Log_Retention_reward_ad() {} // the end of every rewarded close path
    virtual void LogEvent_Consent_UI_Request() {}
    virtual void LogEvent_Consent_UI_Yes() {}

    // ---- Screens ----
    virtual void LogScreen(std::string_view screen, int stage) { (void)screen, (void)stage; } // stage -1: none
    virtual void OnApplicationQuit() {}
};

} // namespace m3
