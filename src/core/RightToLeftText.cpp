#include "core/RightToLeftText.h"

#include <vector>

#include <fribidi.h>

namespace m3
{

namespace
{

std::string LineToDisplayOrder(std::string_view line)
{
    if (line.empty()) return {};
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), logical.data());
    if (length <= 0) return std::string(line);
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Also joins and shapes Arabic into presentation forms and mirrors brackets in right-to-left runs.
    if (fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0)
        return std::string(line);
    std::string out(4 * static_cast<std::size_t>(length) + 1, '\0');
    const FriBidiStrIndex written =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace

std::string RightToLeftText::ToDisplayOrder(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (true)
    {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        const bool hasCr = !line.empty() && line.back() == '\r';
        if (hasCr) line.remove_suffix(1);
        out += LineToDisplayOrder(line);
        if (hasCr) out += '\r';
        if (end == std::string_view::npos) break;
        out += '\n';
        utf8.remove_prefix(end + 1);
    }
    return out;
}

} // namespace m3
