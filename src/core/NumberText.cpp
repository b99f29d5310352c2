/*
 * Converts table and preference text to numbers, and floats back to text, through from_chars and
 * to_chars, so the locale plays no part. Both integer parsers share one template that trims, takes
 * off the sign and range-checks the magnitude; the float parser trims the same way but leaves a
 * minus to from_chars. Text that is not consumed to its end gives nullopt.
 */
#include "core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace m3::NumberText
{

namespace
{

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class T> std::optional<T> ParseInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign, so "- 5", "+-5" and a lone "-" end here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Parse the magnitude one width up so that the most negative value is accepted.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    const auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!negative && magnitude > maxPositive) return std::nullopt;
    if (negative && magnitude > maxPositive + 1) return std::nullopt;
    // Lowering the magnitude before negating avoids overflow: -2147483648 becomes -2147483647 - 1.
    // For "-0" the subtraction wraps, converts to -1 and still yields 0.
    if (negative) return static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
    return static_cast<T>(magnitude);
}

} // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text)
{
    text = Trim(text);
    // from_chars accepts a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite test.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatFloat(float value)
{
    std::array<char, 32> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

} // namespace m3::NumberText
