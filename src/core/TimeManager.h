#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace m3
{

class IDeviceClock;
class INotificationCenter;
class IPendingExchange;
class ITimeServerLink;
class SecurityPlayerPrefs;

// Whole seconds since 1970-01-01T00:00:00 on some clock: corrected UTC, or the device's local wall clock (the
// hot-time stamps). The record writes them as "2026-12-26T11:00:00", with a trailing Z for UTC.
using TimeStamp = std::int64_t;
inline constexpr TimeStamp kEarliestDate = -62135596800; // 0001-01-01T00:00:00

// The clock corrected by a network time server, and the saved stamps of the meta game: the two rewarded-ad
// cool-downs, the daily reward, the two daily hot-time windows, the play-day counter, the rating prompt's stage,
// the spacing and count of interstitials in this run, and the two daily hot-time notifications.
class TimeManager final : public eng::ComponentT<TimeManager>
{
public:
    // The saved record, key "TimeDataSave"; fields in stored order.
    struct TimeDataSave
    {
        TimeStamp m_adRewardCoin = kEarliestDate;   // end of the free-coin ad cool-down (UTC)
        TimeStamp m_adRewardGift = kEarliestDate;   // end of the gift ad cool-down (UTC)
        TimeStamp m_dailyReward = kEarliestDate;    // daily reward last taken (UTC)
        TimeStamp m_hotTimeReward1 = kEarliestDate; // the first window's reward is due after this (local)
        TimeStamp m_hotTimeReward2 = kEarliestDate; // the same for the second window (local)
        TimeStamp m_lastPlayTime = kEarliestDate;   // last day counted by the day counter (UTC)
        int m_dayCounter = 1;
        int m_adRemove = 0; // kept in the record; nothing uses it
        int m_rateStage = 24;
        bool m_notification = true;

        [[nodiscard]] std::string ToJsonText() const;
        [[nodiscard]] static std::optional<TimeDataSave> FromJsonText(std::string_view text, std::string& error);
        friend bool operator==(const TimeDataSave&, const TimeDataSave&) = default;
    };

    static constexpr int COOL_TIME_COIN = 180;  // seconds
    static constexpr int COOL_TIME_GIFT = 1800; // seconds
    static constexpr int HOT_TIME1_START = 11, HOT_TIME1_END = 13;
    static constexpr int HOT_TIME2_START = 20, HOT_TIME2_END = 22;
    static constexpr int kAdSpacingSeconds = 120;
    static constexpr int kAdRemoveOffer = 10;      // interstitials in a run after which the ad-free offer shows
    static constexpr int kReceiveTimeoutMs = 3000; // the whole question, the host's lookup included
    // A reply further than this from the device clock is taken for a faulty server, not for a wrong device clock.
    static constexpr std::int64_t kMaxClockGapSeconds = 366LL * 86400;
    static constexpr int kRequestSize = 48;
    static constexpr std::string_view kRecordKey = "TimeDataSave";
    static constexpr std::string_view kChannel = "HotTime";
    static constexpr int kTextNotifyTitle = 150, kTextNotifyBody = 151;
    static constexpr int kTextHotTimeTitle = 152, kTextHotTimeMessage = 153;

    // The time service of the bound context's scene; null when none.
    [[nodiscard]] static TimeManager* Instance();

    // Wiring (borrowed; set before Init). Without a clock the service keeps no time and answers "not yet".
    IDeviceClock* clock = nullptr;
    ITimeServerLink* link = nullptr; // none: no network time
    SecurityPlayerPrefs* prefs = nullptr;
    INotificationCenter* notifications = nullptr;
    std::string host; // the time server; empty: no network time
    int port = 123;
    std::function<std::uint64_t()> nonce;        // the request's transmit field; 0 when unset
    std::function<bool()> notificationsAllowed;  // the user allowed notifications
    std::function<std::string(int id)> localize; // the text table
    std::function<void(int titleId, int messageId, int coins)> openAdRewardWindow; // the hot-time gift
    std::function<std::int64_t()> monotonicMs; // the wait for the server; empty: the system's steady clock

    // Start-up: the network time and offset, the record, the unset stamps, the notifications. Waits for the
    // server's answer at most kReceiveTimeoutMs.
    void Init();
    // The same start-up without holding the frame: BeginInit sends the question (the link runs it elsewhere),
    // PollInit, called once a frame, finishes start-up once the answer is in or kReceiveTimeoutMs have passed.
    void BeginInit();
    [[nodiscard]] bool PollInit();                             // true once start-up is done
    [[nodiscard]] bool InitDone() const { return m_initDone; } // start-up done, answer or not (no polling)
    // The "timeServerPort" setting as a port (1 to 65535); anything else is logged once and 123 is asked.
    [[nodiscard]] static int PortFromSetting(std::string_view text);
    [[nodiscard]] TimeStamp Now() const; // device UTC plus the offset, whole seconds
    [[nodiscard]] std::int64_t NowMilliseconds() const;
    [[nodiscard]] TimeStamp LocalNow() const; // Now on the device's wall clock
    // One SNTP question through the link: Unix milliseconds of the server's transmit time, or none (logged).
    [[nodiscard]] std::optional<std::int64_t> GetNetworkTime();
    // Reads a reply: the server's transmit time in Unix milliseconds, or none with the reason in why.
    [[nodiscard]] static std::optional<std::int64_t> ParseReply(std::span<const std::uint8_t> reply,
                                                                std::uint64_t sentTransmit, std::string& why);
    [[nodiscard]] static std::array<std::uint8_t, kRequestSize> MakeRequest(std::uint64_t transmit);

    void SetAdCoinCoolTime();
    [[nodiscard]] std::int64_t GetAdCoinCoolTime() const; // seconds left; negative when over
    [[nodiscard]] bool IsAdCoinCoolTime() const;
    void SetAdGiftCoolTime();
    [[nodiscard]] std::int64_t GetAdGiftCoolTime() const;
    [[nodiscard]] bool IsAdGiftCoolTime() const;
    void SetDailyReward();
    [[nodiscard]] bool IsDailyReward() const;
    [[nodiscard]] bool IsHotTime() const;
    void HotTimeReward(); // the world map calls it when it opens
    int GetDayCounter();
    void SetRateStage();
    [[nodiscard]] bool IsRateStage(int stage) const;
    [[nodiscard]] bool IsAdTime() const;
    void SetAdTime();
    void SetAdRemove(bool reset);
    [[nodiscard]] bool IsAdRemove() const;
    void ShowInterstitial(); // an interstitial ended
    [[nodiscard]] bool IsNotification() const;
    void SetNotification(bool on);
    void Initialize_Notification();
    void OnApplicationQuit(); // saves the record

    [[nodiscard]] const std::optional<TimeDataSave>& Record() const { return m_timeDataSave; }
    [[nodiscard]] std::optional<std::int64_t> NetTime() const { return m_netTime; }
    [[nodiscard]] double OffsetSeconds() const { return m_offsetTimeSec; }
    [[nodiscard]] int AdRemoveCount() const { return m_adRemove; }

    // "2026-12-26T11:00:00" (+ "Z" when utc); reading takes either form and keeps the written clock time.
    [[nodiscard]] static std::string FormatStamp(TimeStamp t, bool utc);
    [[nodiscard]] static std::optional<TimeStamp> ParseStamp(std::string_view text);

private:
    void Save();
    void FinishInit(std::optional<std::vector<std::uint8_t>> reply, bool timedOut);
    [[nodiscard]] std::optional<std::int64_t> ReadNetworkTime(const std::optional<std::vector<std::uint8_t>>& reply,
                                                              std::uint64_t transmit) const;
    [[nodiscard]] std::int64_t MonotonicMs() const;
    [[nodiscard]] int LocalHour() const;
    [[nodiscard]] static TimeStamp DayStart(TimeStamp t);
    [[nodiscard]] static bool SameDate(TimeStamp a, TimeStamp b);

    std::optional<std::int64_t> m_netTime; // Unix milliseconds
    double m_offsetTimeSec = 0.0;
    TimeStamp m_adTime = 0;
    int m_adRemove = 0;
    std::optional<TimeDataSave> m_timeDataSave;
    bool m_noShowAdRemove = false;
    std::shared_ptr<IPendingExchange> m_pending; // the start-up question under way (a copy shares it)
    std::uint64_t m_pendingTransmit = 0;
    std::int64_t m_pendingDeadline = 0;
    bool m_initStarted = false;
    bool m_initDone = false;
};

} // namespace m3
