/*
 * Turns UTF-8 text with bracket tags into plain code points plus a style index for each of them.
 * ParseMarkup scans once from left to right: a bracket pair that Parser::ApplyTag accepts changes
 * the current style and vanishes, and other characters go through Append, which records that
 * style. Colours and links are kept on stacks, strike and bold as depth counters, so tags of
 * different kinds may overlap without closing each other.
 */
#include "engine/text/Markup.h"

#include "engine/text/Utf8.h"

#include <optional>

namespace eng
{

namespace
{

constexpr std::size_t kMaxTagLength = 128; // longer bracket contents are never markup
// The highest index handed out is 65,534; once the table is full, further new looks fall back to
// the base style.
constexpr std::size_t kMaxStyles = 0xFFFF; // style indexes are 16 bit

int HexDigit(char32_t c)
{
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

std::optional<Color> ParseHexColor(std::u32string_view tag, float enclosingAlpha)
{
    // An even length is needed here, since the loop reads digits in pairs.
    if (tag.size() != 6 && tag.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < tag.size(); i += 2)
    {
        const int hi = HexDigit(tag[i]);
        const int lo = HexDigit(tag[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    // Six digits keep the alpha of the surrounding text, eight bring their own: "ff8000" gives 1,
    // 0.5, 0 with the enclosing alpha, "ff000080" gives red with alpha 128/255.
    Color c{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, enclosingAlpha};
    if (tag.size() == 8) c.a = bytes[3] / 255.0f;
    return c;
}

class Parser
{
public:
    Parser(const MarkupStyle& base, MarkupText& out) : m_out(out)
    {
        m_out.styles.push_back(base);
        m_current = base;
    }

    // Applies the tag between the brackets; false when it is not markup and must show as text.
    bool ApplyTag(std::u32string_view tag)
    {
        // A refused tag must leave the state untouched, because its characters are then shown;
        // each closing branch therefore checks before it pops or decrements.
        if (tag == U"-")
        {
            if (m_colors.empty()) return false;
            m_current.color = m_colors.back();
            m_colors.pop_back();
            return true;
        }
        if (tag == U"s" || tag == U"b")
        {
            bool& flag = tag == U"s" ? m_current.strike : m_current.bold;
            int& depth = tag == U"s" ? m_strikeDepth : m_boldDepth;
            // Counting lets tags nest: in [b]x[b]y[/b]z[/b] the z is still bold, as the depth only
            // falls from 2 to 1.
            ++depth;
            flag = true;
            return true;
        }
        if (tag == U"/s" || tag == U"/b")
        {
            bool& flag = tag == U"/s" ? m_current.strike : m_current.bold;
            int& depth = tag == U"/s" ? m_strikeDepth : m_boldDepth;
            if (depth == 0) return false;
            flag = --depth > 0;
            return true;
        }
        if (tag.starts_with(U"url="))
        {
            const std::u32string_view id = tag.substr(4);
            if (id.empty()) return false;
            // The outer link is saved so that [/url] returns to it. Each opening tag adds its own
            // entry, even for an id seen before.
            m_links.push_back(m_current.link);
            m_current.link = static_cast<int>(m_out.links.size());
            m_out.links.push_back(EncodeUtf8(id));
            return true;
        }
        if (tag == U"/url")
        {
            if (m_links.empty()) return false;
            m_current.link = m_links.back();
            m_links.pop_back();
            return true;
        }
        if (const std::optional<Color> c = ParseHexColor(tag, m_current.color.a))
        {
            m_colors.push_back(m_current.color);
            m_current.color = *c;
            return true;
        }
        return false;
    }

    void Append(char32_t c)
    {
        m_out.text.push_back(c);
        // The style is looked up only when a character is added, so tags around nothing add no
        // table entry.
        m_out.styleOf.push_back(StyleIndex());
    }

private:
    std::uint16_t StyleIndex()
    {
        // Styles are few and repeat ([ff0000]a[-]b[ff0000]c): search the table before adding.
        for (std::size_t i = 0; i < m_out.styles.size(); ++i)
            if (m_out.styles[i] == m_current) return static_cast<std::uint16_t>(i);
        if (m_out.styles.size() >= kMaxStyles) return 0;
        m_out.styles.push_back(m_current);
        return static_cast<std::uint16_t>(m_out.styles.size() - 1);
    }

    MarkupText& m_out;
    MarkupStyle m_current;
    std::vector<Color> m_colors;
    std::vector<int> m_links;
    int m_strikeDepth = 0;
    int m_boldDepth = 0;
};

bool IsDropped(char32_t c) { return c != '\n' && c != '\t' && (c < 0x20 || c == 0x7F); }

} // namespace

MarkupText ParseMarkup(std::string_view utf8, const MarkupStyle& base, bool markupEnabled)
{
    MarkupText out;
    Parser parser(base, out);
    const std::u32string text = DecodeUtf8(utf8);
    out.text.reserve(text.size());
    out.styleOf.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const char32_t c = text[i];
        if (markupEnabled && c == '[')
        {
            const std::size_t close = text.find(']', i + 1);
            const std::size_t nextOpen = text.find('[', i + 1);
            // A bracket opened again before the close is plain text: in "[a[b]x" the "[a" is shown
            // and [b] still applies.
            const bool closed = close != std::u32string::npos && (nextOpen == std::u32string::npos || close < nextOpen);
            if (closed && close - i - 1 <= kMaxTagLength &&
                parser.ApplyTag(std::u32string_view(text).substr(i + 1, close - i - 1)))
            {
                i = close + 1;
                continue;
            }
        }
        // The shop's sale prices strike their old amount with the angle-bracket form, "<s>1,000</s>".
        if (markupEnabled && c == '<')
        {
            const std::u32string_view rest = std::u32string_view(text).substr(i);
            // Shares its depth counter with [s], so either form can close the other.
            if (rest.starts_with(U"<s>") && parser.ApplyTag(U"s"))
            {
                i += 3;
                continue;
            }
            if (rest.starts_with(U"</s>") && parser.ApplyTag(U"/s"))
            {
                i += 4;
                continue;
            }
        }
        // Line feeds survive here because the layout splits paragraphs at them.
        if (!IsDropped(c)) parser.Append(c == '\t' ? U' ' : c);
        ++i;
    }
    return out;
}

} // namespace eng
