/*
 * Runs eng::Format on small patterns and compares the whole result: an index picks the argument,
 * the part after the colon picks its number format, and a placeholder that cannot be filled stays
 * as written.
 */
#include "engine/text/TextFormat.h"

#include <gtest/gtest.h>

namespace
{

TEST(Format, FillsPlaceholdersWithTheirFormats)
{
    EXPECT_EQ(eng::Format("{0:00}:{1:00}", 5, 7), "05:07");
    // The zeros set a least width and cut nothing: 125 keeps its three digits.
    EXPECT_EQ(eng::Format("{0:00}:{1:00}", 125, 0), "125:00");
    // The sign comes on top of the two digits.
    EXPECT_EQ(eng::Format("{0:00}", -5), "-05");
    EXPECT_EQ(eng::Format("x{0}", 3), "x3");
    EXPECT_EQ(eng::Format("+{0}", 500), "+500");
    EXPECT_EQ(eng::Format("{0:N0} coins", 1234567), "1,234,567 coins");
    EXPECT_EQ(eng::Format("{1}-{0}-{1}", "a", std::string("b")), "b-a-b");
    EXPECT_EQ(eng::Format("{0:00}", "ab"), "ab"); // a text ignores number formats
}

TEST(Format, RealNumbersRoundHalfAwayFromZero)
{
    // 2.25 is exact in binary, so this is a real tie; rounding half to even would give 2.2.
    EXPECT_EQ(eng::Format("{0:0.0}", 2.25), "2.3");
    EXPECT_EQ(eng::Format("{0:N0}", 2.5), "3");
    EXPECT_EQ(eng::Format("{0:N0}", -2.5), "-3");
    EXPECT_EQ(eng::Format("{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(eng::Format("{0:00}", -0.4), "00"); // no "-00" for a value that rounds to zero
    EXPECT_EQ(eng::Format("{0}", 2.5), "2.5");
    EXPECT_EQ(eng::Format("{0:0.00}", 7), "7.00");
}

TEST(Format, BrokenPatternsStayReadable)
{
    EXPECT_EQ(eng::Format("{{0}} {0}", 1), "{0} 1");
    EXPECT_EQ(eng::Format("{2} {0}", 1), "{2} 1"); // no such argument
    EXPECT_EQ(eng::Format("{0:zz}", 1), "{0:zz}"); // unknown format
    EXPECT_EQ(eng::Format("{x} {-1} {}", 1), "{x} {-1} {}");
    EXPECT_EQ(eng::Format("end {0", 1), "end {0");
    EXPECT_EQ(eng::Format("}", 1), "}");
    EXPECT_EQ(eng::Format("no args {0}"), "no args {0}");
}

} // namespace
