/*
 * Sends game events to an analytics sink and an attribution sink, and keeps a small saved record
 * of what has been sent. Stage, item and ad events pass straight through the LogEvent and
 * TrackEvent helpers, which drop them when their sink is null. Retention, daily and consent events
 * first go through Record, which loads or creates the saved record, and then check its flags so
 * that they aren't repeated. Retention depends on calendar days: GetRetentionCounter brings the
 * count up to date before the events read it.
 */
#include "services/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsRecords.h"
#include "core/SaveJson.h"
#include "core/SceneContext.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace m3
{
namespace
{

constexpr TimeStamp kDay = 86400;
constexpr std::string_view kLogScreenKey = "LogScreen";

// Integer division rounds towards zero, so negative stamps are shifted first to round down. Stamp
// -1 becomes -86400 / 86400 = -1, the day before day 0; without the shift it would land in day 0.
TimeStamp FloorDay(TimeStamp t) { return (t >= 0 ? t : t - (kDay - 1)) / kDay; }

bool ReadStamp(const nlohmann::ordered_json& j, std::string_view key, TimeStamp& field, std::string& error)
{
    const auto it = j.find(key);
    // A missing or null key is no error and leaves the field at its default. A value that isn't a
    // string, or doesn't parse as a date, fails.
    if (it == j.end() || it->is_null()) return true;
    const std::optional<TimeStamp> t = it->is_string() ? TimeManager::ParseStamp(it->get<std::string>()) : std::nullopt;
    if (!t)
    {
        error = std::string(key) + " is not a date";
        return false;
    }
    field = *t;
    return true;
}

// "yy-MM-dd" of a local stamp.
std::string ShortDate(TimeStamp t) { return TimeManager::FormatStamp(t, false).substr(2, 8); }

} // namespace

// ---- Tokens ----

AnalyticsTokens AnalyticsTokens::FromJsonText(std::string_view text, std::string& error)
{
    AnalyticsTokens t;
    nlohmann::ordered_json j;
    if (!SaveJson::Parse(text, j, error)) return t;
    // A token of the wrong type sets error but doesn't stop the reading, so the other tokens
    // remain usable. If several are wrong, error names the last one.
    const auto read = [&](std::string_view key, std::string& field)
    {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        if (it->is_string())
            field = it->get<std::string>();
        else
            error = std::string(key) + " is not a text";
    };
    read("log_first_open", t.log_first_open);
    read("log_retention_d2", t.log_retention_d2);
    read("log_retention_d3", t.log_retention_d3);
    read("log_retention_d7", t.log_retention_d7);
    read("log_ad_rewardedvideo", t.log_ad_rewardedvideo);
    read("log_ad_interstitial", t.log_ad_interstitial);
    read("log_ad_revenue", t.log_ad_revenue);
    for (std::size_t i = 0; i < kMilestones.size(); ++i)
        read("log_stage_clear_" + std::to_string(kMilestones[i]), t.log_stage_clear[i]);
    return t;
}

// Problems are logged, not returned: without a readable file the tokens stay empty and the game
// runs on.
AnalyticsTokens AnalyticsTokens::Load(const std::filesystem::path& file)
{
    const auto text = eng::ReadWholeFile(file, 1 << 16);
    if (!text)
    {
        eng::LogWarn("analytics", "no attribution tokens (" + file.string() + ": " +
                                      std::string(eng::FileReadErrorText(text.Error())) +
                                      "); the events that need one are skipped");
        return {};
    }
    std::string error;
    AnalyticsTokens t = FromJsonText(text.Value(), error);
    if (!error.empty()) eng::LogWarn("analytics", "attribution tokens: " + error);
    return t;
}

// ---- The record ----

AnalyticsManager::LogDataSave AnalyticsManager::LogDataSave::New(TimeStamp now)
{
    LogDataSave r;
    // Dated a day back, so the first Log_Daily_First_Open sees a gap of 1 and sends its event on
    // the day the record is created.
    r.m_dailyFirstOpen = now - kDay;
    r.m_retentionTime = now;
    return r;
}

// The keys must match those in FromJsonText, which would silently leave a default where a key is
// missing.
std::string AnalyticsManager::LogDataSave::ToJsonText() const
{
    nlohmann::ordered_json j;
    j["m_dailyFirstOpen"] = TimeManager::FormatStamp(m_dailyFirstOpen, false);
    j["m_retentionTime"] = TimeManager::FormatStamp(m_retentionTime, false);
    j["m_retentionCounter"] = m_retentionCounter;
    j["m_retentionLog"] = m_retentionLog;
    j["m_ump_consent_ui_request"] = m_ump_consent_ui_request;
    j["m_ump_consent_ui_yes"] = m_ump_consent_ui_yes;
    return SaveJson::Dump(j);
}

std::optional<AnalyticsManager::LogDataSave> AnalyticsManager::LogDataSave::FromJsonText(std::string_view text,
                                                                                         std::string& error)
{
    nlohmann::ordered_json j;
    if (!SaveJson::Parse(text, j, error)) return std::nullopt;
    LogDataSave r;
    // Reading stops at the first bad field and the whole record is rejected, unlike the tokens,
    // which are kept one by one.
    if (!ReadStamp(j, "m_dailyFirstOpen", r.m_dailyFirstOpen, error) ||
        !ReadStamp(j, "m_retentionTime", r.m_retentionTime, error) ||
        !SaveJson::ReadInt(j, "m_retentionCounter", r.m_retentionCounter, error) ||
        !SaveJson::ReadBoolArray(j, "m_retentionLog", r.m_retentionLog.data(), r.m_retentionLog.size(), error) ||
        !SaveJson::ReadInt(j, "m_ump_consent_ui_request", r.m_ump_consent_ui_request, error) ||
        !SaveJson::ReadInt(j, "m_ump_consent_ui_yes", r.m_ump_consent_ui_yes, error))
        return std::nullopt;
    if (r.m_retentionCounter < -1) r.m_retentionCounter = -1; // any negative count means a day was missed
    return r;
}

// ---- Life ----

AnalyticsManager* AnalyticsManager::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<AnalyticsManager>() : nullptr;
}

void AnalyticsManager::Begin()
{
    // Reads 0 until a session has ended through OnApplicationQuit, which stores 1 for the sessions
    // after it.
    isLogScreen = prefs ? prefs->GetInt(kLogScreenKey, 0) : 0;
    (void)Record();
}

const AnalyticsManager::LogDataSave& AnalyticsManager::Record()
{
    // After the first call the record stays in memory. Other methods call Record before they
    // dereference m_logDataSave, which is empty until then.
    if (m_logDataSave) return *m_logDataSave;
    if (prefs) m_logDataSave = LoadFromPlayerPrefs<LogDataSave>(*prefs, LogDataSave::kRecordKey);
    // A record that is missing or can't be read is replaced by a new one, saved at once so that
    // its dates hold for the next start.
    if (!m_logDataSave)
    {
        m_logDataSave = LogDataSave::New(Now());
        Save();
    }
    return *m_logDataSave;
}

void AnalyticsManager::Save()
{
    // Without prefs the record lives in memory only, and its once-only flags last for this run.
    if (prefs && m_logDataSave) (void)SaveToPlayerPrefs(*prefs, LogDataSave::kRecordKey, *m_logDataSave);
}

void AnalyticsManager::OnApplicationQuit()
{
    if (isLogScreen != 0 || !prefs) return;
    prefs->SetInt(kLogScreenKey, 1);
    (void)prefs->Save();
}

// ---- Low-level sends ----

void AnalyticsManager::LogEvent(std::string_view name)
{
    if (analytics) analytics->LogEvent(name, {});
}

void AnalyticsManager::LogEvent(std::string_view name, std::string_view label, std::string_view text)
{
    // The array lives only until this method returns, so a sink that wants to keep the parameters
    // has to copy them.
    const AnalyticsParam p[] = {{std::string(label), std::string(text)}};
    if (analytics) analytics->LogEvent(name, p);
}

void AnalyticsManager::LogEvent(std::string_view name, std::string_view label, std::int64_t value)
{
    const AnalyticsParam p[] = {{std::string(label), value}};
    if (analytics) analytics->LogEvent(name, p);
}

void AnalyticsManager::LogEvent(std::string_view name, std::string_view label1, std::int64_t value1,
                                std::string_view label2, std::int64_t value2)
{
    const AnalyticsParam p[] = {{std::string(label1), value1}, {std::string(label2), value2}};
    if (analytics) analytics->LogEvent(name, p);
}

void AnalyticsManager::TrackEvent(std::string_view token, std::initializer_list<CallbackParam> params)
{
    if (attribution) attribution->TrackEvent(token, std::span<const CallbackParam>(params.begin(), params.size()));
}

void AnalyticsManager::OnTokenReceived(std::string_view token)
{
    if (attribution) attribution->SetPushToken(token);
    // The log line leaves out the token itself.
    eng::LogInfo("analytics", "push messaging: a registration token arrived");
}

void AnalyticsManager::OnMessageReceived(std::string_view sender)
{
    eng::LogInfo("analytics", "push messaging: a message from " + std::string(sender));
}

// ---- Stage events ----

int AnalyticsManager::Rate(int count, int plays) { return plays == 0 ? 0 : count * 100 / plays; }

void AnalyticsManager::LogEvent_Enter(int stage, int plays)
{
    // Here plays is still 0 for a first visit, while LogEvent_Play and LogEvent_Clear test for 1,
    // with the first play already counted.
    if (stage == 1 && plays == 0) LogEvent("Stage_Enter_0001");
}

void AnalyticsManager::LogEvent_Play(int stage, int plays)
{
    // The first play of stage 1 sends two events, this one and the general one below.
    if (stage == 1 && plays == 1) LogEvent("Stage_Play_0001", "Stage", 1, "Count", 1);
    LogEvent("Stage_Play", "Stage", stage, "Count", plays);
}

void AnalyticsManager::LogEvent_Clear(int stage, int clears, int plays)
{
    if (stage == 1 && plays == 1) LogEvent("Stage_Clear_0001", "Stage", 1, "Count", 1);
    LogEvent("Stage_Clear", "Stage", stage, "Rate", Rate(clears, plays));
    for (std::size_t i = 0; i < AnalyticsTokens::kMilestones.size(); ++i)
    {
        if (stage != AnalyticsTokens::kMilestones[i]) continue;
        // The token only decides about the attribution event; the analytics event goes out without
        // one too. Its name carries the plain number, without the zero padding of
        // Stage_Clear_0001.
        if (!tokens.log_stage_clear[i].empty()) TrackEvent(tokens.log_stage_clear[i]);
        LogEvent("StageClear_" + std::to_string(stage));
    }
}

void AnalyticsManager::LogEvent_Fail(int stage, int fails, int plays)
{
    LogEvent("Stage_Fail", "Stage", stage, "Rate", Rate(fails, plays));
}

void AnalyticsManager::LogEvent_Continue(int stage, int continues)
{
    LogEvent("Stage_Continue", "Stage", stage, "Count", continues);
}

void AnalyticsManager::LogEvent_Score(int stage, int score) { LogEvent("Stage_Score", "Stage", stage, "Score", score); }

void AnalyticsManager::LogEvent_Star(int stage, int stars) { LogEvent("Stage_Star", "Stage", stage, "Star", stars); }

void AnalyticsManager::LogDayCounter(int days, int stage) { LogEvent("Day_Counter", "Day", days, "Stage", stage); }

void AnalyticsManager::CashItem(int stage, std::string_view label, int count)
{
    // The label serves as a parameter name: two CashItem_H used on stage 5 are sent as Stage = 5,
    // CashItem_H = 2. LogEvent_AdLocation and LogEvent_UseGold build their events the same way.
    LogEvent("Item_Use", "Stage", stage, label, count);
}

void AnalyticsManager::LogEvent_CashItem_H(int stage, int count) { CashItem(stage, "CashItem_H", count); }
void AnalyticsManager::LogEvent_CashItem_B(int stage, int count) { CashItem(stage, "CashItem_B", count); }
void AnalyticsManager::LogEvent_CashItem_L(int stage, int count) { CashItem(stage, "CashItem_L", count); }

void AnalyticsManager::LogEvent_PlayTime(int stage, int seconds)
{
    LogEvent("Stage_PlayTime", "Stage", stage, "Time", seconds);
}

// ---- Ads and coins ----

void AnalyticsManager::LogEvent_AdLocation(int stage, std::string_view location)
{
    LogEvent("Ad_Location", "Stage", stage, location, 1);
}

void AnalyticsManager::LogEvent_UseGold(int stage, std::string_view type, int coins)
{
    LogEvent("Gold_Use", "Stage", stage, type, coins);
}

void AnalyticsManager::ShowInterstitialLog() { TrackEvent(tokens.log_ad_interstitial); }

void AnalyticsManager::ShowRewardedVideoLog() { TrackEvent(tokens.log_ad_rewardedvideo); }

void AnalyticsManager::LogAdRevenue(std::string_view source, double revenue, std::string_view currency,
                                    std::string_view network, std::string_view place)
{
    // The amount is in whole currency units, as AdNetworkManager converts it before the call. The
    // record names the network even when it is empty; the extra parameter is added only when it
    // isn't.
    if (attribution)
    {
        const AdRevenueRecord record{std::string(source), revenue, std::string(currency), std::string(network)};
        std::vector<CallbackParam> params;
        if (!network.empty()) params.emplace_back("network", std::string(network));
        attribution->TrackAdRevenue(record, params);
    }
    TrackEvent(tokens.log_ad_revenue, {{"place", std::string(place)}});
}

// ---- Days ----

int AnalyticsManager::CalendarDayGap(TimeStamp from, TimeStamp to)
{
    // Counts midnights passed, not spans of 24 hours: from 86399 to 86400 is one second but a gap
    // of 1, and from 0 to 86399 is 0. A clock set back across midnight gives a negative gap.
    return static_cast<int>(FloorDay(to) - FloorDay(from));
}

int AnalyticsManager::GetRetentionCounter()
{
    (void)Record();
    LogDataSave& r = *m_logDataSave;
    if (r.m_retentionCounter < 0) return -1;
    const TimeStamp now = Now();
    const int gap = CalendarDayGap(r.m_retentionTime, now);
    // Only consecutive days count. With the last stamp on day 10, day 11 adds one, clears the
    // flags for the new day's events and measures the next gap from there; day 12 breaks the run.
    // A gap of 0 or less changes nothing.
    if (gap == 1)
    {
        r.m_retentionTime = now;
        ++r.m_retentionCounter;
        r.m_retentionLog.fill(false);
        Save();
    }
    else if (gap > 1)
    {
        // The run can't recover: from here on the check at the top returns -1 for this record.
        r.m_retentionCounter = -1;
        r.m_retentionLog.fill(true); // saved with the record's next save
    }
    return r.m_retentionCounter;
}

void AnalyticsManager::Log_Retention()
{
    const int counter = GetRetentionCounter();
    if (counter < 0) return;
    bool& done = m_logDataSave->m_retentionLog[static_cast<std::size_t>(RetentionLog::retention)];
    if (done) return;
    // Marked and saved before sending, so a run cut short doesn't send the event twice. The flag
    // is also set on days without an event of their own.
    done = true;
    Save();
    switch (counter)
    {
    case 2:
        if (!tokens.log_retention_d2.empty()) TrackEvent(tokens.log_retention_d2);
        break;
    case 3:
        LogEvent("retention_d3");
        if (!tokens.log_retention_d3.empty()) TrackEvent(tokens.log_retention_d3);
        break;
    case 7:
        LogEvent("retention_d7");
        if (!tokens.log_retention_d7.empty()) TrackEvent(tokens.log_retention_d7);
        break;
    case 14:
        LogEvent("retention_d14");
        break;
    default:
        break;
    }
}

void AnalyticsManager::RetentionAd(RetentionLog kind, std::string_view prefix)
{
    const int counter = GetRetentionCounter();
    // Other days return before the flag is touched. Each kind has its own flag, so on day 7 the
    // first interstitial sends inter_ad_retention_d7 and the first rewarded ad can still send its
    // own event.
    if (counter != 3 && counter != 7 && counter != 14) return;
    bool& done = m_logDataSave->m_retentionLog[static_cast<std::size_t>(kind)];
    if (done) return;
    done = true;
    Save();
    LogEvent(std::string(prefix) + std::to_string(counter));
}

void AnalyticsManager::Log_Retention_inter_ad() { RetentionAd(RetentionLog::inter_ad, "inter_ad_retention_d"); }

void AnalyticsManager::Log_Retention_reward_ad() { RetentionAd(RetentionLog::reward_ad, "reward_ad_retention_d"); }

void AnalyticsManager::Log_Daily_First_Open()
{
    (void)Record();
    LogDataSave& r = *m_logDataSave;
    const TimeStamp now = Now();
    // A clock set back gives a negative gap and sends nothing until the calendar passes the stored
    // day.
    if (CalendarDayGap(r.m_dailyFirstOpen, now) <= 0) return;
    r.m_dailyFirstOpen = now;
    Save();
    const std::string date = ShortDate(now);
    LogEvent("daily_first_open", "date", date);
    TrackEvent(tokens.log_first_open, {{"date", date}});
}

// ---- Consent and screens ----

void AnalyticsManager::LogEvent_Consent_UI_Request()
{
    (void)Record();
    // Sent once in the life of the record, however often the player presses the consent button and
    // ConsentFormShow calls this.
    if (m_logDataSave->m_ump_consent_ui_request > 0) return;
    LogEvent("UMP_Consent_UI_Request");
    m_logDataSave->m_ump_consent_ui_request = 1;
    Save();
}

void AnalyticsManager::LogEvent_Consent_UI_Yes()
{
    (void)Record();
    if (m_logDataSave->m_ump_consent_ui_yes > 0) return;
    LogEvent("UMP_Consent_UI_Yes");
    m_logDataSave->m_ump_consent_ui_yes = 1;
    Save();
}

void AnalyticsManager::LogScreen(std::string_view screen, int stage)
{
    (void)screen, (void)stage; // the screen views are not sent anywhere
}

} // namespace m3
