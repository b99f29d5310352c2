#include "engine/resources/ArchivePassword.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng
{

namespace
{

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string ArchivePasswordFromSetting(std::string_view hexUtf16le)
{
    std::vector<std::uint16_t> units;
    units.reserve(hexUtf16le.size() / 4);
    int low = -1; // the first byte of a code unit, until its second arrives
    for (std::size_t i = 0; i + 1 < hexUtf16le.size(); i += 2)
    {
        const auto hi = HexDigit(hexUtf16le[i]);
        const auto lo = HexDigit(hexUtf16le[i + 1]);
        if (!hi || !lo)
        {
            // The value is a secret: say what is wrong, never what it is.
            LogError("Resources", "the archive password setting is not hexadecimal; archives will not open");
            return {};
        }
        const int byte = *hi * 16 + *lo;
        if (low < 0)
        {
            low = byte;
        }
        else
        {
            units.push_back(static_cast<std::uint16_t>(low | (byte << 8)));
            low = -1;
        }
    }
    // A lone trailing byte is half a code unit and carries no character.

    constexpr std::uint32_t kReplacement = 0xFFFD; // what a UTF-16 decoder yields for a lone surrogate
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const std::uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
        {
            AppendUtf8(text, kReplacement);
        }
        else
        {
            AppendUtf8(text, u);
        }
    }
    return text;
}

} // namespace eng
