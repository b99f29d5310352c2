#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>

#include "core/SceneContext.h"
#include "core/TableDataManager.h"

namespace m3
{
namespace
{

std::string Grouped(std::uint64_t magnitude, bool negative, std::string_view group)
{
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * group.size() + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.append(group);
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace

NumberStyle NumberStyleOf(Language language)
{
    switch (language)
    {
    case Language::DE:
    case Language::IT:
    case Language::ES:
    case Language::PT:
    case Language::TR:
    case Language::VI:
    case Language::ID:
    case Language::RO:
    case Language::NL:
        return {".", ","};
    case Language::FR:
    case Language::RU:
    case Language::PL:
    case Language::UK:
        return {kNarrowSpace, ","};
    case Language::KO:
    case Language::EN:
    case Language::JA:
    case Language::ZH_TW:
    case Language::ZH_CN:
    case Language::HI:
    case Language::AR:
    case Language::TH:
    case Language::MS:
        break;
    }
    return {",", "."};
}

std::string FormatN0(std::int64_t value)
{
    // Only looked up, never made here: a number shown before the tables exist reads as in English.
    SceneContext* context = SceneContext::Current();
    const TableDataManager* tables = context ? context->Find<TableDataManager>() : nullptr;
    return FormatN0(value, tables ? tables->CurrentLanguage() : Language::EN);
}

std::string FormatN0(std::int64_t value, Language language)
{
    const bool negative = value < 0;
    // Work on the unsigned magnitude so that the most negative value does not overflow.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    return Grouped(magnitude, negative, NumberStyleOf(language).group);
}

std::string FormatNumber(double value, int decimals, Language language)
{
    const NumberStyle style = NumberStyleOf(language);
    decimals = std::clamp(decimals, 0, 9);
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    // Beyond what a 64-bit count of the last decimal holds, or not a number at all: nothing sensible to show.
    if (!std::isfinite(value) || std::fabs(value) * scale >= 9e18) return FormatN0(0, language);
    // Half away from zero, as players expect from "2.5 -> 3".
    const auto scaled = static_cast<std::uint64_t>(std::llround(std::fabs(value) * scale));
    const auto whole = static_cast<std::uint64_t>(scaled / static_cast<std::uint64_t>(scale));
    const auto fraction = static_cast<std::uint64_t>(scaled % static_cast<std::uint64_t>(scale));
    std::string out = Grouped(whole, value < 0.0 && scaled != 0, style.group);
    if (decimals > 0)
    {
        std::string digits = std::to_string(fraction);
        digits.insert(0, static_cast<std::size_t>(decimals) - std::min(digits.size(), std::size_t{9}), '0');
        out.append(style.decimal);
        out.append(digits);
    }
    return out;
}

} // namespace m3
