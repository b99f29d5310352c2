/*
 * Runs a table of UTF-8 strings in reading order through ToDisplayOrder and compares each result
 * with the string as it should be drawn from left to right.
 */
#include "engine/text/Bidi.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The display order the text components draw as given, left to right.
TEST(Bidi, DisplayOrderReversesRightToLeftRunsAndKeepsDigitsAndLatinInReadingOrder)
{
    struct Case
    {
        const char* name;
        std::string logical;
        std::string display;
    };
    // Code points are written as escapes because an editor would itself reorder right-to-left
    // text. In the Arabic row the first beh takes its initial form FE91 and the second its final
    // form FE90, so FE90 comes first once reversed.
    const Case cases[] = {
        {"plain Latin stays", "Stage 12", "Stage 12"},
        {"a right-to-left line reads from the right, its number still left to right", "\u05E9\u05DC\u05D5\u05DD 123",
         "123 \u05DD\u05D5\u05DC\u05E9"},
        {"a right-to-left word inside a Latin line", "abc \u05E9\u05DC\u05D5\u05DD def",
         "abc \u05DD\u05D5\u05DC\u05E9 def"},
        {"brackets of a right-to-left run are mirrored", "(\u05E9\u05DC\u05D5\u05DD)", "(\u05DD\u05D5\u05DC\u05E9)"},
        {"Arabic letters join: beh beh becomes final then initial form, reversed", "\u0628\u0628", "\uFE90\uFE91"},
        {"each line is its own paragraph and line ends stay", "\u05D0\u05D1\r\nab\n\u05D2\u05D3",
         "\u05D1\u05D0\r\nab\n\u05D3\u05D2"},
        {"empty lines survive", "\n\n", "\n\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::ToDisplayOrder(c.logical), c.display) << c.name;
}

} // namespace
