/*
 * Fills numbered placeholders in a pattern with formatted arguments. FormatList scans the pattern
 * once from left to right, copies plain characters and hands each valid placeholder to
 * FormatArg::ToString. There texts come out unchanged, while numbers with a format go through
 * ParseFormat and then FormatInteger or FormatReal, which both leave padding, grouping and sign to
 * Assemble. A format is parsed twice: by FormatList to decide whether the placeholder is usable,
 * then by ToString to apply it.
 */
#include "engine/text/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace eng
{

namespace
{

constexpr int kMaxDigits = 30; // bounds the padding a format may ask for

struct NumberFormat
{
    int minIntDigits = 1;
    int decimals = 0;
    bool grouping = false;
};

// Returns nullopt for an unknown format. "N" alone means two decimals, "00.0" gives minIntDigits 2
// and decimals 1, and ".00" gives minIntDigits 0.
std::optional<NumberFormat> ParseFormat(std::string_view format)
{
    NumberFormat s;
    if (format.empty()) return s;
    if (format[0] == 'N' || format[0] == 'n')
    {
        s.grouping = true;
        if (format.size() == 1)
        {
            s.decimals = 2;
            return s;
        }
        int d = 0;
        for (char c : format.substr(1))
        {
            if (c < '0' || c > '9') return std::nullopt;
            d = d * 10 + (c - '0');
            // Tested after every digit, so d cannot overflow however long the digit run is.
            if (d > kMaxDigits) return std::nullopt;
        }
        s.decimals = d;
        return s;
    }
    const std::size_t point = format.find('.');
    const std::string_view intPart = format.substr(0, point);
    const std::string_view decPart = point == std::string_view::npos ? std::string_view{} : format.substr(point + 1);
    if (intPart.empty() && decPart.empty()) return std::nullopt;
    for (std::string_view part : {intPart, decPart})
        for (char c : part)
            if (c != '0') return std::nullopt;
    if (intPart.size() > kMaxDigits || decPart.size() > kMaxDigits) return std::nullopt;
    s.minIntDigits = intPart.empty() ? 0 : static_cast<int>(intPart.size());
    s.decimals = static_cast<int>(decPart.size());
    return s;
}

std::string Group(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // The comma depends on the digits still to come: "1234567" gets one at i = 1 and i = 4,
        // giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Assemble(bool negative, std::string intDigits, std::string_view decDigits, const NumberFormat& s)
{
    // Under ".0" the value 0.5 becomes ".5".
    if (intDigits == "0" && s.minIntDigits == 0) intDigits.clear();
    while (static_cast<int>(intDigits.size()) < s.minIntDigits)
        intDigits.insert(intDigits.begin(), '0');
    std::string out = negative ? "-" : "";
    out += s.grouping ? Group(intDigits) : intDigits;
    if (!decDigits.empty())
    {
        out.push_back('.');
        out += decDigits;
    }
    return out;
}

std::string FormatInteger(long long v, const NumberFormat& s)
{
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also covers the smallest long long, whose magnitude does not
    // fit the signed type.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(v) : v;
    return Assemble(negative, std::to_string(magnitude), std::string(static_cast<std::size_t>(s.decimals), '0'), s);
}

// The magnitude gets a tiny relative nudge before fmt rounds it, which lifts a tie just above the
// midpoint: 0.125 with two decimals gives 0.13, where ties to even would give 0.12.
std::string FormatReal(double v, const NumberFormat& s)
{
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    // Rounds half away from zero, as players expect from "2.5 -> 3", not to even.
    std::string fixed = fmt::format("{:.{}f}", std::fabs(v) + std::fabs(v) * 1e-15, s.decimals);
    const std::size_t point = fixed.find('.');
    std::string intDigits = fixed.substr(0, point);
    const std::string decDigits = point == std::string::npos ? std::string{} : fixed.substr(point + 1);
    // A value that rounds to zero loses its minus sign: -0.04 with one decimal gives "0.0".
    const bool allZero =
        intDigits.find_first_not_of('0') == std::string::npos && decDigits.find_first_not_of('0') == std::string::npos;
    return Assemble(v < 0 && !allZero, intDigits, decDigits, s);
}

} // namespace

std::string FormatArg::ToString(std::string_view format) const
{
    if (const auto* text = std::get_if<std::string>(&m_value)) return *text;
    if (format.empty())
    {
        if (const auto* i = std::get_if<long long>(&m_value)) return std::to_string(*i);
        return fmt::format("{}", std::get<double>(m_value));
    }
    const std::optional<NumberFormat> s = ParseFormat(format);
    if (!s) return {};
    if (const auto* i = std::get_if<long long>(&m_value)) return FormatInteger(*i, *s);
    return FormatReal(std::get<double>(m_value), *s);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size())
    {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}".
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c != '{')
        {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos)
        {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view inner = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = inner.find(':');
        const std::string_view indexText = inner.substr(0, colon);
        const std::string_view format = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        std::size_t index = 0;
        bool valid = !indexText.empty() && indexText.size() <= 4;
        for (char d : indexText)
        {
            valid = valid && d >= '0' && d <= '9';
            // A character that is no digit makes this number meaningless, but valid is already
            // false then and index goes unused.
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        // The format is checked for text arguments too, although ToString ignores it there:
        // "{0:abc}" stays as written even for a text.
        valid = valid && index < args.size() && (format.empty() || ParseFormat(format).has_value());
        if (valid)
            out += args[index].ToString(format);
        else
            out.append(pattern.substr(i, close - i + 1));
        i = close + 1;
    }
    return out;
}

} // namespace eng
