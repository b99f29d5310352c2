/*
 * Checks what the analytics manager sends by comparing exact, ordered text lines, and checks the
 * file sinks by reading their JSON back. One installation holds the store, the recording sink and
 * a settable clock, and each manager made over it plays one application start, so whatever
 * survives from start to start must have gone through the store. In the recorded lines a leading
 * "@" marks an attribution token, "$" an ad revenue report, and a plain name an analytics event.
 * Most tests clear the sink just before the calls they check, because the comparison covers the
 * whole list.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../core/PrefsFixture.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/TimeManager.h"
#include "engine/storage/KeyValueStore.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSinks.h"

namespace
{

using Lines = std::vector<std::string>;

// Takes well-formed stamps only, since the parsed result is dereferenced directly.
m3::TimeStamp At(const char* local) { return *m3::TimeManager::ParseStamp(local); }

m3::AnalyticsTokens Tokens()
{
    m3::AnalyticsTokens t;
    t.log_first_open = "first1";
    t.log_retention_d2 = "ret2d2";
    t.log_retention_d3 = "ret3d3";
    t.log_retention_d7 = "ret7d7";
    t.log_ad_interstitial = "inter1";
    t.log_ad_rewardedvideo = "rewar1";
    t.log_ad_revenue = "reven1";
    // Index 0 belongs to stage 50. The other milestones are left without a token, which the stage
    // test uses to see the attribution event dropped for stage 100.
    t.log_stage_clear[0] = "clr050";
    return t;
}

// One installation: the store outlives each application start, which makes a new manager over it.
struct Installation
{
    // Must come before prefs, which is built on a reference to it.
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs{store, m3::test::TestSecrets()};
    m3::RecordingAnalyticsSink sink;
    m3::AnalyticsTokens tokens = Tokens();
    m3::TimeStamp now = 0;

    // The record is loaded and, if damaged, rewritten inside Begin, so the store, sinks, tokens
    // and clock have to be set before that call.
    [[nodiscard]] m3::AnalyticsManager Manager()
    {
        m3::AnalyticsManager m;
        // One sink takes both roles, so analytics and attribution lines fall into a single list
        // and their relative order can be checked.
        m.analytics = &sink;
        m.attribution = &sink;
        m.prefs = &prefs;
        m.tokens = tokens;
        // Reads the clock through this installation, so changing now also moves the time of
        // managers already made, and the installation must outlive them.
        m.localNow = [this] { return now; };
        m.Begin();
        return m;
    }
    // An application start at a local time: what the start-up sends.
    Lines Start(const char* local)
    {
        now = At(local);
        // Cleared at each start, so the returned lines belong to this start alone.
        sink.Clear();
        m3::AnalyticsManager m = Manager();
        // The expected lists depend on this order: on the third day "@ret2d2" stands before
        // "daily_first_open".
        m.Log_Retention();
        m.Log_Daily_First_Open();
        // Copied out because the manager ends with this call and the tests look at the counter
        // afterwards.
        last = m.Record();
        return sink.lines;
    }
    m3::AnalyticsManager::LogDataSave last;
};

TEST(AnalyticsManager, RetentionAndDailyFirstOpenOverStartDates)
{
    struct Start
    {
        const char* at;
        // Days since the first start in an unbroken row: 0 on the first day, unchanged by a second
        // start the same day, and -1 once a day is skipped. From 1 March to 3 March the gap is two
        // days, so it turns -1 and stays there on 4 March.
        int counter;
        Lines sent;
    };
    struct Case
    {
        const char* name;
        std::vector<Start> starts;
    };
    const std::vector<Case> cases = {
        {"four days in a row, then again the same day",
         {{"2027-03-01T09:00:00", 0, {"daily_first_open date=27-03-01", "@first1 date=27-03-01"}},
          {"2027-03-02T09:00:00", 1, {"daily_first_open date=27-03-02", "@first1 date=27-03-02"}},
          {"2027-03-03T21:00:00", 2, {"@ret2d2", "daily_first_open date=27-03-03", "@first1 date=27-03-03"}},
          {"2027-03-04T08:00:00",
           3,
           {"retention_d3", "@ret3d3", "daily_first_open date=27-03-04", "@first1 date=27-03-04"}},
          {"2027-03-04T23:59:00", 3, {}}}},
        {"a skipped day ends the count for good",
         {{"2027-03-01T09:00:00", 0, {"daily_first_open date=27-03-01", "@first1 date=27-03-01"}},
          {"2027-03-03T09:00:00", -1, {"daily_first_open date=27-03-03", "@first1 date=27-03-03"}},
          {"2027-03-04T09:00:00", -1, {"daily_first_open date=27-03-04", "@first1 date=27-03-04"}}}},
        {"the turn of the year is one day; days turn at local midnight",
         {{"2026-12-31T23:50:00", 0, {"daily_first_open date=26-12-31", "@first1 date=26-12-31"}},
          {"2027-01-01T00:10:00", 1, {"daily_first_open date=27-01-01", "@first1 date=27-01-01"}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh store for each case; the starts inside one case share it, which is how the
        // counter carries over.
        Installation install;
        for (const Start& s : c.starts)
        {
            SCOPED_TRACE(s.at);
            // Start has to run first, as it fills the record that the next check reads.
            EXPECT_EQ(install.Start(s.at), s.sent);
            EXPECT_EQ(install.last.m_retentionCounter, s.counter);
        }
    }
}

TEST(AnalyticsManager, RetentionEventsOnTheSeventhAndFourteenthDayAndEmptyTokensSkipped)
{
    Installation install;
    // An empty token drops the attribution event alone. Day 2 sends nothing but its token, so it
    // vanishes altogether, while day 7 keeps its "retention_d7" line.
    install.tokens.log_retention_d2.clear();
    install.tokens.log_retention_d7.clear();
    Lines retention;
    // Sixteen days take the counter from 0 to 15, one past the last retention day, to show that
    // nothing more follows.
    for (int day = 1; day <= 16; ++day)
    {
        char at[32];
        std::snprintf(at, sizeof at, "2027-05-%02dT12:00:00", day);
        // Leaves out the lines that come every day. The prefix day - 1 equals the counter, so the
        // start on 4 May is recorded as "3 retention_d3".
        for (const std::string& line : install.Start(at))
            if (!line.starts_with("daily_first_open") && !line.starts_with("@first1"))
                retention.push_back(std::to_string(day - 1) + " " + line);
    }
    EXPECT_EQ(retention, (Lines{"3 retention_d3", "3 @ret3d3", "7 retention_d7", "14 retention_d14"}));
}

TEST(AnalyticsManager, AdRetentionEventsOncePerKindOnDaysThreeSevenAndFourteen)
{
    Installation install;
    const auto ads = [&install](const char* at)
    {
        install.now = At(at);
        install.sink.Clear();
        m3::AnalyticsManager m = install.Manager();
        // Moves the day counter on, which the ad events depend on. The lines it sends itself are
        // cleared next, so that only ad lines are compared.
        m.Log_Retention();
        install.sink.Clear();
        // The second round must add nothing: each kind of ad is reported once for its retention
        // day.
        for (int i = 0; i < 2; ++i)
        {
            m.Log_Retention_inter_ad();
            m.Log_Retention_reward_ad();
        }
        m3::AnalyticsManager again = install.Manager(); // a second start the same day remembers the flags
        again.Log_Retention_inter_ad();
        again.Log_Retention_reward_ad();
        return install.sink.lines;
    };
    // The days must be played in order without a gap, since a skipped day would set the counter to
    // -1 and end the ad events too. 1 May is day 0, so 4 May is day 3.
    EXPECT_EQ(ads("2027-05-01T10:00:00"), Lines{});
    EXPECT_EQ(ads("2027-05-02T10:00:00"), Lines{});
    EXPECT_EQ(ads("2027-05-03T10:00:00"), Lines{});
    EXPECT_EQ(ads("2027-05-04T10:00:00"), (Lines{"inter_ad_retention_d3", "reward_ad_retention_d3"}));
    for (const char* day : {"2027-05-05T10:00:00", "2027-05-06T10:00:00", "2027-05-07T10:00:00"})
        (void)ads(day);
    // 8 May is day 7. The three starts before it were made just to keep the row unbroken, and
    // their lines are not checked.
    EXPECT_EQ(ads("2027-05-08T10:00:00"), (Lines{"inter_ad_retention_d7", "reward_ad_retention_d7"}));
}

// A whole first clear of stage 1, then the rate tables, the milestones and the boosters.
TEST(AnalyticsManager, StageEventsCarryTheCatalogueNamesRatesStarsAndMilestones)
{
    Installation install;
    m3::AnalyticsManager m = install.Manager();
    install.sink.Clear();
    // The second argument is the count so far: 0 marks the very first entry and sends
    // "Stage_Enter_0001", while 1 sends nothing.
    m.LogEvent_Enter(1, 0);
    m.LogEvent_Enter(1, 1); // only the very first entry is marked
    m.LogEvent_Play(1, 1);
    // The first clear of stage 1 sends two events, the marked one with the count and the general
    // one with the rate, here 1 of 1, so 100.
    m.LogEvent_Clear(1, 1, 1);
    m.LogEvent_Continue(1, 0);
    m.LogEvent_Score(1, 4200);
    m.LogEvent_Star(1, 2);
    EXPECT_EQ(install.sink.lines,
              (Lines{"Stage_Enter_0001", "Stage_Play_0001 Stage=1 Count=1", "Stage_Play Stage=1 Count=1",
                     "Stage_Clear_0001 Stage=1 Count=1", "Stage_Clear Stage=1 Rate=100",
                     "Stage_Continue Stage=1 Count=0", "Stage_Score Stage=1 Score=4200", "Stage_Star Stage=1 Star=2"}));

    struct Rate
    {
        int count, plays;
        const char* clear;
        const char* fail;
    };
    // The rate is count * 100 / plays, cut to a whole number: 1 of 3 gives 33 and 2 of 3 gives 66,
    // not 67. With no plays the result is 0 instead of a division by zero. Stage 7 is neither the
    // first stage nor a milestone, so each call sends a single line.
    for (const Rate& r : {Rate{1, 3, "Stage_Clear Stage=7 Rate=33", "Stage_Fail Stage=7 Rate=33"},
                          Rate{2, 3, "Stage_Clear Stage=7 Rate=66", "Stage_Fail Stage=7 Rate=66"},
                          Rate{5, 0, "Stage_Clear Stage=7 Rate=0", "Stage_Fail Stage=7 Rate=0"}})
    {
        install.sink.Clear();
        m.LogEvent_Clear(7, r.count, r.plays);
        m.LogEvent_Fail(7, r.count, r.plays);
        EXPECT_EQ(install.sink.lines, (Lines{r.clear, r.fail}));
    }

    install.sink.Clear();
    m.LogEvent_Play(1, 2); // a second play of stage 1 is no longer the first
    m.LogEvent_Clear(1, 1, 2);
    // A milestone with a token sends three lines in this order: the rate, "@clr050" and
    // "StageClear_50".
    m.LogEvent_Clear(50, 1, 1);  // with a token
    m.LogEvent_Clear(100, 1, 1); // without one: only the analytics event
    m.LogEvent_Clear(51, 1, 1);  // not a milestone
    m.LogEvent_CashItem_H(9, 2);
    m.LogEvent_CashItem_B(9, 1);
    m.LogEvent_CashItem_L(9, 3);
    m.LogDayCounter(4, 9);
    m.LogEvent_PlayTime(9, 75);
    // The place becomes the name of the parameter, with the value 1. UseGold works alike, with the
    // item as the name and the amount of gold as the value.
    m.LogEvent_AdLocation(0, "Shop_Validate");
    m.LogEvent_UseGold(9, "Item_2", 900);
    EXPECT_EQ(install.sink.lines,
              (Lines{"Stage_Play Stage=1 Count=2", "Stage_Clear Stage=1 Rate=50", "Stage_Clear Stage=50 Rate=100",
                     "@clr050", "StageClear_50", "Stage_Clear Stage=100 Rate=100", "StageClear_100",
                     "Stage_Clear Stage=51 Rate=100", "Item_Use Stage=9 CashItem_H=2", "Item_Use Stage=9 CashItem_B=1",
                     "Item_Use Stage=9 CashItem_L=3", "Day_Counter Day=4 Stage=9", "Stage_PlayTime Stage=9 Time=75",
                     "Ad_Location Stage=0 Shop_Validate=1", "Gold_Use Stage=9 Item_2=900"}));
}

TEST(AnalyticsManager, AdAttributionAndRevenue)
{
    Installation install;
    m3::AnalyticsManager m = install.Manager();
    install.sink.Clear();
    m.ShowInterstitialLog();
    m.ShowRewardedVideoLog();
    // One call makes two reports: the revenue itself, with the network also as a parameter, and
    // the revenue token with the place.
    m.LogAdRevenue("adsdk", 0.0025, "USD", "NetA", "reward");
    // With an empty network the parameter is left out, and the recorded line ends in the blank
    // that follows the currency.
    m.LogAdRevenue("adsdk", 0.5, "EUR", "", "top");
    EXPECT_EQ(install.sink.lines, (Lines{"@inter1", "@rewar1", "$adsdk 0.002500 USD NetA network=NetA",
                                         "@reven1 place=reward", "$adsdk 0.500000 EUR ", "@reven1 place=top"}));
}

TEST(AnalyticsManager, ConsentEventsOnceAcrossARestart)
{
    Installation install;
    // The sink is not cleared between the two runs, so the single pair of lines shows that neither
    // the repeated call nor the new manager sent the events again.
    for (int run = 0; run < 2; ++run)
    {
        m3::AnalyticsManager m = install.Manager();
        m.LogEvent_Consent_UI_Request();
        m.LogEvent_Consent_UI_Request();
        m.LogEvent_Consent_UI_Yes();
    }
    EXPECT_EQ(install.sink.lines, (Lines{"UMP_Consent_UI_Request", "UMP_Consent_UI_Yes"}));
}

TEST(AnalyticsManager, ADamagedRecordIsReplacedByDefaultsAndSavedAtOnce)
{
    // Three ways to be unreadable: text that is not JSON, a number field holding text, and a date
    // that does not parse. In each case the whole record is replaced, not just the bad field.
    for (const char* stored : {"not json", R"({"m_retentionCounter":"three"})", R"({"m_dailyFirstOpen":"yesterday"})"})
    {
        SCOPED_TRACE(stored);
        Installation install;
        install.prefs.SetString("LogDataSave", stored);
        // Set before the manager is made, because the default record is derived from the current
        // time.
        install.now = At("2027-02-10T10:00:00");
        m3::AnalyticsManager m = install.Manager();
        EXPECT_EQ(m.Record(), m3::AnalyticsManager::LogDataSave::New(install.now));
        std::string error;
        // Read straight from the store before any event is logged, so the defaults must have been
        // saved while the manager was starting.
        const auto saved =
            m3::AnalyticsManager::LogDataSave::FromJsonText(install.prefs.GetString("LogDataSave", ""), error);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, m.Record());
        // The default is one day before now, 9 February for a start on the 10th, so the first open
        // of the current day still counts as new.
        EXPECT_EQ(saved->m_dailyFirstOpen, At("2027-02-09T10:00:00"));
    }
}

TEST(AnalyticsManager, LogScreenIsSetOnTheFirstQuitOnly)
{
    Installation install;
    m3::AnalyticsManager first = install.Manager();
    EXPECT_EQ(first.isLogScreen, 0);
    first.LogScreen("WorldMap Screen", -1);
    // Quitting writes the flag to the store. The manager read it as 0 when it was made, and the
    // next one reads 1.
    first.OnApplicationQuit();
    EXPECT_EQ(install.prefs.GetInt("LogScreen", 0), 1);
    EXPECT_EQ(install.Manager().isLogScreen, 1);
    EXPECT_TRUE(install.sink.lines.empty()); // screen views send nothing
}

TEST(AnalyticsTokens, ReadFromConfigWithEmptyAndBrokenValues)
{
    std::string error;
    const m3::AnalyticsTokens t = m3::AnalyticsTokens::FromJsonText(
        R"({"log_first_open":"abc123","log_retention_d2":"","log_stage_clear_2000":"zz2000","log_ad_revenue":7})",
        error);
    EXPECT_EQ(t.log_first_open, "abc123");
    EXPECT_EQ(t.log_retention_d2, "");
    EXPECT_EQ(t.log_stage_clear.back(), "zz2000");
    EXPECT_EQ(t.log_ad_revenue, "");
    // A value of the wrong type leaves its own token empty and is named in the error, while the
    // keys around it are still read.
    EXPECT_NE(error.find("log_ad_revenue"), std::string::npos);
}

// The process id keeps test runs side by side out of each other's folder. Removing the folder
// first clears what an earlier run with the same id may have left.
std::filesystem::path TestDir(const std::string& name)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A missing file gives an empty list, and the callers' at(0) or size check then fails the test.
Lines ReadLines(const std::filesystem::path& file)
{
    Lines lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(JsonLinesSinks, OneObjectPerEventWithTimeNameAndParametersRotatedPastTheLimit)
{
    const auto dir = TestDir("m3-jsonl");
    // A fixed clock, so the written time can be compared exactly; the sink adds the "Z" for UTC.
    const m3::UtcClock clock = [] { return At("2027-01-04T16:00:00"); };
    m3::JsonLinesAnalyticsSink analytics(dir / "analytics.jsonl", clock, 300);
    // The types are spelled out because they decide the JSON: the integer is written as a number,
    // the string as text.
    const m3::AnalyticsParam params[] = {{"Stage", std::int64_t{12}}, {"date", std::string("27-01-04")}};
    analytics.LogEvent("Stage_Play", params);
    const auto first = nlohmann::json::parse(ReadLines(dir / "analytics.jsonl").at(0));
    EXPECT_EQ(first["time"], "2027-01-04T16:00:00Z");
    EXPECT_EQ(first["name"], "Stage_Play");
    EXPECT_EQ(first["params"]["Stage"], 12);
    EXPECT_EQ(first["params"]["date"], "27-01-04");

    // Eleven events of roughly 90 bytes come to about 990, more than two files of 300 can hold, so
    // the oldest lines have to be dropped.
    for (int i = 0; i < 10; ++i)
        analytics.LogEvent("Stage_Play", params);
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 300u);
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl.1"), 300u);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl.2")); // one old file is kept, no more

    m3::JsonLinesAttributionSink attribution(dir / "attribution.jsonl", clock);
    const m3::CallbackParam place[] = {{"place", "top"}};
    attribution.TrackEvent("abc123", place);
    attribution.TrackAdRevenue({"adsdk", 0.25, "USD", "NetA"}, {});
    attribution.SetPushToken("tok");
    // Read while the sink is still open, so each event must reach the file as it is logged and not
    // wait in a buffer.
    const Lines lines = ReadLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["token"], "abc123");
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["place"], "top");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["adRevenue"]["revenue"], 0.25);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["pushToken"], "tok");
    std::filesystem::remove_all(dir);
}

} // namespace
