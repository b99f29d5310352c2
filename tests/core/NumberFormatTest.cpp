/*
 * Checks how numbers become text: FormatN0 for whole numbers, FormatNumber for a given count of
 * decimals. Two tests pass the language in and walk a table of cases. The last one leaves it out,
 * so the result depends on the bound SceneContext and on the TableDataManager in its scene; its
 * steps therefore run in a fixed order, from no context, to a context without tables, to a chosen
 * language.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/scene/Scene.h"

namespace
{

using m3::Language;

const std::string kNs = std::string(m3::kNarrowSpace);

TEST(NumberFormat, GroupsThousandsAsEachLanguageDoes)
{
    struct Case
    {
        Language language;
        long long value;
        std::string expected;
    };
    // A minus sign must not count as a digit: -999 has three digits and gets no separator.
    // LLONG_MIN is here because its positive value does not fit in a long long, so plain negation
    // would overflow.
    const Case cases[] = {
        {Language::EN, 0, "0"},
        {Language::EN, 999, "999"},
        {Language::EN, 1000, "1,000"},
        {Language::EN, 12345, "12,345"},
        {Language::EN, 1234567, "1,234,567"},
        {Language::EN, -1000, "-1,000"},
        {Language::EN, -999, "-999"},
        {Language::EN, LLONG_MAX, "9,223,372,036,854,775,807"},
        {Language::EN, LLONG_MIN, "-9,223,372,036,854,775,808"},
        {Language::KO, 30530, "30,530"},
        {Language::JA, 30530, "30,530"},
        {Language::ZH_CN, 30530, "30,530"},
        {Language::DE, 30530, "30.530"},
        {Language::DE, 1234567, "1.234.567"},
        {Language::DE, -1000, "-1.000"},
        {Language::IT, 30530, "30.530"},
        {Language::ES, 30530, "30.530"},
        {Language::PT, 30530, "30.530"},
        {Language::TR, 30530, "30.530"},
        {Language::NL, 30530, "30.530"},
        {Language::RO, 30530, "30.530"},
        {Language::FR, 30530, "30" + kNs + "530"},
        {Language::FR, 999, "999"},
        {Language::RU, 1234567, "1" + kNs + "234" + kNs + "567"},
        {Language::PL, 30530, "30" + kNs + "530"},
        {Language::UK, 30530, "30" + kNs + "530"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m3::FormatN0(c.value, c.language), c.expected) << m3::LanguageCode(c.language) << " " << c.value;
}

TEST(NumberFormat, DecimalsTakeTheLanguagesMark)
{
    struct Case
    {
        Language language;
        double value;
        int decimals;
        std::string expected;
    };
    // 2.5 and -1.25 are exact in binary, so they are true ties and show halves going away from
    // zero; rounding to even would give 2 and -1.2. A value that rounds to zero, such as -0.004,
    // loses its minus sign.
    const Case cases[] = {
        {Language::EN, 1234.5, 1, "1,234.5"},
        {Language::DE, 1234.5, 1, "1.234,5"},
        {Language::FR, 1234.5, 2, "1" + kNs + "234,50"},
        {Language::EN, 2.5, 0, "3"},
        {Language::EN, -0.004, 2, "0.00"},
        {Language::EN, -1.25, 1, "-1.3"},
        {Language::EN, 0.05, 1, "0.1"},
        {Language::EN, 1e300, 2, "0"}, // too large to show: no garbage
    };
    for (const Case& c : cases)
        EXPECT_EQ(m3::FormatNumber(c.value, c.decimals, c.language), c.expected)
            << m3::LanguageCode(c.language) << " " << c.value;
}

// Without a language picked yet the numbers read as in English; afterwards they follow the chosen language.
TEST(NumberFormat, FollowsTheChosenLanguageOfTheScene)
{
    EXPECT_EQ(m3::FormatN0(30530), "30,530") << "no scene at all";
    eng::Scene scene;
    m3::SceneContext context(scene);
    m3::SceneContext::Bind bound(context);
    EXPECT_EQ(m3::FormatN0(30530), "30,530") << "no tables in the scene";
    EXPECT_EQ(context.Find<m3::TableDataManager>(), nullptr) << "formatting made no tables";
    auto& tables = scene.Create("TableDataManager").Add<m3::TableDataManager>();
    tables.SetCurrentLanguage(Language::DE);
    EXPECT_EQ(m3::FormatN0(30530), "30.530");
    // A second change shows that the language is looked up again on a later call, not kept from
    // the first one.
    tables.SetCurrentLanguage(Language::FR);
    EXPECT_EQ(m3::FormatN0(30530), "30" + kNs + "530");
}

} // namespace
