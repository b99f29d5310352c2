#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng
{

// The look of a stretch of characters after markup.
struct MarkupStyle
{
    Color color;
    bool strike = false;
    bool bold = false;
    int link = -1; // index into MarkupText::links, -1 = not a link
    friend bool operator==(const MarkupStyle&, const MarkupStyle&) = default;
};

// Text with its markup resolved: one style index per code point.
struct MarkupText
{
    std::u32string text;
    std::vector<std::uint16_t> styleOf; // same length as text
    std::vector<MarkupStyle> styles;    // styles[0] is the base style
    std::vector<std::string> links;     // link ids in order of appearance
};

// Resolves [rrggbb] / [rrggbbaa] ... [-] (colour stack), [s]...[/s] (strike-through), [b]...[/b] (bold) and
// [url=id]...[/url] (link). A tag that is unknown, malformed or closes nothing stays in the text as written.
// Tabs become spaces; carriage returns and other control characters except line feeds are dropped.
[[nodiscard]] MarkupText ParseMarkup(std::string_view utf8, const MarkupStyle& base, bool markupEnabled = true);

} // namespace eng
