#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/IAnalytics.h"
#include "core/TimeManager.h"
#include "engine/scene/Component.h"
#include "services/AnalyticsSinks.h"

namespace m3
{

class SecurityPlayerPrefs;

// The attribution service's event tokens: account configuration, read from a config file. An empty token is
// allowed; the events that depend on one are then skipped (the others go out with it empty).
struct AnalyticsTokens
{
    static constexpr std::array<int, 8> kMilestones{50, 100, 200, 500, 750, 1000, 1500, 2000};

    std::string log_first_open;
    std::string log_retention_d2;
    std::string log_retention_d3;
    std::string log_retention_d7;
    std::string log_ad_rewardedvideo;
    std::string log_ad_interstitial;
    std::string log_ad_revenue;
    std::array<std::string, kMilestones.size()> log_stage_clear; // by milestone, "log_stage_clear_50" first

    // A missing file, bad JSON or a value that is not a text leaves those tokens empty, with a log line.
    [[nodiscard]] static AnalyticsTokens Load(const std::filesystem::path& file);
    [[nodiscard]] static AnalyticsTokens FromJsonText(std::string_view text, std::string& error);
};

// The game's one gateway to the analytics and attribution services: turns game moments into the event catalogue,
// keeps the consecutive-day and daily-first-open trackers in the saved record "LogDataSave", sends the consent
// events once per installation and hands the push-messaging token to the attribution service.
//
// Calendar days turn at the player's local midnight: a player who opens the game at 23:50 and again at 00:10 has
// played on two days. The clock is the time service's corrected clock seen on the device's wall clock.
class AnalyticsManager final : public eng::ComponentT<AnalyticsManager>, public IAnalytics
{
public:
    enum class RetentionLog : int
    {
        retention = 0,
        inter_ad = 1,
        reward_ad = 2,
        play_retention = 3, // nothing sets it
        end = 4
    };

    // The day trackers, key "LogDataSave"; fields in stored order. Dates are local wall-clock stamps.
    struct LogDataSave
    {
        TimeStamp m_dailyFirstOpen = 0; // the last daily first open
        TimeStamp m_retentionTime = 0;  // when the consecutive-day counter last advanced
        int m_retentionCounter = 0;     // days in a row since the first start (0 that day); -1 once a day was missed
        std::array<bool, static_cast<std::size_t>(RetentionLog::end)> m_retentionLog{}; // handled for this count
        int m_ump_consent_ui_request = 0;
        int m_ump_consent_ui_yes = 0;

        static constexpr std::string_view kRecordKey = "LogDataSave";
        // A first start: the daily first open one day back, so that this start sends it.
        [[nodiscard]] static LogDataSave New(TimeStamp now);
        [[nodiscard]] std::string ToJsonText() const;
        [[nodiscard]] static std::optional<LogDataSave> FromJsonText(std::string_view text, std::string& error);
        friend bool operator==(const LogDataSave&, const LogDataSave&) = default;
    };

    // The manager of the bound context's scene; null when none.
    [[nodiscard]] static AnalyticsManager* Instance();

    // Wiring (borrowed; set before Begin). Without a sink its events go nowhere; without a store the record lives
    // for the run only.
    IAnalyticsSink* analytics = nullptr;
    IAttributionSink* attribution = nullptr;
    SecurityPlayerPrefs* prefs = nullptr;
    std::function<TimeStamp()> localNow; // the corrected clock on the wall; none: 1970-01-01
    AnalyticsTokens tokens;
    int isLogScreen = 0; // the saved "LogScreen", read by Begin

    void Begin();                              // the component starts: "LogScreen" and the record
    [[nodiscard]] const LogDataSave& Record(); // loads it on first use

    // Low-level sends.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view label, std::string_view text);
    void LogEvent(std::string_view name, std::string_view label, std::int64_t value);
    void LogEvent(std::string_view name, std::string_view label1, std::int64_t value1, std::string_view label2,
                  std::int64_t value2);
    void TrackEvent(std::string_view token, std::initializer_list<CallbackParam> params = {});

    // Push messaging: the token goes to the attribution service only; a log line notes its arrival.
    void OnTokenReceived(std::string_view token);
    void OnMessageReceived(std::string_view sender);

    // Calendar days from the date of one local stamp to the date of another (negative when to is earlier).
    [[nodiscard]] static int CalendarDayGap(TimeStamp from, TimeStamp to);
    int GetRetentionCounter();

    void LogEvent_Enter(int stage, int plays) override;
    void LogEvent_Play(int stage, int plays) override;
    void LogEvent_Clear(int stage, int clears, int plays) override;
    void LogEvent_Fail(int stage, int fails, int plays) override;
    void LogEvent_Continue(int stage, int continues) override;
    void LogEvent_Score(int stage, int score) override;
    void LogEvent_Star(int stage, int stars) override;
    void LogDayCounter(int days, int stage) override;
    void LogEvent_CashItem_H(int stage, int count) override;
    void LogEvent_CashItem_B(int stage, int count) override;
    void LogEvent_CashItem_L(int stage, int count) override;
    void LogEvent_PlayTime(int stage, int seconds) override;
    void LogEvent_AdLocation(int stage, std::string_view location) override;
    void LogEvent_UseGold(int stage, std::string_view type, int coins) override;
    void ShowInterstitialLog() override;
    void ShowRewardedVideoLog() override;
    void LogAdRevenue(std::string_view source, double revenue, std::string_view currency, std::string_view network,
                      std::string_view place) override;
    void Log_Retention() override;
    void Log_Daily_First_Open() override;
    void Log_Retention_inter_ad() override;
    void Log_Retention_reward_ad() override;
    void LogEvent_Consent_UI_Request() override;
    void LogEvent_Consent_UI_Yes() override;
    void LogScreen(std::string_view screen, int stage) override;
    void OnApplicationQuit() override;

private:
    [[nodiscard]] TimeStamp Now() const { return localNow ? localNow() : 0; }
    [[nodiscard]] static int Rate(int count, int plays);
    void Save();
    void RetentionAd(RetentionLog kind, std::string_view prefix);
    void CashItem(int stage, std::string_view label, int count);

    std::optional<LogDataSave> m_logDataSave;
};

} // namespace m3
