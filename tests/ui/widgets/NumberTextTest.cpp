#include "ui/widgets/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/NumberFormat.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiText.h"

namespace
{

TEST(NumberText, WritesNumbersAsTheCountsShowThem)
{
    eng::Scene scene;
    m3::NumberText& n = scene.Create("n").Add<m3::NumberText>();
    struct Case
    {
        long long value;
        bool thousands;
        std::string_view text;
    };
    const Case cases[] = {{0, true, "0"},
                          {999, true, "999"},
                          {1000, true, "1,000"},
                          {1620, true, "1,620"},
                          {1234567, true, "1,234,567"},
                          {-25000, true, "-25,000"},
                          {1234567, false, "1234567"}};
    for (const Case& c : cases)
    {
        n.SetNumber(c.value, c.thousands);
        EXPECT_EQ(n.Text(), c.text) << c.value;
    }
    n.SetNumber("+", 5);
    EXPECT_EQ(n.Text(), "+5");
    n.SetText("x3 moves!"); // characters it cannot draw are dropped
    EXPECT_EQ(n.Text(), "x3");
}

// A label under a 540 x 960 canvas with a text engine and the null renderer.
class NumberTextDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(text.IsReady()) << "the stack's fonts are not installed";
        eng::Object& root = scene.Create("Canvas");
        root.SetLocalPosition({0.0f, 0.0f, -100.0f});
        root.Add<eng::Canvas>().context = &context;
        eng::Object& o = scene.Create("Score", &root);
        o.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40.0f, 0.0f}, {160, 40}});
        label = &o.Add<eng::UiText>();
        label->style.sizePx = 26;
        label->style.outlinePx = 3;
        label->style.hAlign = eng::HAlign::Center;
        label->style.vAlign = eng::VAlign::Middle;
        number = &m3::NumberText::On(*label);
    }
    // The one mesh the number drew: its vertex range.
    std::pair<std::size_t, std::size_t> Draw()
    {
        list.Clear();
        eng::DrawContext dc{list, [this](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        scene.Draw(dc);
        std::size_t first = 0, count = 0, meshes = 0;
        for (const eng::DrawCommand& c : list.Commands())
            if (c.texture != 0 && c.texture == number->strip->Texture())
            {
                first = c.firstVertex;
                count = c.vertexCount;
                ++meshes;
            }
        EXPECT_EQ(meshes, 1u);
        return {first, count};
    }

    eng::NullRenderer renderer;
    eng::TextEngine text;
    eng::UiContext context{&renderer, &text, nullptr};
    eng::Scene scene;
    eng::DrawList list;
    eng::UiText* label = nullptr;
    m3::NumberText* number = nullptr;
};

TEST_F(NumberTextDraw, DrawsACharacterPerQuadFromAStripRasterisedOnce)
{
    number->SetNumber(1620, true);
    const auto [first, count] = Draw();
    EXPECT_EQ(count, 4u * 5u);       // "1,620"
    EXPECT_EQ(label->Texture(), 0u); // the label itself draws nothing
    const std::uint32_t version = number->strip->Version();

    // Centred on the label: the quads' middle lies at the label's centre (canvas x 40).
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t v = first; v < first + count; ++v)
    {
        lo = std::min(lo, list.Vertices()[v].pos.x);
        hi = std::max(hi, list.Vertices()[v].pos.x);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, 40.0f, 2.0f);
    const float width = hi - lo;

    // A count runs through many values: none of them lays the strip out again, and longer numbers are wider.
    for (long long s = 1620; s < 98765; s += 997)
    {
        number->SetNumber(s, true);
        (void)Draw();
    }
    number->SetNumber(98765, true);
    const auto [first2, count2] = Draw();
    EXPECT_EQ(count2, 4u * 6u);
    EXPECT_EQ(number->strip->Version(), version);
    float lo2 = 1e9f, hi2 = -1e9f;
    for (std::size_t v = first2; v < first2 + count2; ++v)
    {
        lo2 = std::min(lo2, list.Vertices()[v].pos.x);
        hi2 = std::max(hi2, list.Vertices()[v].pos.x);
    }
    EXPECT_GT(hi2 - lo2, width);

    // A fade of the label reaches the number's vertices.
    label->color.a = 0.25f;
    const auto [first3, count3] = Draw();
    ASSERT_GT(count3, 0u);
    EXPECT_FLOAT_EQ(list.Vertices()[first3].color.a, 0.25f);
}

// In French the groups are set apart by a narrow space: the label keeps it as one character, draws no quad for
// it and leaves a gap narrower than a digit, so "30 530" is wider than "30530" but not by a whole digit.
TEST_F(NumberTextDraw, TheNarrowSpaceOfFrenchNumbersIsAThinGap)
{
    const auto span = [this]
    {
        const auto [first, count] = Draw();
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t v = first; v < first + count; ++v)
        {
            lo = std::min(lo, list.Vertices()[v].pos.x);
            hi = std::max(hi, list.Vertices()[v].pos.x);
        }
        return std::pair{count, hi - lo};
    };
    number->SetText("30530");
    const auto [plainQuads, plain] = span();
    number->SetText(m3::FormatN0(30530, m3::Language::FR));
    EXPECT_EQ(number->Text().size(), 6u);
    const auto [frenchQuads, french] = span();
    EXPECT_EQ(frenchQuads, plainQuads) << "the space draws nothing";
    number->SetText("305300");
    const auto [sixQuads, six] = span();
    EXPECT_GT(french, plain);
    EXPECT_LT(french - plain, six - plain);
    number->SetText(m3::FormatN0(30530, m3::Language::DE));
    EXPECT_EQ(number->Text(), "30.530");
}

} // namespace
