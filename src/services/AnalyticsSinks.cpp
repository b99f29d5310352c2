/*
 * Writes analytics events, attribution events, ad revenue and the push token as one-line JSON
 * objects appended to files, or collects them as flat text lines in memory. The two file sinks
 * build an ordered object, stamp it from their clock, serialise it and pass the text to their own
 * JsonLinesFile, which rotates before it writes. The recording sink has no clock or file, so its
 * lines depend on the call's arguments alone.
 */
#include "services/AnalyticsSinks.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "engine/core/Log.h"

namespace m3
{
namespace
{

// A name given twice keeps its first position but takes the last text.
nlohmann::ordered_json Params(std::span<const CallbackParam> params)
{
    // Starting from an object makes an empty list come out as {} and not as null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, text] : params)
        j[name] = text;
    return j;
}

// Without a clock the stamp is that of second 0.
std::string Stamp(const UtcClock& clock) { return TimeManager::FormatStamp(clock ? clock() : 0, true); }

// Indent -1 keeps the object on one line, and line breaks inside texts are escaped, so one record
// stays one line.
std::string Dump(const nlohmann::ordered_json& j)
{
    // Texts come from the game and from the tables; a broken byte must not end the line's writing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : m_path(std::move(path)), m_maxBytes(maxBytes)
{
}

void JsonLinesFile::Append(std::string_view line)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(m_path, ec);
    // The 1 is the newline. With a limit of 100 and 90 bytes on disk, a line of 9 still fits
    // (exactly 100) and one of 10 rotates. A missing file sets ec and skips this; an empty one
    // takes even an oversized line.
    if (!ec && size > 0 && size + line.size() + 1 > m_maxBytes)
    {
        std::filesystem::path old = m_path;
        old += ".1";
        std::filesystem::rename(m_path, old, ec);
        if (ec) std::filesystem::remove(m_path, ec); // a file that cannot move aside still must not grow
    }
    // Binary mode keeps the newline at one byte on Windows too, as the size sum above assumes.
    std::ofstream out(m_path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // Only the warning is limited to once per object; later calls still try to open the file.
    if (!out && !m_warned)
    {
        m_warned = true;
        eng::LogWarn("analytics", "cannot write " + m_path.string() + "; its events are dropped");
    }
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path path, UtcClock clock, std::uintmax_t maxBytes)
    : m_file(std::move(path), maxBytes), m_clock(std::move(clock))
{
}

void JsonLinesAnalyticsSink::LogEvent(std::string_view name, std::span<const AnalyticsParam> params)
{
    nlohmann::ordered_json j;
    j["time"] = Stamp(m_clock);
    j["name"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // The visit keeps the type: an integer becomes a JSON number, a text a JSON string.
    for (const AnalyticsParam& param : params)
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    j["params"] = std::move(p);
    m_file.Append(Dump(j));
}

JsonLinesAttributionSink::JsonLinesAttributionSink(std::filesystem::path path, UtcClock clock, std::uintmax_t maxBytes)
    : m_file(std::move(path), maxBytes), m_clock(std::move(clock))
{
}

void JsonLinesAttributionSink::TrackEvent(std::string_view token, std::span<const CallbackParam> params)
{
    nlohmann::ordered_json j;
    j["time"] = Stamp(m_clock);
    j["token"] = token;
    j["params"] = Params(params);
    m_file.Append(Dump(j));
}

void JsonLinesAttributionSink::TrackAdRevenue(const AdRevenueRecord& record, std::span<const CallbackParam> params)
{
    nlohmann::ordered_json j;
    j["time"] = Stamp(m_clock);
    // A list of pairs that each start with a text becomes a JSON object, not an array. A revenue
    // that is not finite is written as null.
    j["adRevenue"] = {{"source", record.source},
                      {"revenue", record.revenue},
                      {"currency", record.currency},
                      {"network", record.network}};
    j["params"] = Params(params);
    m_file.Append(Dump(j));
}

void JsonLinesAttributionSink::SetPushToken(std::string_view token)
{
    nlohmann::ordered_json j;
    j["time"] = Stamp(m_clock);
    j["pushToken"] = token;
    m_file.Append(Dump(j));
}

void RecordingAnalyticsSink::LogEvent(std::string_view name, std::span<const AnalyticsParam> params)
{
    std::string line(name);
    for (const AnalyticsParam& p : params)
    {
        line += " " + p.name + "=";
        if (const auto* n = std::get_if<std::int64_t>(&p.value))
            line += std::to_string(*n);
        else
            line += std::get<std::string>(p.value);
    }
    lines.push_back(std::move(line));
}

void RecordingAnalyticsSink::TrackEvent(std::string_view token, std::span<const CallbackParam> params)
{
    std::string line = "@" + std::string(token);
    for (const auto& [name, text] : params)
        line += " " + name + "=" + text;
    lines.push_back(std::move(line));
}

void RecordingAnalyticsSink::TrackAdRevenue(const AdRevenueRecord& r, std::span<const CallbackParam> params)
{
    // std::to_string gives six decimals, so 0.0125 is recorded as "0.012500"; an empty network
    // leaves a trailing space.
    std::string line = "$" + r.source + " " + std::to_string(r.revenue) + " " + r.currency + " " + r.network;
    for (const auto& [name, text] : params)
        line += " " + name + "=" + text;
    lines.push_back(std::move(line));
}

} // namespace m3
