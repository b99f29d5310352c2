/*
 * Puts Unicode text into left-to-right drawing order with FriBidi, along two separate paths.
 * ResolveBidi leaves the text as it is and returns embedding levels for one paragraph; once a line
 * is cut into runs, VisualRunOrder turns the levels of those runs into a drawing order.
 * ToDisplayOrder rewrites the string itself, passing one line at a time to LineToDisplayOrder. The
 * functions share no state.
 */
#include "engine/text/Bidi.h"

#include "engine/core/Log.h"

#include <fribidi.h>

#include <algorithm>

namespace eng
{

BidiParagraph ResolveBidi(std::u32string_view paragraph, TextDirection direction)
{
    BidiParagraph out;
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (direction == TextDirection::LeftToRight)
        base = FRIBIDI_PAR_LTR;
    else if (direction == TextDirection::RightToLeft)
        base = FRIBIDI_PAR_RTL;
    const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
    const std::uint8_t baseLevel = base == FRIBIDI_PAR_RTL ? 1 : 0;
    out.rtl = baseLevel == 1;
    out.levels.assign(paragraph.size(), baseLevel);
    // Text already in display order stays at level 0, so a later run reordering leaves it alone
    // instead of undoing the first one.
    if (paragraph.empty() || direction == TextDirection::DisplayOrder) return out;

    std::vector<FriBidiChar> chars(paragraph.begin(), paragraph.end());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // The direction goes in and out: a neutral base is replaced by the one FriBidi resolves. The
    // result is the highest level plus one, so 0 means failure, and the early return keeps the
    // levels filled in above.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
    {
        LogWarn("Text", "bidi resolution failed, the line is shown left to right");
        return out;
    }
    out.rtl = FRIBIDI_IS_RTL(base);
    std::transform(levels.begin(), levels.end(), out.levels.begin(),
                   [](FriBidiLevel l) { return static_cast<std::uint8_t>(l); });
    return out;
}

namespace
{

std::string LineToDisplayOrder(std::string_view line)
{
    if (line.empty()) return {};
    // A code point takes at least one UTF-8 byte, so the byte count is enough room for the decoded
    // line.
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, line.data(), static_cast<FriBidiStrIndex>(line.size()), logical.data());
    if (length <= 0) return std::string(line);
    std::vector<FriBidiChar> visual(static_cast<std::size_t>(length) + 1);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Also joins and shapes Arabic into presentation forms and mirrors brackets in right-to-left runs.
    if (fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0)
        return std::string(line);
    // Four bytes is the longest UTF-8 form of a code point; the extra byte holds the terminator
    // FriBidi writes, and the resize below cuts it off.
    std::string out(4 * static_cast<std::size_t>(length) + 1, '\0');
    const FriBidiStrIndex written =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace

std::string ToDisplayOrder(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (true)
    {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        // For "a\r\nb" the line is "a\r"; its carriage return is taken off before reordering and
        // put back after, so it cannot move to the front of a right-to-left line.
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

std::vector<int> VisualRunOrder(std::span<const std::uint8_t> runLevels)
{
    std::vector<int> order(runLevels.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    if (runLevels.empty()) return order;
    const std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
    std::uint8_t lowestOdd = 0xFF;
    for (std::uint8_t l : runLevels)
        if ((l & 1) != 0) lowestOdd = std::min(lowestOdd, l);
    if (lowestOdd == 0xFF) return order; // all left to right
    // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
    std::vector<std::uint8_t> levels(runLevels.begin(), runLevels.end());
    // With levels 1, 2, 2 the pass at 2 turns the order 0, 1, 2 into 0, 2, 1, and the pass at 1
    // reverses the lot into 1, 2, 0: the two inner runs read forwards again, left of run 0.
    for (int level = highest; level >= lowestOdd; --level)
    {
        std::size_t i = 0;
        while (i < levels.size())
        {
            if (levels[i] < level)
            {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < levels.size() && levels[j] >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            // The levels move with the indexes, so levels[i] still belongs to order[i] in the next
            // pass.
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                         levels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

} // namespace eng
