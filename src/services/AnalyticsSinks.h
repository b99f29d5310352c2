#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace m3
{

// One parameter of an analytics event: a 64-bit integer or a text.
struct AnalyticsParam
{
    std::string name;
    std::variant<std::int64_t, std::string> value;
    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

// A callback parameter of an attribution event.
using CallbackParam = std::pair<std::string, std::string>;

// An ad impression's revenue as the attribution service takes it.
struct AdRevenueRecord
{
    std::string source;   // the revenue source (the ad SDK)
    double revenue = 0.0; // in units of the currency
    std::string currency;
    std::string network; // the mediation adapter that served the ad; empty when unknown
    friend bool operator==(const AdRevenueRecord&, const AdRevenueRecord&) = default;
};

// The analytics service: named events with up to two parameters.
class IAnalyticsSink
{
public:
    virtual ~IAnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParam> params) = 0;
};

// The attribution service: events by token, ad revenue and the device's push token.
class IAttributionSink
{
public:
    virtual ~IAttributionSink() = default;
    virtual void TrackEvent(std::string_view token, std::span<const CallbackParam> params) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record, std::span<const CallbackParam> params) = 0;
    // The token is the device's address for push messages: it is kept here and nowhere else.
    virtual void SetPushToken(std::string_view token) = 0;
};

// A JSON-lines file that never grows without bound: once the next line would take it past maxBytes, it moves to
// "<name>.1" (replacing an older one) and a new file starts. A file that cannot be written drops the line with one
// log line per run, never a crash.
class JsonLinesFile
{
public:
    JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes);
    void Append(std::string_view line); // without the newline
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::uintmax_t m_maxBytes;
    bool m_warned = false;
};

// Seconds since 1970 in UTC; the lines' "time".
using UtcClock = std::function<std::int64_t()>;

inline constexpr std::uintmax_t kAnalyticsFileBytes = 4u << 20; // 4 MiB before a file is rotated

// The desktop's analytics service: one line per event, {"time", "name", "params"}, in "analytics.jsonl".
class JsonLinesAnalyticsSink final : public IAnalyticsSink
{
public:
    JsonLinesAnalyticsSink(std::filesystem::path path, UtcClock clock, std::uintmax_t maxBytes = kAnalyticsFileBytes);
    void LogEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

private:
    JsonLinesFile m_file;
    UtcClock m_clock;
};

// The desktop's attribution service, in "attribution.jsonl": {"time", "token", "params"} per event,
// {"time", "adRevenue", "params"} per revenue record and {"time", "pushToken"} when the device's token arrives.
class JsonLinesAttributionSink final : public IAttributionSink
{
public:
    JsonLinesAttributionSink(std::filesystem::path path, UtcClock clock, std::uintmax_t maxBytes = kAnalyticsFileBytes);
    void TrackEvent(std::string_view token, std::span<const CallbackParam> params) override;
    void TrackAdRevenue(const AdRevenueRecord& record, std::span<const CallbackParam> params) override;
    void SetPushToken(std::string_view token) override;

private:
    JsonLinesFile m_file;
    UtcClock m_clock;
};

// Both services in memory, for tests: every event in order as "name" or "name a=1 b=text", attribution events as
// "@token" with their callback parameters, revenue as "$source revenue currency network".
class RecordingAnalyticsSink final : public IAnalyticsSink, public IAttributionSink
{
public:
    void LogEvent(std::string_view name, std::span<const AnalyticsParam> params) override;
    void TrackEvent(std::string_view token, std::span<const CallbackParam> params) override;
    void TrackAdRevenue(const AdRevenueRecord& record, std::span<const CallbackParam> params) override;
    void SetPushToken(std::string_view token) override { pushToken = token; }

    std::vector<std::string> lines; // analytics and attribution together, in call order
    std::string pushToken;
    void Clear() { lines.clear(); }
};

} // namespace m3
