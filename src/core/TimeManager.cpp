/*
 * Keeps the game's clock and the saved record of cool-downs, daily stamps and hot-time gifts that
 * depends on it. Start-up sends one NTP request, polls for the answer and then finishes once: the
 * offset to the device clock is fixed, the record is loaded, repaired, filled in and saved, and
 * the notifications are scheduled. Everything later reads time through Now() or LocalNow(), which
 * add that offset, and the methods that change the record save it at once. Most of them do nothing
 * until start-up has made the record. Stamps are whole seconds since 1970, in UTC except for the
 * two hot-time stamps, which count local time.
 */
#include "core/TimeManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/PlayerAssetManager.h"
#include "core/PlayerPrefsRecords.h"
#include "core/SaveJson.h"
#include "core/SceneContext.h"
#include "core/TimePlatform.h"
#include "engine/core/Log.h"

namespace m3
{
namespace
{

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNtpToUnixSeconds = 2208988800; // 1900-01-01 to 1970-01-01
// One NTP era in seconds, since the protocol's seconds field has 32 bits. The same number is the
// denominator of its 32-bit fraction field.
constexpr std::uint64_t kEra = 1ull << 32;

// Does not check the length: b must hold at least at + 4 bytes, which ParseReply ensures by
// testing the reply size first.
std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> b, std::size_t at)
{
    // Each byte is widened before the shift, because a plain int could not hold a top byte of 0x80
    // or more shifted by 24.
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// Rounds towards minus infinity, where / rounds towards zero, so times before 1970 fall into the
// right day or second: FloorDiv(-1, 86400) is -1, not 0. b must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Calendar parts of a stamp, in whichever zone the stamp was counted; month and day start at 1.
struct Civil
{
    int year, month, day, hour, minute, second;
};

Civil ToCivil(TimeStamp t)
{
    using namespace std::chrono;
    // The floored day keeps secs within 0 to 86399 for negative stamps too: t = -1 gives day -1
    // and second 86399, which is 1969-12-31 23:59:59.
    const std::int64_t dayCount = FloorDiv(t, kDay);
    const std::int64_t secs = t - dayCount * kDay;
    const year_month_day ymd{sys_days{days{dayCount}}};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(secs / 3600),
            static_cast<int>(secs / 60 % 60),
            static_cast<int>(secs % 60)};
}

// Reads one date of the record. Returns false, with the reason in error, only for a value that is
// present and wrong; field changes only on success.
bool ReadStamp(const nlohmann::ordered_json& in, std::string_view key, TimeStamp& field, std::string& error)
{
    const auto it = in.find(key);
    // A missing or null date is no failure: the field keeps the default it came with, so records
    // without this key still load.
    if (it == in.end() || it->is_null()) return true;
    if (!it->is_string())
    {
        error = std::string(key) + " is not a date text";
        return false;
    }
    const std::optional<TimeStamp> t = TimeManager::ParseStamp(it->get<std::string>());
    if (!t)
    {
        error = std::string(key) + " is not a date";
        return false;
    }
    field = *t;
    return true;
}

// A question the link answered at once.
class AnsweredExchange final : public IPendingExchange
{
public:
    // Wraps a reply that is already there, so that PollInit can treat blocking and background
    // links alike. A null reply means the exchange failed, yet still counts as ready.
    explicit AnsweredExchange(std::optional<std::vector<std::uint8_t>> reply) : m_reply(std::move(reply)) {}
    bool Ready() override { return true; }
    // Moves the reply out, so it is good for one call.
    std::optional<std::vector<std::uint8_t>> Take() override { return std::move(m_reply); }

private:
    std::optional<std::vector<std::uint8_t>> m_reply;
};

} // namespace

// Runs the blocking Exchange to its end before returning, so the first poll finds the answer
// ready. A link started this way holds up BeginInit, not PollInit.
std::unique_ptr<IPendingExchange> ITimeServerLink::Start(std::string_view host, int port,
                                                         std::span<const std::uint8_t> request, int timeoutMs)
{
    return std::make_unique<AnsweredExchange>(Exchange(host, port, request, timeoutMs));
}

// ---- The record ----

std::string TimeManager::FormatStamp(TimeStamp t, bool utc)
{
    // The digits show t as it is counted; utc only adds the Z and converts nothing. A local stamp
    // must therefore be passed with utc false.
    const Civil c = ToCivil(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, utc ? "Z" : "");
    return text;
}

// Reverses FormatStamp: takes exactly "YYYY-MM-DDThh:mm:ss" with an optional final Z. The Z is
// dropped without a conversion, so the caller must know whether the field is UTC or local.
std::optional<TimeStamp> TimeManager::ParseStamp(std::string_view text)
{
    if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Reads n digits from position at, or gives -1 on any other character; the range checks below
    // turn that -1 into a refusal.
    auto number = [&](std::size_t at, std::size_t n) -> int
    {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
        {
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2),
              s = number(17, 2);
    if (y < 1 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days the month does not have, such as 2023-02-29, which the simple lower bounds
    // above let through.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd}.time_since_epoch().count() * kDay + h * 3600 + mi * 60 + s;
}

std::string TimeManager::TimeDataSave::ToJsonText() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["m_adRewardCoin"] = FormatStamp(m_adRewardCoin, true);
    j["m_adRewardGift"] = FormatStamp(m_adRewardGift, true);
    j["m_dailyReward"] = FormatStamp(m_dailyReward, true);
    // The hot-time stamps are local times and so carry no Z, unlike the other dates.
    j["m_hotTimeReward1"] = FormatStamp(m_hotTimeReward1, false);
    j["m_hotTimeReward2"] = FormatStamp(m_hotTimeReward2, false);
    j["m_lastPlayTime"] = FormatStamp(m_lastPlayTime, true);
    j["m_dayCounter"] = m_dayCounter;
    j["m_adRemove"] = m_adRemove;
    j["m_rateStage"] = m_rateStage;
    j["m_notification"] = m_notification;
    return SaveJson::Dump(j);
}

std::optional<TimeManager::TimeDataSave> TimeManager::TimeDataSave::FromJsonText(std::string_view text,
                                                                                 std::string& error)
{
    nlohmann::ordered_json j;
    if (!SaveJson::Parse(text, j, error)) return std::nullopt;
    // Starts from the defaults, which stay wherever a date is absent. The first field that fails
    // ends the reading, and its reason is left in error.
    TimeDataSave r;
    if (!ReadStamp(j, "m_adRewardCoin", r.m_adRewardCoin, error) ||
        !ReadStamp(j, "m_adRewardGift", r.m_adRewardGift, error) ||
        !ReadStamp(j, "m_dailyReward", r.m_dailyReward, error) ||
        !ReadStamp(j, "m_hotTimeReward1", r.m_hotTimeReward1, error) ||
        !ReadStamp(j, "m_hotTimeReward2", r.m_hotTimeReward2, error) ||
        !ReadStamp(j, "m_lastPlayTime", r.m_lastPlayTime, error) ||
        !SaveJson::ReadInt(j, "m_dayCounter", r.m_dayCounter, error) ||
        !SaveJson::ReadInt(j, "m_adRemove", r.m_adRemove, error) ||
        !SaveJson::ReadInt(j, "m_rateStage", r.m_rateStage, error) ||
        !SaveJson::ReadBool(j, "m_notification", r.m_notification, error))
        return std::nullopt;
    return r;
}

// ---- The clock ----

TimeManager* TimeManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<TimeManager>() : nullptr;
}

// Device time plus the offset fixed by FinishInit. Without a clock it gives 0, so callers that
// must not act on 1970 test clock themselves, as IsHotTime does.
std::int64_t TimeManager::NowMilliseconds() const
{
    if (!clock) return 0;
    return clock->UtcMilliseconds() + static_cast<std::int64_t>(std::llround(m_offsetTimeSec * 1000.0));
}

// Floored rather than cut, so the second changes at the same point before 1970 too: -1500 ms gives
// -2.
TimeStamp TimeManager::Now() const { return FloorDiv(NowMilliseconds(), 1000); }

TimeStamp TimeManager::LocalNow() const
{
    const TimeStamp now = Now();
    // The zone offset is asked for the moment in question, as it can differ over the year with
    // daylight saving.
    return clock ? now + clock->LocalOffsetSeconds(now) : now;
}

int TimeManager::LocalHour() const { return ToCivil(LocalNow()).hour; }

// Midnight in the zone t is counted in: a UTC stamp gives UTC midnight, a local one gives local
// midnight.
TimeStamp TimeManager::DayStart(TimeStamp t) { return FloorDiv(t, kDay) * kDay; }

// Both stamps must be counted in the same zone, or the days compared would not match.
bool TimeManager::SameDate(TimeStamp a, TimeStamp b) { return FloorDiv(a, kDay) == FloorDiv(b, kDay); }

// Builds the client request. transmit goes big-endian into bytes 40 to 47; a server sends it back
// in bytes 24 to 31, where ParseReply compares it to tell this answer from others.
std::array<std::uint8_t, TimeManager::kRequestSize> TimeManager::MakeRequest(std::uint64_t transmit)
{
    std::array<std::uint8_t, kRequestSize> b{};
    b[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    for (int i = 0; i < 8; ++i)
        b[40 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    return b;
}

// Returns the server's transmit time in Unix milliseconds, or nullopt with the reason in why. The
// size test comes first because the later reads reach byte 47.
std::optional<std::int64_t> TimeManager::ParseReply(std::span<const std::uint8_t> reply, std::uint64_t sentTransmit,
                                                    std::string& why)
{
    // Whatever comes back is someone else's datagram: anything that is not a plain server answer to this very
    // request leaves the device clock in charge.
    if (reply.size() < kRequestSize)
    {
        why = "short reply (" + std::to_string(reply.size()) + " bytes)";
        return std::nullopt;
    }
    // The low three bits of the first byte are the mode, and 4 means server; the version and leap
    // bits above them are not looked at.
    if ((reply[0] & 0x07) != 4)
    {
        why = "not a server reply (mode " + std::to_string(reply[0] & 0x07) + ")";
        return std::nullopt;
    }
    // Stratum 0 marks a message that carries no usable time, and 16 an unsynchronised server.
    if (reply[1] < 1 || reply[1] > 15)
    {
        why = "unsynchronised server (stratum " + std::to_string(reply[1]) + ")";
        return std::nullopt;
    }
    const std::uint64_t origin = (std::uint64_t{ReadBigEndian32(reply, 24)} << 32) | ReadBigEndian32(reply, 28);
    if (origin != sentTransmit)
    {
        why = "reply to another request";
        return std::nullopt;
    }
    const std::uint64_t seconds = ReadBigEndian32(reply, 40);
    const std::uint64_t fraction = ReadBigEndian32(reply, 44);
    if (seconds == 0 && fraction == 0)
    {
        why = "no transmit time";
        return std::nullopt;
    }
    // The 32-bit seconds wrap in 2036: small values belong to the era after it.
    const std::uint64_t ntpSeconds = seconds < (1ull << 31) ? seconds + kEra : seconds;
    // The fraction counts 1/2^32 seconds, so 0x80000000 becomes 2147483648 * 1000 / 4294967296 =
    // 500 ms. Multiplying first keeps the milliseconds, and 64 bits have room for the product.
    const std::uint64_t ms = ntpSeconds * 1000 + (fraction * 1000) / kEra;
    // For example 3913056000 NTP seconds less 2208988800 is 1704067200, the start of 2024. The
    // subtraction is signed, as the result can lie before 1970.
    return static_cast<std::int64_t>(ms) - kNtpToUnixSeconds * 1000;
}

// Asks the server and waits for the answer, without touching the offset or the record; start-up
// takes the BeginInit and PollInit path instead.
std::optional<std::int64_t> TimeManager::GetNetworkTime()
{
    if (!link || host.empty()) return std::nullopt;
    const std::uint64_t transmit = nonce ? nonce() : 0;
    const auto request = MakeRequest(transmit);
    return ReadNetworkTime(link->Exchange(host, port, request, kReceiveTimeoutMs), transmit);
}

// Turns a raw reply into a time that may be used. No reply gives nullopt silently, while a refused
// one is logged with its reason.
std::optional<std::int64_t> TimeManager::ReadNetworkTime(const std::optional<std::vector<std::uint8_t>>& reply,
                                                         std::uint64_t transmit) const
{
    if (!reply) return std::nullopt;
    std::string why;
    std::optional<std::int64_t> t = ParseReply(*reply, transmit, why);
    if (t && clock)
    {
        // Compared with the raw device clock, not with NowMilliseconds(), since the offset is what
        // this answer is about to decide. Without a clock the gap cannot be tested and the time
        // stands.
        const std::int64_t gapMs = *t - clock->UtcMilliseconds();
        if (gapMs > kMaxClockGapSeconds * 1000 || gapMs < -kMaxClockGapSeconds * 1000)
        {
            why = "it is more than a year from the device clock";
            t.reset();
        }
    }
    if (!t) eng::LogWarn("time", "network time not used: " + why + "; the device clock is kept");
    return t;
}

// Only plain digits count: "8123" gives 8123, while "", "0", "+80" and "70000" are logged and give
// 123, the standard NTP port.
int TimeManager::PortFromSetting(std::string_view text)
{
    int port = 0;
    bool digits = !text.empty() && text.size() <= 5;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            digits = false;
            break;
        }
        port = port * 10 + (c - '0');
    }
    if (digits && port >= 1 && port <= 65535) return port;
    eng::LogWarn("time", "the setting timeServerPort \"" + std::string(text) +
                             "\" is not a port from 1 to 65535; port 123 is asked");
    return 123;
}

// Milliseconds for measuring the wait only. A steady clock does not jump when the device time is
// changed, so the deadline holds; the monotonicMs hook replaces it when set.
std::int64_t TimeManager::MonotonicMs() const
{
    if (monotonicMs) return monotonicMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- Start-up ----

void TimeManager::Init()
{
    BeginInit();
    // Only a link that runs its question elsewhere keeps this waiting, and never past the deadline.
    while (!PollInit())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Sends the question and returns; PollInit must follow until it gives true. Calling it again drops
// a pending question and starts afresh, and until the end the ad gifts count as cooling.
void TimeManager::BeginInit()
{
    m_initStarted = true;
    m_initDone = false;
    m_pending.reset();
    // Without a link or host nothing is pending, so the next PollInit finishes at once on the
    // device clock.
    if (!link || host.empty()) return;
    // Kept until the answer is read, because ParseReply must see the very value that was sent.
    m_pendingTransmit = nonce ? nonce() : 0;
    const auto request = MakeRequest(m_pendingTransmit);
    m_pendingDeadline = MonotonicMs() + kReceiveTimeoutMs;
    m_pending = link->Start(host, port, request, kReceiveTimeoutMs);
}

// One step of start-up that does not wait: false while the answer is still out, true once the
// record is ready. Further calls after that change nothing.
bool TimeManager::PollInit()
{
    if (m_initDone) return true;
    if (!m_initStarted) BeginInit();
    std::optional<std::vector<std::uint8_t>> reply;
    bool timedOut = false;
    if (m_pending)
    {
        // Readiness is tested before the deadline, so an answer that is there by a late poll is
        // still used.
        if (m_pending->Ready())
            reply = m_pending->Take();
        else if (MonotonicMs() < m_pendingDeadline)
            return false;
        else
            timedOut = true; // the question is left to end by itself; its answer is not waited for
        m_pending.reset();
    }
    FinishInit(std::move(reply), timedOut);
    return true;
}

// Order matters here: the network time sets the offset, the offset gives now and local, and only
// then can the loaded stamps be judged and filled in.
void TimeManager::FinishInit(std::optional<std::vector<std::uint8_t>> reply, bool timedOut)
{
    m_initDone = true;
    if (timedOut)
        eng::LogWarn("time", "no answer from the time server within " + std::to_string(kReceiveTimeoutMs / 1000) +
                                 " s; the device clock is kept");
    // Stays null when the device clock is in charge; IsDailyReward and the repair of far-ahead
    // stamps below depend on that.
    m_netTime = timedOut ? std::nullopt : ReadNetworkTime(reply, m_pendingTransmit);
    m_offsetTimeSec = 0.0;
    // Measured against the raw device clock: a server time 90 s ahead gives 90.0, which
    // NowMilliseconds adds from then on.
    if (m_netTime && *m_netTime > 0 && clock)
        m_offsetTimeSec = static_cast<double>(*m_netTime - clock->UtcMilliseconds()) / 1000.0;

    std::optional<TimeDataSave> loaded;
    if (prefs) loaded = LoadFromPlayerPrefs<TimeDataSave>(*prefs, kRecordKey);
    // With no stored record, or one that cannot be read, a default record is used, so
    // m_timeDataSave holds a value from here on.
    m_timeDataSave = loaded ? *loaded : TimeDataSave{};
    TimeDataSave& r = *m_timeDataSave;

    const TimeStamp now = Now();
    const TimeStamp local = LocalNow();
    if (m_netTime)
    {
        // A stamp written while a clock ran far ahead (a device clock set wrong, a server that lied) would hold the
        // cool-downs, the daily and hot-time gifts and the day counter back for as long. With a sound network time
        // a stamp more than a day later than it could be written now is forgotten, and filled in as a new one.
        constexpr TimeStamp kFarAhead = kDay;
        const auto forget = [](TimeStamp& stamp, TimeStamp latest)
        {
            if (stamp > latest + kFarAhead) stamp = kEarliestDate;
        };
        // The latest a hot-time stamp can rightly be is one minute before tomorrow's window, in
        // local time, so its limit starts from local midnight rather than from now.
        const TimeStamp tomorrow = DayStart(local) + kDay;
        forget(r.m_adRewardCoin, now + COOL_TIME_COIN);
        forget(r.m_adRewardGift, now + COOL_TIME_GIFT);
        forget(r.m_dailyReward, now);
        forget(r.m_lastPlayTime, now);
        forget(r.m_hotTimeReward1, tomorrow + HOT_TIME1_START * 3600 - 60);
        forget(r.m_hotTimeReward2, tomorrow + HOT_TIME2_START * 3600 - 60);
    }
    // Unset cool-downs begin at now, which means already over, and an unset last play time counts
    // as today, so the day counter does not rise on the first day.
    for (TimeStamp* t : {&r.m_adRewardCoin, &r.m_adRewardGift, &r.m_lastPlayTime})
        if (*t == kEarliestDate) *t = now;
    // The daily reward stays unset: a new record has one due.
    const int hour = ToCivil(local).hour;
    // Sets an unset hot-time stamp one minute before a window opens. With a window of 12 to 14, at
    // 13:00 it becomes today 11:59 and the gift is due at once; at any hour outside the window it
    // becomes tomorrow 11:59.
    const auto fill = [&](TimeStamp& stamp, int start, int end)
    {
        if (stamp != kEarliestDate) return;
        const TimeStamp day = DayStart(local) + (hour >= start && hour < end ? 0 : kDay);
        stamp = day + start * 3600 - 60;
    };
    fill(r.m_hotTimeReward1, HOT_TIME1_START, HOT_TIME1_END);
    fill(r.m_hotTimeReward2, HOT_TIME2_START, HOT_TIME2_END);

    Save();
    // The ad spacing runs from start-up, so IsAdTime is false for the first kAdSpacingSeconds.
    m_adTime = now;
    // This is the manager's own counter, not the record's field of the same name; it restarts at 0
    // and is not saved.
    m_adRemove = 0;
    Initialize_Notification();
}

// Does nothing without prefs or before the record exists, so an early quit cannot overwrite the
// stored record with defaults.
void TimeManager::Save()
{
    if (prefs && m_timeDataSave) (void)SaveToPlayerPrefs(*prefs, kRecordKey, *m_timeDataSave);
}

void TimeManager::OnApplicationQuit() { Save(); }

// ---- Cool-downs and daily stamps ----

void TimeManager::SetAdCoinCoolTime()
{
    // Before start-up ends there is no record to stamp, and the call is dropped.
    if (!m_timeDataSave) return;
    m_timeDataSave->m_adRewardCoin = Now() + COOL_TIME_COIN;
    Save();
}

// Seconds left until the next coin ad gift; 0 or less means it is available.
std::int64_t TimeManager::GetAdCoinCoolTime() const
{
    return (m_timeDataSave ? m_timeDataSave->m_adRewardCoin : kEarliestDate) - Now();
}

// While the start-up question is out the saved cool-downs are not read yet, and start-up no longer waits for it:
// the ad gifts count as cooling until they are known, so that a slow server cannot hand out one early.
bool TimeManager::IsAdCoinCoolTime() const { return (m_initStarted && !m_initDone) || GetAdCoinCoolTime() > 0; }

void TimeManager::SetAdGiftCoolTime()
{
    if (!m_timeDataSave) return;
    m_timeDataSave->m_adRewardGift = Now() + COOL_TIME_GIFT;
    Save();
}

// Seconds left, counted as for the coin gift but from its own stamp.
std::int64_t TimeManager::GetAdGiftCoolTime() const
{
    return (m_timeDataSave ? m_timeDataSave->m_adRewardGift : kEarliestDate) - Now();
}

bool TimeManager::IsAdGiftCoolTime() const { return (m_initStarted && !m_initDone) || GetAdGiftCoolTime() > 0; }

void TimeManager::SetDailyReward()
{
    if (!m_timeDataSave) return;
    m_timeDataSave->m_dailyReward = Now();
    Save();
}

// Due once per UTC date, and only with a network time: on the device clock alone it is never due,
// so moving that clock brings no gift.
bool TimeManager::IsDailyReward() const
{
    // The whole date counts: the same day and month a year later is another day.
    return m_netTime && m_timeDataSave && !SameDate(m_timeDataSave->m_dailyReward, Now());
}

// Each window takes in its start hour and leaves out its end hour, by local time.
bool TimeManager::IsHotTime() const
{
    if (!clock) return false;
    const int h = LocalHour();
    return (h >= HOT_TIME1_START && h < HOT_TIME1_END) || (h >= HOT_TIME2_START && h < HOT_TIME2_END);
}

// Pays at most one gift per window and day. The stamp is the local time up to which the window
// counts as paid, and it lies one minute before the next window that is due.
void TimeManager::HotTimeReward()
{
    if (!IsHotTime() || !m_timeDataSave) return;
    const TimeStamp local = LocalNow();
    // IsHotTime has already put the hour inside one of the windows, so a single comparison tells
    // which.
    const bool first = LocalHour() < HOT_TIME1_END;
    TimeStamp& stamp = first ? m_timeDataSave->m_hotTimeReward1 : m_timeDataSave->m_hotTimeReward2;
    const int start = first ? HOT_TIME1_START : HOT_TIME2_START;
    if (local <= stamp) return; // this window's gift is paid already
    if (!openAdRewardWindow)
    {
        // The stamp moves only with a gift shown: a gift that cannot be shown now is still due next time.
        eng::LogInfo("time", "hot-time gift due, but no window can show it");
        return;
    }
    // With a start of 12 this gives tomorrow 11:59: the rest of today's window is at or before it,
    // and tomorrow's opening is past it. It is saved before the window is shown, so a call made
    // while showing it finds the gift paid.
    stamp = DayStart(local) + kDay + start * 3600 - 60;
    Save();
    openAdRewardWindow(kTextHotTimeTitle, kTextHotTimeMessage, PlayerAssetManager::HOT_TIME_COIN);
}

// Despite its name it also writes: the first call on a new UTC date raises the counter and saves,
// and further calls that day return the same number. Without a record it gives 1.
int TimeManager::GetDayCounter()
{
    if (!m_timeDataSave) return 1;
    const TimeStamp now = Now();
    // The whole date, as for the daily reward: a play on the same day a year later is a new play day.
    if (SameDate(now, m_timeDataSave->m_lastPlayTime)) return m_timeDataSave->m_dayCounter;
    m_timeDataSave->m_lastPlayTime = now;
    ++m_timeDataSave->m_dayCounter;
    Save();
    return m_timeDataSave->m_dayCounter;
}

// Moves the next rating stage on by 50: from 20 to 70, IsRateStage is then false for stages 20 to
// 69.
void TimeManager::SetRateStage()
{
    if (!m_timeDataSave) return;
    m_timeDataSave->m_rateStage += 50;
    Save();
}

bool TimeManager::IsRateStage(int stage) const { return m_timeDataSave && stage >= m_timeDataSave->m_rateStage; }

// The spacing must be exceeded, not just reached.
bool TimeManager::IsAdTime() const { return Now() - m_adTime > kAdSpacingSeconds; }

void TimeManager::SetAdTime() { m_adTime = Now(); }

// With reset the count is cleared and the offer is switched off through m_noShowAdRemove, whatever
// the counter reaches; without it the call counts one more step towards the offer.
void TimeManager::SetAdRemove(bool reset)
{
    if (reset)
    {
        m_adRemove = 0;
        m_noShowAdRemove = true;
        return;
    }
    ++m_adRemove;
}

bool TimeManager::IsAdRemove() const { return !m_noShowAdRemove && m_adRemove > kAdRemoveOffer; }

// Raises the counter that IsAdRemove compares, so ads shown bring the offer nearer.
void TimeManager::ShowInterstitial() { ++m_adRemove; }

// ---- Notifications ----

bool TimeManager::IsNotification() const { return m_timeDataSave && m_timeDataSave->m_notification; }

// Stores the choice first, since Initialize_Notification reads it from the record to decide
// between scheduling and clearing.
void TimeManager::SetNotification(bool on)
{
    if (!m_timeDataSave) return;
    m_timeDataSave->m_notification = on;
    Save();
    Initialize_Notification();
}

// Brings the platform's notifications in line with the record. It runs at each start-up and each
// change of the switch, so it clears what was scheduled before it sends anew.
void TimeManager::Initialize_Notification()
{
    if (!notificationsAllowed || !notificationsAllowed() || !notifications || !m_timeDataSave) return;
    const TimeStamp local = LocalNow();
    const int hour = ToCivil(local).hour;
    // The next opening in local seconds. With a start of 12 it is today 12:00 at 11:59, but
    // tomorrow 12:00 from 12:00 on, so no notice is set for a moment already past.
    const auto fireAt = [&](int start) { return DayStart(local) + (hour >= start ? kDay : 0) + start * 3600; };
    INotificationCenter& center = *notifications;
    center.Initialize();
    if (!m_timeDataSave->m_notification)
    {
        center.CancelAllScheduled();
        center.CancelAllDisplayed();
        center.DeleteChannel(kChannel);
        return;
    }
    const std::optional<NotificationImportance> existing = center.ChannelImportance(kChannel);
    // An empty optional never equals a value, so a missing channel is registered here as well as
    // one with another importance.
    if (existing != NotificationImportance::Default)
    {
        if (existing) eng::LogInfo("platform", "isChannel faise");
        eng::LogInfo("platform", "RegisterNotificationChannel");
        center.DeleteChannel(kChannel);
        center.RegisterChannel({std::string(kChannel), std::string(kChannel), "HotTime notifications",
                                NotificationImportance::Default, true});
    }
    // Without this each start-up would add another pair of notices to those still waiting.
    center.CancelAllScheduled();
    center.CancelAllDisplayed();
    const std::string title = localize ? localize(kTextNotifyTitle) : std::string{};
    const std::string body = localize ? localize(kTextNotifyBody) : std::string{};
    for (const auto& [start, end] : {std::pair{HOT_TIME1_START, HOT_TIME1_END}, {HOT_TIME2_START, HOT_TIME2_END}})
    {
        char hours[32];
        // The window's hours are added to the text, for example " (12:00 ~ 14:00)" for 12 and 14.
        std::snprintf(hours, sizeof hours, " (%02d:00 ~ %02d:00)", start, end);
        center.Send({std::string(kChannel), title, body + hours, fireAt(start), true, true, true});
    }
}

} // namespace m3
