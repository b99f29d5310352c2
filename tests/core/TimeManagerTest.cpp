/*
 * Drives TimeManager with a clock, a time server link, a notification center and a key-value store
 * that all live in memory, so each test decides what time it is and what the network says.
 * TimeFixture wires a service to these fakes. Start() then asks the link for the time, loads or
 * creates the saved record and sets up notifications. Time moves only when a test changes the fake
 * clock. Calling Start() again on one fixture plays the part of a restart, since the store and the
 * notification center keep their contents while the service is new.
 */
#include "core/TimeManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "core/PlayerPrefsRecords.h"
#include "core/TimePlatform.h"

namespace m3
{
namespace
{

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// 2026-12-26T00:00:00Z
constexpr TimeStamp kDec26 = 1798243200;
// A fixed value in place of a random one, so that Reply() can echo it as the origin and the
// request bytes can be checked: it is sent high byte first, from 0x01 to 0xef.
constexpr std::uint64_t kNonce = 0x0123456789abcdefull;

// Stands still until a test writes utcMs. SetLocal subtracts the zone, so zone has to be set
// before it: 12:30 local with a zone of nine hours gives 03:30 UTC.
struct FakeClock final : IDeviceClock
{
    std::int64_t utcMs = kDec26 * 1000;
    std::int64_t zone = 0; // seconds ahead of UTC
    std::int64_t UtcMilliseconds() override { return utcMs; }
    std::int64_t LocalOffsetSeconds(std::int64_t) override { return zone; }
    // Sets the device clock so that the local wall clock reads that time.
    void SetLocal(TimeStamp local) { utcMs = (local - zone) * 1000; }
};

// A server reply carrying the given Unix time, answering the request whose transmit field was origin.
std::vector<std::uint8_t> Reply(std::int64_t unixMs, std::uint64_t origin = kNonce)
{
    std::vector<std::uint8_t> b(48, 0);
    b[0] = 0x24; // version 4, mode 4 (server)
    b[1] = 2;    // stratum
    // Writes a 64-bit field high byte first, as NTP sends it: i = 0 shifts by 56 and i = 7 by 0.
    const auto put = [&](std::size_t at, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
    };
    put(24, origin);
    const std::uint64_t ntpMs = static_cast<std::uint64_t>(unixMs) + 2208988800000ull;
    // NTP has only 32 bits for the seconds since 1900, so the mask makes dates after early 2036
    // wrap to small numbers, as a real server's would.
    const std::uint64_t seconds = (ntpMs / 1000) & 0xffffffffull;
    // The fraction counts in units of 1/2^32 second. For 1 ms the division gives 4294967, a little
    // less than 1 ms, which would read back as 0 if truncated; one more unit brings it back to 1.
    const std::uint64_t fraction = ((ntpMs % 1000) << 32) / 1000 + 1; // +1: no rounding down below the ms
    put(40, (seconds << 32) | fraction);
    return b;
}

// Gives the same prepared answer to each question and keeps what was asked. An empty answer stands
// for a server that cannot be reached.
struct FakeLink final : ITimeServerLink
{
    std::optional<std::vector<std::uint8_t>> answer;
    std::vector<std::vector<std::uint8_t>> sent;
    std::string host;
    int port = 0;
    int timeout = 0;
    std::optional<std::vector<std::uint8_t>> Exchange(std::string_view h, int p, std::span<const std::uint8_t> request,
                                                      int timeoutMs) override
    {
        host = h;
        port = p;
        timeout = timeoutMs;
        sent.emplace_back(request.begin(), request.end());
        return answer;
    }
};

// Keeps a journal of calls so that tests can check their order as well as their effect. Reading a
// channel's importance is left out of the journal because it changes nothing.
struct FakeCenter final : INotificationCenter
{
    std::vector<std::string> calls;
    std::map<std::string, NotificationImportance, std::less<>> channels;
    std::vector<LocalNotification> sent;
    void Initialize() override { calls.emplace_back("init"); }
    void CancelAllScheduled() override
    {
        calls.emplace_back("cancel scheduled");
        // Cancelling empties the list, so sent holds what is still scheduled and not everything
        // that was ever sent.
        sent.clear();
    }
    void CancelAllDisplayed() override { calls.emplace_back("cancel displayed"); }
    std::optional<NotificationImportance> ChannelImportance(std::string_view id) override
    {
        const auto it = channels.find(id);
        return it == channels.end() ? std::nullopt : std::optional(it->second);
    }
    void DeleteChannel(std::string_view id) override
    {
        // Logged before the lookup, so a delete shows in the journal even when no such channel
        // exists. The test of a restart with notifications off relies on this.
        calls.push_back("delete " + std::string(id));
        if (auto it = channels.find(id); it != channels.end()) channels.erase(it);
    }
    void RegisterChannel(const NotificationChannel& c) override
    {
        calls.push_back("register " + c.id);
        channels[c.id] = c.importance;
    }
    void Send(const LocalNotification& n) override
    {
        calls.emplace_back("send");
        sent.push_back(n);
    }
};

struct Opened
{
    int title, message, coins;
};

// A time service on a fake clock, a fake link and a store in memory.
struct TimeFixture
{
    // Order matters: prefs refers to the store and so comes after it, and time comes last so that
    // the service is destroyed before the fakes it points to.
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, test::TestSecrets()};
    FakeClock clock;
    FakeLink link;
    FakeCenter center;
    bool allowed = true;
    std::vector<Opened> opened;
    std::unique_ptr<TimeManager> time;

    TimeManager& Start()
    {
        Wire();
        time->Init();
        return *time;
    }
    // The service wired to the fakes, not started.
    TimeManager& Wire()
    {
        // Replaces the service of an earlier call, so references to that service or to its record
        // are dangling from here on. Copy what is needed before starting again.
        time = std::make_unique<TimeManager>();
        time->clock = &clock;
        time->link = &link;
        time->prefs = &prefs;
        time->notifications = &center;
        time->host = "time.example";
        time->port = 1234;
        time->nonce = [] { return kNonce; };
        time->notificationsAllowed = [this] { return allowed; };
        time->localize = [](int id) { return "text" + std::to_string(id); };
        time->openAdRewardWindow = [this](int t, int m, int c) { opened.push_back({t, m, c}); };
        return *time;
    }
    // The network agrees with the device clock.
    void NetworkAgrees() { link.answer = Reply(clock.utcMs); }
};

TEST(TimeManager, ReadsOnlyAPlainServerAnswerToItsOwnRequest)
{
    // The extra 250 ms show that the fraction of the transmit time is read too, as the accepted
    // cases must return exactly this value.
    const std::int64_t t = kDec26 * 1000 + 250;
    std::vector<std::uint8_t> good = Reply(t);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool accepted;
    };
    std::vector<Case> cases{{"good", good, true}};
    // Each case is the good reply with one change, so a refusal can only come from that change.
    auto with = [&](const char* name, auto change, bool accepted)
    {
        std::vector<std::uint8_t> r = good;
        change(r);
        cases.push_back({name, r, accepted});
    };
    with(
        "short", [](auto& r) { r.resize(47); }, false);
    // Bytes after the first 48 do not spoil a reply, while one byte fewer than 48 does.
    with(
        "longer", [](auto& r) { r.resize(68, 0); }, true);
    // The low three bits of the first byte are the mode: 0x23 is mode 3 and 0x25 is mode 5, both
    // with the same version as the good reply. Only mode 4 is a server's answer.
    with(
        "client mode", [](auto& r) { r[0] = 0x23; }, false);
    with(
        "broadcast mode", [](auto& r) { r[0] = 0x25; }, false);
    with(
        "stratum 0 (kiss of death)", [](auto& r) { r[1] = 0; }, false);
    with(
        "stratum 16", [](auto& r) { r[1] = 16; }, false);
    with(
        "stratum 15", [](auto& r) { r[1] = 15; }, true);
    with(
        "zero transmit", [](auto& r) { std::fill(r.begin() + 40, r.begin() + 48, 0); }, false);
    // Byte 31 is the last of the origin field, so this reply differs from the nonce in a single
    // bit.
    with(
        "wrong origin", [](auto& r) { r[31] ^= 1; }, false);
    for (const Case& c : cases)
    {
        std::string why;
        const auto got = TimeManager::ParseReply(c.reply, kNonce, why);
        EXPECT_EQ(got.has_value(), c.accepted) << c.name << ": " << why;
        if (got)
        {
            EXPECT_EQ(*got, t) << c.name;
        }
        else
        {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

TEST(TimeManager, SecondsBelowTheHalfEraBelongToTheEraAfter2036)
{
    // 2040-01-01T00:00:00Z is 2^32 + 129542400 seconds after 1900: its 32-bit seconds wrapped.
    const std::int64_t t2040 = 2208988800000ll; // Unix ms of 2040-01-01
    std::string why;
    // A refused reply becomes 0 through value_or and fails the comparison, with the reason
    // printed. Both sides are cut to whole seconds.
    EXPECT_EQ(TimeManager::ParseReply(Reply(t2040), kNonce, why).value_or(0) / 1000, t2040 / 1000) << why;
    EXPECT_EQ(TimeManager::FormatStamp(t2040 / 1000, true), "2040-01-01T00:00:00Z");
}

TEST(TimeManager, NetworkTimeAheadMovesNowAndTheDeviceClockStillMovesIt)
{
    TimeFixture f;
    f.link.answer = Reply(f.clock.utcMs + 90000);
    TimeManager& time = f.Start();
    ASSERT_EQ(f.link.sent.size(), 1u);
    const std::vector<std::uint8_t>& request = f.link.sent[0];
    ASSERT_EQ(request.size(), 48u);
    // 0x1B is version 3, mode 3, a client's question. The nonce goes out in the transmit field at
    // bytes 40 to 47, and a server returns that field as the origin.
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_EQ(request[40], 0x01);
    EXPECT_EQ(request[47], 0xef);
    EXPECT_EQ(f.link.host, "time.example");
    EXPECT_EQ(f.link.port, 1234);
    EXPECT_EQ(f.link.timeout, 3000);
    EXPECT_NEAR(time.OffsetSeconds(), 90.0, 0.002);
    EXPECT_EQ(time.Now(), kDec26 + 90);
    // The offset is kept and added to the running device clock, so an hour later the result is
    // 3600 + 90 seconds on, not a frozen network time.
    f.clock.utcMs += 3600 * 1000;
    EXPECT_EQ(time.Now(), kDec26 + 3600 + 90);
}

TEST(TimeManager, NoUsableReplyKeepsTheDeviceClockWithALogLineAndNoDailyReward)
{
    // Three ways to have no usable time: no reply, a reply of only 12 bytes, and a well-formed one
    // whose origin is 42 instead of the nonce.
    for (auto reply : {std::optional<std::vector<std::uint8_t>>{}, std::optional(std::vector<std::uint8_t>(12, 0x24)),
                       std::optional(Reply(kDec26 * 1000 + 90000, 42))})
    {
        TimeFixture f;
        f.link.answer = reply;
        test::LogCapture log;
        TimeManager& time = f.Start();
        EXPECT_FALSE(time.NetTime());
        EXPECT_EQ(time.OffsetSeconds(), 0.0);
        EXPECT_EQ(time.Now(), kDec26);
        EXPECT_FALSE(time.IsDailyReward()); // a new record would have one due with network time
        if (reply)
        {
            EXPECT_TRUE(log.Contains("device clock")) << log.lines.size();
        }
    }
}

// A server whose answer lies further than a year from the device clock is not believed, either way.
TEST(TimeManager, AReplyMoreThanAYearFromTheDeviceClockIsRefused)
{
    const struct
    {
        const char* name;
        std::int64_t aheadSeconds;
        bool used;
    } cases[] = {{"a day ahead", kDay, true},
                 {"300 days behind", -300 * kDay, true},
                 {"two years ahead", 2 * 365 * kDay, false},
                 {"a decade behind", -3650 * kDay, false}};
    for (const auto& c : cases)
    {
        TimeFixture f;
        f.link.answer = Reply(f.clock.utcMs + c.aheadSeconds * 1000);
        test::LogCapture log;
        TimeManager& time = f.Start();
        EXPECT_EQ(time.NetTime().has_value(), c.used) << c.name;
        // The tolerance leaves room for a fraction of a second in the offset. A refused reply must
        // leave the offset at 0, not at some limited value.
        EXPECT_NEAR(time.OffsetSeconds(), c.used ? static_cast<double>(c.aheadSeconds) : 0.0, 0.002) << c.name;
        EXPECT_EQ(log.Contains("more than a year"), !c.used) << c.name;
    }
}

// A link that keeps its question out: nothing comes back until the test says so.
struct StalledLink final : ITimeServerLink
{
    struct Pending final : IPendingExchange
    {
        bool Ready() override { return false; }
        std::optional<std::vector<std::uint8_t>> Take() override { return std::nullopt; }
    };
    int starts = 0;
    std::optional<std::vector<std::uint8_t>> Exchange(std::string_view, int, std::span<const std::uint8_t>,
                                                      int) override
    {
        // Fails the test if start-up uses the blocking call in place of Start().
        ADD_FAILURE() << "the start-up question must not be asked with a wait";
        return std::nullopt;
    }
    std::unique_ptr<IPendingExchange> Start(std::string_view, int, std::span<const std::uint8_t>, int) override
    {
        ++starts;
        return std::make_unique<Pending>();
    }
};

// Start-up never waits on the server in the caller's frame: the question is polled, and after three seconds
// without an answer the service starts on the device clock.
TEST(TimeManager, AServerThatDoesNotAnswerIsGivenUpAfterThreeSeconds)
{
    TimeFixture f;
    StalledLink stalled;
    std::int64_t ms = 5'000'000;
    // Wired but not started, because Init() would run before the link and the monotonic clock are
    // replaced. BeginInit() and PollInit() are then called by hand.
    TimeManager& time = f.Wire();
    time.link = &stalled;
    // The wait is measured on this counter and not on the device clock, which stands still
    // throughout this test.
    time.monotonicMs = [&ms] { return ms; };
    time.BeginInit();
    EXPECT_EQ(stalled.starts, 1);
    EXPECT_FALSE(time.PollInit());
    EXPECT_FALSE(time.Record().has_value());
    // Start-up goes on meanwhile; the ad gifts wait, since their saved cool-downs are not read yet.
    EXPECT_TRUE(time.IsAdCoinCoolTime());
    EXPECT_TRUE(time.IsAdGiftCoolTime());
    // The limit is exact: at 2999 ms the service still waits, and one more millisecond, 3000 in
    // all, ends the wait.
    ms += 2999;
    EXPECT_FALSE(time.PollInit());
    ms += 1;
    test::LogCapture log;
    EXPECT_TRUE(time.PollInit());
    EXPECT_TRUE(log.Contains("within 3 s"));
    EXPECT_FALSE(time.NetTime());
    EXPECT_EQ(time.Now(), kDec26);
    ASSERT_TRUE(time.Record().has_value());
    EXPECT_FALSE(time.IsAdCoinCoolTime()); // a new record: nothing cooling
    EXPECT_FALSE(time.IsAdGiftCoolTime());
    // Once start-up is over, polling keeps answering true and sends no second question.
    EXPECT_TRUE(time.PollInit()); // done once
    EXPECT_EQ(stalled.starts, 1);
}

// A record written while the clock ran ten years ahead: its cool-downs and gift stamps would hold the player back
// for a decade. With a sound network time they give way; with only the device clock there is nothing to tell.
TEST(TimeManager, StampsFarInTheFutureGiveWayToASoundNetworkTime)
{
    for (const bool sound : {false, true})
    {
        SCOPED_TRACE(sound ? "a sound network time" : "no network time");
        TimeFixture f;
        f.clock.SetLocal(kDec26 + 12 * kHour);
        const std::int64_t real = f.clock.utcMs;
        // 3650 whole days leave the local time at noon, so the first gift window is open on both
        // the wrong and the right clock.
        f.clock.utcMs += 3650 * kDay * 1000; // no network: the device clock is believed
        {
            TimeManager& ahead = f.Start();
            ahead.SetAdGiftCoolTime();
            ahead.SetAdCoinCoolTime();
            ahead.HotTimeReward(); // paid in that far-off window
            // Makes sure the gift was paid, so that the saved stamp really lies ten years ahead
            // before the clock is put back.
            ASSERT_EQ(f.opened.size(), 1u);
        }
        f.clock.utcMs = real;
        if (sound) f.NetworkAgrees();
        f.opened.clear();
        // A restart on the corrected clock with the record from the far future. Without network
        // time the stamps stand: both ads keep cooling and no gift is paid.
        TimeManager& time = f.Start();
        EXPECT_EQ(time.IsAdGiftCoolTime(), !sound);
        EXPECT_EQ(time.IsAdCoinCoolTime(), !sound);
        time.HotTimeReward();
        EXPECT_EQ(f.opened.size(), sound ? 1u : 0u);
    }
}

TEST(TimeManager, ABadPortSettingIsSaidOnceAndTheStandardPortAsked)
{
    // The whole text must be a number from 1 to 65535; even a trailing space is refused. Each
    // refusal gives 123 and exactly one log line.
    const struct
    {
        const char* text;
        int port;
        bool logged;
    } cases[] = {{"123", 123, false}, {"1234", 1234, false}, {"65535", 65535, false},
                 {"abc", 123, true},  {"70000", 123, true},  {"0", 123, true},
                 {"", 123, true},     {"12 ", 123, true},    {"-5", 123, true}};
    for (const auto& c : cases)
    {
        test::LogCapture log;
        EXPECT_EQ(TimeManager::PortFromSetting(c.text), c.port) << '"' << c.text << '"';
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << '"' << c.text << '"';
    }
}

TEST(TimeManager, ANewRecordFillsItsStampsAndIsSaved)
{
    TimeFixture f;
    f.clock.zone = 9 * kHour;
    f.clock.SetLocal(kDec26 + 12 * kHour + 30 * 60); // 12:30 local
    // The reply copies the device time at this moment, so it has to come after the clock is set.
    f.NetworkAgrees();
    TimeManager& time = f.Start();
    const TimeManager::TimeDataSave& r = *time.Record();
    EXPECT_EQ(r.m_adRewardCoin, time.Now());
    EXPECT_EQ(r.m_adRewardGift, time.Now());
    EXPECT_EQ(r.m_lastPlayTime, time.Now());
    EXPECT_EQ(r.m_dailyReward, kEarliestDate);
    // The stamp is the time from which a gift is due. At 12:30 the first window is open, so its
    // stamp lies just before today's opening; the evening window is not open, so its first gift
    // waits until tomorrow.
    EXPECT_EQ(TimeManager::FormatStamp(r.m_hotTimeReward1, false), "2026-12-26T10:59:00");
    EXPECT_EQ(TimeManager::FormatStamp(r.m_hotTimeReward2, false), "2026-12-27T19:59:00");
    EXPECT_EQ(r.m_dayCounter, 1);
    EXPECT_EQ(r.m_rateStage, 24);
    EXPECT_TRUE(r.m_notification);
    EXPECT_TRUE(time.IsDailyReward());
    EXPECT_FALSE(time.IsAdCoinCoolTime());
    const std::string stored = f.prefs.GetString("TimeDataSave", "-1");
    // Stamps taken from Now() are stored in UTC with a Z, so 12:30 local becomes 03:30. The gift
    // stamps are local wall time and carry no Z.
    EXPECT_NE(stored.find("\"m_adRewardCoin\":\"2026-12-26T03:30:00Z\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"m_hotTimeReward1\":\"2026-12-26T10:59:00\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"m_dailyReward\":\"0001-01-01T00:00:00Z\""), std::string::npos) << stored;
    // A second start reads the same record back.
    const TimeManager::TimeDataSave first = r;
    // The comparison uses a copy, since this call destroys the service that r refers to. The clock
    // has not moved, so the two records can be equal in full.
    TimeManager& again = f.Start();
    EXPECT_EQ(*again.Record(), first);
}

TEST(TimeManager, ADamagedRecordGivesANewOne)
{
    TimeFixture f;
    // The counter of 7 is readable and only the date is not, yet the whole record is dropped and
    // the counter starts again at 1.
    f.prefs.SetString("TimeDataSave", "{\"m_dayCounter\":7,\"m_dailyReward\":\"yesterday\"}");
    test::LogCapture log;
    TimeManager& time = f.Start();
    EXPECT_EQ(time.Record()->m_dayCounter, 1);
    EXPECT_EQ(time.Record()->m_rateStage, 24);
}

TEST(TimeManager, HotTimeGiftIsDueOncePerWindowAndDay)
{
    // visits and due run in parallel, one expected answer for each visit. A gift needs both an
    // open window and a stamp that has passed: on the next day at 10:59:30 the stamp of 10:59:00
    // has passed, but the window opens at 11:00, so nothing is due.
    struct Case
    {
        const char* name;
        std::int64_t firstStartLocal; // seconds after midnight of Dec 26, local
        std::vector<std::int64_t> visits;
        std::vector<bool> due;
        const char* stampAfter; // the first window's stamp after the visits
    };
    const std::vector<Case> cases{
        {"first start in the window", 12 * kHour + 1800, {12 * kHour + 1800}, {true}, "2026-12-27T10:59:00"},
        {"first start before it",
         9 * kHour,
         {9 * kHour, 11 * kHour + 300, kDay + 11 * kHour},
         {false, false, true},
         "2026-12-28T10:59:00"},
        {"again later that day",
         11 * kHour + 300,
         {11 * kHour + 300, 12 * kHour, kDay + 10 * kHour + 59 * 60 + 30},
         {true, false, false},
         "2026-12-27T10:59:00"},
        {"next day in the window",
         11 * kHour + 300,
         {11 * kHour + 300, kDay + 11 * kHour},
         {true, true},
         "2026-12-28T10:59:00"},
        {"evening window", 20 * kHour + 600, {20 * kHour + 600, 21 * kHour}, {true, false}, "2026-12-27T10:59:00"},
        {"outside both", 14 * kHour, {14 * kHour, 23 * kHour}, {false, false}, "2026-12-27T10:59:00"},
    };
    for (const Case& c : cases)
    {
        TimeFixture f;
        // Five hours behind UTC, so 20:10 local on Dec 26 is already 01:10 UTC on Dec 27. Counting
        // days in UTC would give other stamps.
        f.clock.zone = -5 * kHour;
        f.clock.SetLocal(kDec26 + c.firstStartLocal);
        f.NetworkAgrees();
        TimeManager& time = f.Start();
        for (std::size_t i = 0; i < c.visits.size(); ++i)
        {
            f.clock.SetLocal(kDec26 + c.visits[i]);
            // Emptied before each visit, so the size below counts this visit alone.
            f.opened.clear();
            time.HotTimeReward();
            EXPECT_EQ(f.opened.size(), c.due[i] ? 1u : 0u) << c.name << " visit " << i;
            if (!f.opened.empty())
            {
                EXPECT_EQ(f.opened[0].title, 152);
                EXPECT_EQ(f.opened[0].message, 153);
                EXPECT_EQ(f.opened[0].coins, 500);
            }
        }
        EXPECT_EQ(TimeManager::FormatStamp(time.Record()->m_hotTimeReward1, false), c.stampAfter) << c.name;
    }
}

// Without a window to show the gift nothing is paid, so the day stamp stays: the gift is still due once one can.
TEST(TimeManager, AHotTimeGiftThatCannotBeShownStaysDue)
{
    TimeFixture f;
    f.clock.SetLocal(kDec26 + 12 * kHour);
    f.NetworkAgrees();
    TimeManager& time = f.Start();
    const std::function<void(int, int, int)> window = time.openAdRewardWindow;
    // An empty function stands for a game that has no window to open yet.
    time.openAdRewardWindow = nullptr;
    const TimeStamp before = time.Record()->m_hotTimeReward1;
    time.HotTimeReward();
    EXPECT_EQ(time.Record()->m_hotTimeReward1, before);
    EXPECT_EQ(TimeManager::FormatStamp(before, false), "2026-12-26T10:59:00");
    time.openAdRewardWindow = window;
    time.HotTimeReward();
    EXPECT_EQ(f.opened.size(), 1u);
    EXPECT_EQ(TimeManager::FormatStamp(time.Record()->m_hotTimeReward1, false), "2026-12-27T10:59:00");
}

TEST(TimeManager, IsHotTimeFollowsTheLocalHour)
{
    const std::vector<std::pair<int, bool>> hours{{10, false}, {11, true}, {12, true}, {13, false},
                                                  {19, false}, {20, true}, {21, true}, {22, false}};
    for (auto [hour, hot] : hours)
    {
        TimeFixture f;
        f.clock.zone = 9 * kHour;
        // 59 minutes past the hour shows that only the hour counts: 12:59 is still hot and 10:59
        // is not yet.
        f.clock.SetLocal(kDec26 + hour * kHour + 59 * 60);
        EXPECT_EQ(f.Start().IsHotTime(), hot) << hour;
    }
}

TEST(TimeManager, DailyRewardComparesTheWholeDate)
{
    struct Case
    {
        const char* name;
        std::int64_t later; // seconds after the reward was taken
        bool due;
        // Rows that leave this out start at 01:00. Taken at 23:00 plus 90 minutes is 00:30 on the
        // next date, so a reward is due; 00:30 plus 22.5 hours is 23:00 on the same date, so none
        // is.
        std::int64_t taken = kHour; // when it was taken, seconds into the day
    };
    // A new day starts at midnight, not 24 hours after the last reward.
    const std::vector<Case> cases{{"same day", 3 * kHour, false},
                                  {"next day", kDay, true},
                                  {"same day and month a year later", 365 * kDay, true},
                                  {"next month, same day of month", 31 * kDay, true},
                                  {"taken at 23:00, looked at 00:30", 90 * 60, true, 23 * kHour},
                                  {"taken at 00:30, looked at 23:00", 22 * kHour + 30 * 60, false, 30 * 60}};
    for (const Case& c : cases)
    {
        TimeFixture f;
        f.clock.utcMs = (kDec26 + c.taken) * 1000;
        f.NetworkAgrees();
        TimeManager& time = f.Start();
        time.SetDailyReward();
        EXPECT_FALSE(time.IsDailyReward()) << c.name;
        f.clock.utcMs += c.later * 1000;
        EXPECT_EQ(time.IsDailyReward(), c.due) << c.name;
    }
}

TEST(TimeManager, DayCounterCountsDistinctDatesAndIsSaved)
{
    TimeFixture f;
    TimeManager& time = f.Start();
    EXPECT_EQ(time.GetDayCounter(), 1);
    f.clock.utcMs += 5 * kHour * 1000;
    EXPECT_EQ(time.GetDayCounter(), 1);
    f.clock.utcMs += kDay * 1000;
    EXPECT_EQ(time.GetDayCounter(), 2);
    // The getter does the counting itself: it adds one when the date differs from the last one it
    // saw, however many days lie between. A year's gap therefore moves the counter from 2 to 3.
    f.clock.utcMs += 365 * kDay * 1000; // a year later, the same day and month
    EXPECT_EQ(time.GetDayCounter(), 3);
    EXPECT_EQ(f.Start().Record()->m_dayCounter, 3);
}

TEST(TimeManager, CoolDownsRunOnCorrectedTime)
{
    TimeFixture f;
    f.link.answer = Reply(f.clock.utcMs + 500000);
    TimeManager& time = f.Start();
    time.SetAdCoinCoolTime();
    time.SetAdGiftCoolTime();
    EXPECT_EQ(time.GetAdCoinCoolTime(), 180);
    EXPECT_EQ(time.GetAdGiftCoolTime(), 1800);
    // A cool-down is over in the very second it reaches its length: 180 seconds for coins, and 180
    // + 1620 = 1800 for the gift.
    f.clock.utcMs += 180 * 1000;
    EXPECT_FALSE(time.IsAdCoinCoolTime());
    EXPECT_TRUE(time.IsAdGiftCoolTime());
    f.clock.utcMs += 1620 * 1000;
    EXPECT_FALSE(time.IsAdGiftCoolTime());
    EXPECT_EQ(time.GetAdGiftCoolTime(), 0);
    // The record stores the end of the cool-down in corrected time: 500 seconds of offset plus 180
    // of waiting.
    EXPECT_EQ(f.Start().Record()->m_adRewardCoin, kDec26 + 500 + 180); // saved
}

TEST(TimeManager, BeforeInitNothingIsDueOrCooling)
{
    TimeFixture f;
    // A bare service with only a clock, on which no start-up call was made. Here the ad is not
    // cooling, whereas while the time question is still out it counts as cooling.
    TimeManager time;
    time.clock = &f.clock;
    EXPECT_FALSE(time.IsAdCoinCoolTime());
    EXPECT_FALSE(time.IsDailyReward());
    EXPECT_FALSE(time.IsRateStage(500));
    EXPECT_FALSE(time.IsNotification());
    time.SetDailyReward(); // no record yet: nothing to write
    EXPECT_EQ(f.prefs.GetString("TimeDataSave", "-1"), "-1");
}

TEST(TimeManager, InterstitialSpacingAndTheAdFreeOffer)
{
    TimeFixture f;
    TimeManager& time = f.Start();
    EXPECT_FALSE(time.IsAdTime());
    // Exactly 120 seconds after the start is still too early; the 121st second allows an ad.
    // SetAdTime() starts the wait again.
    f.clock.utcMs += 120 * 1000;
    EXPECT_FALSE(time.IsAdTime());
    f.clock.utcMs += 1000;
    EXPECT_TRUE(time.IsAdTime());
    time.SetAdTime();
    EXPECT_FALSE(time.IsAdTime());

    // Ten ads do not bring up the offer, the eleventh does. Passing true to SetAdRemove puts the
    // count back to 0.
    for (int i = 0; i < 10; ++i)
        time.ShowInterstitial();
    EXPECT_FALSE(time.IsAdRemove());
    time.ShowInterstitial();
    EXPECT_TRUE(time.IsAdRemove());
    time.SetAdRemove(true);
    EXPECT_EQ(time.AdRemoveCount(), 0);
    for (int i = 0; i < 30; ++i)
        time.SetAdRemove(false);
    EXPECT_FALSE(time.IsAdRemove());
}

TEST(TimeManager, RateStageGrowsByFifty)
{
    TimeFixture f;
    TimeManager& time = f.Start();
    EXPECT_FALSE(time.IsRateStage(23));
    EXPECT_TRUE(time.IsRateStage(24));
    time.SetRateStage();
    EXPECT_FALSE(time.IsRateStage(73));
    // Passing the stage at 24 moves the next one to 74, and the restart shows that the new stage
    // was saved.
    EXPECT_TRUE(f.Start().IsRateStage(74));
}

TEST(TimeManager, SchedulesTwoDailyNotificationsOnTheHotTimeChannel)
{
    struct Case
    {
        std::int64_t local;
        const char* first;
        const char* second;
    };
    // A start exactly at 11:00 is too late for that day's first notification, so it goes to the
    // next day while the evening one stays on the same day.
    const std::vector<Case> cases{{9 * kHour, "2026-12-26T11:00:00", "2026-12-26T20:00:00"},
                                  {11 * kHour, "2026-12-27T11:00:00", "2026-12-26T20:00:00"},
                                  {21 * kHour, "2026-12-27T11:00:00", "2026-12-27T20:00:00"}};
    for (const Case& c : cases)
    {
        TimeFixture f;
        f.clock.zone = 2 * kHour;
        f.clock.SetLocal(kDec26 + c.local);
        test::LogCapture log;
        f.Start();
        ASSERT_EQ(f.center.sent.size(), 2u);
        EXPECT_EQ(f.center.channels.count("HotTime"), 1u);
        const LocalNotification& a = f.center.sent[0];
        EXPECT_EQ(a.channel, "HotTime");
        EXPECT_EQ(a.title, "text150");
        // The fake localize turns id 151 into "text151"; the hours of the window are appended to
        // it.
        EXPECT_EQ(a.body, "text151 (11:00 ~ 13:00)");
        EXPECT_EQ(f.center.sent[1].body, "text151 (20:00 ~ 22:00)");
        EXPECT_TRUE(a.repeatDaily && a.showTimestamp && a.bigText);
        EXPECT_EQ(TimeManager::FormatStamp(a.fireLocalSeconds, false), c.first);
        EXPECT_EQ(TimeManager::FormatStamp(f.center.sent[1].fireLocalSeconds, false), c.second);
    }
}

TEST(TimeManager, AChannelOfAnotherImportanceIsMadeAgainAndADefaultOneKept)
{
    TimeFixture f;
    f.center.channels["HotTime"] = NotificationImportance::High;
    f.Start();
    // The old channel has to go before the new one is registered, and earlier schedules are
    // cancelled before the two sends, so repeated starts do not pile up notifications.
    EXPECT_EQ(f.center.calls, (std::vector<std::string>{"init", "delete HotTime", "register HotTime",
                                                        "cancel scheduled", "cancel displayed", "send", "send"}));
    f.center.calls.clear();
    // The channel now has the expected importance, so it is neither deleted nor registered again.
    f.time->Initialize_Notification();
    EXPECT_EQ(f.center.calls,
              (std::vector<std::string>{"init", "cancel scheduled", "cancel displayed", "send", "send"}));
}

TEST(TimeManager, SwitchedOffNotificationsStayOffAfterARestart)
{
    TimeFixture f;
    f.Start().SetNotification(false);
    EXPECT_TRUE(f.center.sent.empty());
    EXPECT_EQ(f.center.channels.count("HotTime"), 0u);
    f.center.calls.clear();
    TimeManager& again = f.Start();
    EXPECT_FALSE(again.IsNotification());
    EXPECT_TRUE(f.center.sent.empty());
    // The switch was saved, so the restart cancels and deletes without sending. The delete is
    // asked for although the channel is already gone.
    EXPECT_EQ(f.center.calls,
              (std::vector<std::string>{"init", "cancel scheduled", "cancel displayed", "delete HotTime"}));
    again.SetNotification(true);
    EXPECT_EQ(f.center.sent.size(), 2u);
}

TEST(TimeManager, WithoutPermissionNothingIsScheduledOrCancelled)
{
    TimeFixture f;
    f.allowed = false;
    f.Start().SetNotification(false);
    // Without permission not even the center's Initialize is called, neither at the start nor when
    // the player switches notifications off.
    EXPECT_TRUE(f.center.calls.empty());
}

} // namespace
} // namespace m3
