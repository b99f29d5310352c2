#include "engine/text/Markup.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

const eng::Color kBase{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const eng::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The starting style has a link of -1, which stands for no link; other values are positions in
// MarkupText::links.
eng::MarkupText Parse(std::string_view s, bool enabled = true)
{
    return eng::ParseMarkup(s, eng::MarkupStyle{kBase, false, false, -1}, enabled);
}

// Positions count characters of the plain text with the tags removed. In the first test 'e' is 5,
// since "abcd " comes before it.
const eng::MarkupStyle& StyleAt(const eng::MarkupText& m, std::size_t i) { return m.styles[m.styleOf.at(i)]; }

TEST(Markup, TagsLeaveThePlainTextAndStyleEachCharacter)
{
    const eng::MarkupText m = Parse("[ff0000]a[00ff00]b[-]c[-]d [s]e[/s]f [b]g[/b] [url=shop]h[/url]i");
    ASSERT_EQ(eng::EncodeUtf8(m.text), "abcd ef g hi");
    ASSERT_EQ(m.styleOf.size(), m.text.size());
    EXPECT_EQ(StyleAt(m, 0).color, kRed);
    EXPECT_EQ(StyleAt(m, 1).color, kGreen);
    EXPECT_EQ(StyleAt(m, 2).color, kRed); // [-] pops back to the enclosing colour
    EXPECT_EQ(StyleAt(m, 3).color, kBase);
    EXPECT_TRUE(StyleAt(m, 5).strike);
    EXPECT_FALSE(StyleAt(m, 6).strike);
    EXPECT_TRUE(StyleAt(m, 8).bold);
    EXPECT_FALSE(StyleAt(m, 9).bold);
    EXPECT_EQ(StyleAt(m, 10).link, 0);
    EXPECT_EQ(StyleAt(m, 11).link, -1);
    EXPECT_EQ(m.links, std::vector<std::string>{"shop"});
}

// The shop's sale amounts strike the old price with the angle-bracket form; other angle brackets are text.
TEST(Markup, TheAngleBracketStrikeAndPlainAngleBrackets)
{
    const eng::MarkupText m = Parse("x<s>1,000</s>\n1,500 <b>a</s");
    ASSERT_EQ(eng::EncodeUtf8(m.text), "x1,000\n1,500 <b>a</s");
    EXPECT_FALSE(StyleAt(m, 0).strike);
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(StyleAt(m, i).strike) << i;
    EXPECT_FALSE(StyleAt(m, 6).strike);
    EXPECT_FALSE(StyleAt(m, 12).strike);
    const eng::MarkupText off = Parse("x<s>1</s>", false);
    EXPECT_EQ(eng::EncodeUtf8(off.text), "x<s>1</s>");
}

TEST(Markup, ColourWithAlphaAndNestedLinks)
{
    // The alpha digits 80 are hexadecimal, so 128 of 255. Closing the inner link returns to the
    // outer one, which is why 'd' has link 0 again.
    const eng::MarkupText m = Parse("[00ff0080]a[-][url=x]b[url=y]c[/url]d[/url]");
    EXPECT_FLOAT_EQ(StyleAt(m, 0).color.a, 128.0f / 255.0f);
    EXPECT_EQ(StyleAt(m, 1).link, 0);
    EXPECT_EQ(StyleAt(m, 2).link, 1);
    EXPECT_EQ(StyleAt(m, 3).link, 0);
    EXPECT_EQ(m.links, (std::vector<std::string>{"x", "y"}));
}

TEST(Markup, BrokenOrUnknownTagsShowAsText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[ff00]x", "[ff00]x"},     // too short for a colour
        {"[gg0000]x", "[gg0000]x"}, // not hex
        {"[ff0000", "[ff0000"},     // never closed
        {"a[b", "a[b"},
        {"a]b", "a]b"},
        {"[[ff0000]x", "[x"}, // the first bracket is text, the second a tag
        {"[-]x", "[-]x"},     // nothing to pop
        {"[/s]x", "[/s]x"},   // closes nothing
        {"[/url]x", "[/url]x"},
        {"[url=]x", "[url=]x"},   // link without an id
        {"[i]x[/i]", "[i]x[/i]"}, // unknown tag
        {"[]", "[]"},
        {"[s]x", "x"}, // an open tag may run to the end
    };
    for (const auto& [input, plain] : cases)
        EXPECT_EQ(eng::EncodeUtf8(Parse(input).text), plain) << input;
}

TEST(Markup, DisabledMarkupAndControlCharacters)
{
    EXPECT_EQ(eng::EncodeUtf8(Parse("[ff0000]x[-]", false).text), "[ff0000]x[-]");
    // A tab turns into a space, a carriage return and other control characters vanish, and the
    // newline stays.
    EXPECT_EQ(eng::EncodeUtf8(Parse("a\tb\r\nc\x01").text), "a b\nc");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters)
{
    // The literal is split because 'b' is a hex digit and would otherwise be taken into the \xff
    // escape.
    EXPECT_EQ(eng::DecodeUtf8("a\xff"
                              "b"),
              U"a\uFFFDb");
    EXPECT_EQ(eng::DecodeUtf8("\xe4\xbd"), U"\uFFFD");     // truncated: one error, not two
    EXPECT_EQ(eng::DecodeUtf8("\xc0\xaf"), U"\uFFFD");     // overlong slash
    EXPECT_EQ(eng::DecodeUtf8("\xed\xa0\x80"), U"\uFFFD"); // surrogate
    EXPECT_EQ(eng::DecodeUtf8("\xe4\xbd\xa0\xf0\x9f\x98\x80"), U"\u4F60\U0001F600");
    EXPECT_EQ(eng::EncodeUtf8(U"\u4F60\U0001F600"), "\xe4\xbd\xa0\xf0\x9f\x98\x80");
}

} // namespace
