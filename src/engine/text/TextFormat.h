#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace eng
{

// One argument of Format: a whole number, a real number or a text.
class FormatArg
{
public:
    template <std::integral T> FormatArg(T v) : m_value(static_cast<long long>(v)) {}    // NOLINT: implicit on purpose
    template <std::floating_point T> FormatArg(T v) : m_value(static_cast<double>(v)) {} // NOLINT
    FormatArg(std::string_view v) : m_value(std::string(v)) {}                           // NOLINT
    FormatArg(const std::string& v) : m_value(v) {}                                      // NOLINT
    FormatArg(const char* v) : m_value(std::string(v ? v : "")) {}                       // NOLINT

    [[nodiscard]] std::string ToString(std::string_view format) const;

private:
    std::variant<long long, double, std::string> m_value;
};

// Replaces {i} by argument i and {i:format} by argument i in that format. Formats: zeros give the minimum number of
// integer digits ("00": 5 -> "05"), a point and zeros the decimals ("0.0"), "N<d>" thousands separators with d
// decimals. "{{" and "}}" are literal braces. A placeholder with a bad index or an unknown format is left as written,
// so a broken pattern still shows something readable.
[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args> [[nodiscard]] std::string Format(std::string_view pattern, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)}; // the extra entry avoids a zero-size array
    return FormatList(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace eng
