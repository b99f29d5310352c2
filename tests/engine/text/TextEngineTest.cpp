/*
 * Drives TextEngine from font choice to pixels. SplitRuns shows which font file draws which
 * characters, Layout gives lines, glyph cells and link rectangles, and Render adds an RGBA image
 * to the same layout. Positions in runs, lines and glyphs count characters of the plain text,
 * after markup is removed, and not bytes. The fixture tests use the installed system fonts, while
 * the TextEngineFonts tests build their own engines to control the font chains and count log
 * messages. Comparisons are mostly between cells or between two layouts, so few checks depend on
 * exact font metrics.
 */
#include "engine/text/TextEngine.h"

#include "engine/core/Log.h"
#include "engine/text/TextScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{

// Texts in several scripts, long enough to wrap in a narrow box.
constexpr const char* kLatin = "The quick brown fox jumps over the lazy dog once more";
constexpr const char* kArabic = "مرحبا بك في اللعبة الجديدة هذا نص طويل للاختبار";
constexpr const char* kCjk = "今日はとても良い天気ですね。一緒に遊びましょう";
constexpr const char* kKorean = "게임에 오신 것을 환영합니다 오늘도 즐거운 하루 보내세요";
constexpr const char* kThai = "ภาษาไทยไม่มีการเว้นวรรคระหว่างคำในประโยค";

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The start is cut down and the end rounded up to whole pixels, so a pixel the rectangle only
// partly covers counts as inside. A cell from 2.4 to 5.2 is searched from column 2 to 5.
bool HasInk(const eng::TextImage& img, const eng::Rect& r)
{
    for (int y = static_cast<int>(r.y); y < static_cast<int>(std::ceil(r.y + r.h)); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(std::ceil(r.x + r.w)); ++x)
            if (img.AlphaAt(x, y) > 0) return true;
    return false;
}

// Searches by character position, because the place in the glyph list differs from it: spaces have
// no glyph, and right-to-left text may be ordered differently. The pointer leads into the layout
// and is valid only as long as that layout lives unchanged.
const eng::TextGlyph* GlyphAt(const eng::TextLayout& l, int index)
{
    for (const eng::TextGlyph& g : l.glyphs)
        if (g.index == index) return &g;
    return nullptr;
}

float GlyphX(const eng::TextLayout& l, int index)
{
    const eng::TextGlyph* g = GlyphAt(l, index);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing glyph records a
    // failure here and the caller goes on with -1.
    EXPECT_NE(g, nullptr) << "no glyph for index " << index;
    return g ? g->rect.x : -1.0f;
}

class TextEngineTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without the fonts
    // reports this one cause instead of a string of layout failures.
    void SetUp() override { ASSERT_TRUE(m_engine.IsReady()) << "the stack's fonts are not installed"; }

    eng::TextEngine m_engine;
};

TEST_F(TextEngineTest, SplitsRunsByScriptAndPicksEachScriptsFont)
{
    // "Play " is 5 characters, the Arabic word with its space 6, the Chinese one 3 and the Thai
    // word 6 including its two vowel marks. That puts the boundaries at 5, 11, 14 and 20.
    const std::vector<eng::FontRun> runs = m_engine.SplitRuns("Play مرحبا 你好 สวัสดี");
    ASSERT_EQ(runs.size(), 4u);
    const std::pair<eng::TextScript, const char*> expected[] = {
        {eng::TextScript::Latin, "NotoSans-Regular.ttf"},
        {eng::TextScript::Arabic, "NotoSansArabic-Regular.ttf"},
        {eng::TextScript::Cjk, "NotoSansCJK-Regular.ttc"},
        {eng::TextScript::Thai, "NotoSansThai-Regular.ttf"},
    };
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(runs[i].script, expected[i].first) << i;
        EXPECT_EQ(FileName(runs[i].fontPath), expected[i].second) << i;
    }
    // The spaces stay with the word before them; the runs cover the text without gaps.
    EXPECT_EQ(runs[0].begin, 0);
    EXPECT_EQ(runs[0].end, 5);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].begin, runs[i - 1].end);
    EXPECT_EQ(runs.back().end, 20);
}

TEST_F(TextEngineTest, CharactersMissingFromTheScriptFontFallBackToAnotherFont)
{
    // The Thai font has no full stop; Cyrillic, Greek and digits stay in the Latin font.
    const std::vector<eng::FontRun> thai = m_engine.SplitRuns("สวัสดี.");
    ASSERT_EQ(thai.size(), 2u);
    EXPECT_EQ(FileName(thai[0].fontPath), "NotoSansThai-Regular.ttf");
    EXPECT_EQ(FileName(thai[1].fontPath), "NotoSans-Regular.ttf");
    // The Thai word has six characters, counting the marks above the letters, so the full stop
    // starts the second run at 6.
    EXPECT_EQ(thai[1].begin, 6);

    const std::vector<eng::FontRun> latin = m_engine.SplitRuns("Привет Ελληνικά 123!");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(FileName(latin[0].fontPath), "NotoSans-Regular.ttf");
}

TEST(TextEngineFonts, OverrideGoesFirstAndAMissingOverrideIsLogged)
{
    // The last font of the Arabic chain serves as an override that is surely installed yet is not
    // what Latin text normally gets. The assertion guards that assumption before the test relies
    // on it.
    const std::string dejaVu = eng::FontSet::FindSystem().Chain(eng::TextScript::Arabic).back();
    ASSERT_EQ(FileName(dejaVu), "DejaVuSans.ttf");
    eng::TextEngine overridden(eng::FontSet::FindSystem({{eng::TextScript::Latin, dejaVu}}));
    EXPECT_EQ(FileName(overridden.SplitRuns("Play").at(0).fontPath), "DejaVuSans.ttf");

    std::vector<std::string> warnings;
    // The sink is in place before FindSystem and the constructor run, so a warning from either is
    // caught. The vector is declared first because the lambda holds a reference to it and it must
    // outlive the sink.
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
        });
    eng::TextEngine missing(eng::FontSet::FindSystem({{eng::TextScript::Latin, "/nonexistent/font.ttf"}}));
    EXPECT_EQ(FileName(missing.SplitRuns("Play").at(0).fontPath), "NotoSans-Regular.ttf");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(TextEngineFonts, ABrokenFontFileIsSkippedForTheNextInItsChain)
{
    const std::string broken = std::string(M3_BINARY_DIR) + "/text_test_broken_font.ttf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine tries to read it.
    std::ofstream(broken) << "this is not a font";
    eng::FontSet set;
    // The broken file stands first and a working font second, so text can appear only if the
    // engine moves on along the chain.
    set.SetChain(eng::TextScript::Latin, {broken, eng::FontSet::FindSystem().Chain(eng::TextScript::Latin).at(0)});
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel level, std::string_view, std::string_view)
                            { warnings += level == eng::LogLevel::Warning; });
    eng::TextEngine engine(set);
    // Render and SplitRuns both need the Latin font, and the text has several characters. A
    // warning for each failed attempt would push the count above one.
    const eng::RenderedText r = engine.Render("abc", eng::TextStyle{});
    EXPECT_EQ(FileName(engine.SplitRuns("abc").at(0).fontPath), "NotoSans-Regular.ttf");
    EXPECT_FALSE(r.image.Empty());
    EXPECT_EQ(warnings, 1); // logged once, not per character or request
}

TEST(TextEngineFonts, WithoutAnyFontNothingIsDrawnAndOneErrorIsLogged)
{
    // The count covers the constructor and both Render calls, so the one error must not be
    // repeated for each request.
    int errors = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel level, std::string_view, std::string_view)
                            { errors += level == eng::LogLevel::Error; });
    eng::TextEngine engine{eng::FontSet{}};
    EXPECT_FALSE(engine.IsReady());
    const eng::RenderedText a = engine.Render("abc", eng::TextStyle{});
    const eng::RenderedText b = engine.Render("def", eng::TextStyle{});
    EXPECT_TRUE(a.image.Empty());
    EXPECT_TRUE(b.layout.glyphs.empty());
    // Without fonts the layout reports that the text does not fit, so a caller that checks fits
    // does not take the empty result for a success.
    EXPECT_FALSE(b.layout.fits);
    EXPECT_EQ(errors, 1);
}

TEST_F(TextEngineTest, WrapsEachScriptInsideTheBoxWithoutLosingCharacters)
{
    struct Case
    {
        const char* text;
        // Latin, Arabic and Korean lines must end at a space. Japanese and Thai are written
        // without spaces between words, so their breaks may fall next to any character and only
        // the width is checked.
        bool breaksAtSpaces;
    };
    const Case cases[] = {{kLatin, true}, {kArabic, true}, {kKorean, true}, {kCjk, false}, {kThai, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        eng::TextStyle style;
        style.sizePx = 24;
        style.outlinePx = 2;
        style.boxWidth = 180;
        const eng::TextLayout l = m_engine.Layout(c.text, style);
        ASSERT_GE(l.lines.size(), 2u);
        // The image width includes the outline on both sides, so the outline also has to fit into
        // the 180 pixels.
        EXPECT_LE(l.imageWidth, 180);
        EXPECT_TRUE(l.fits);
        for (const eng::TextLine& line : l.lines)
        {
            EXPECT_GT(line.rect.w, 0.0f);
            // Line rectangles are in image coordinates and leave out the outline. Its 2 pixels on
            // the right must still fit, so a line may reach 178 at most.
            EXPECT_LE(line.rect.x + line.rect.w, 180.0f - 2.0f);
            // The end of a line is one past its last shown character, so at a wrap it points at
            // the space that was broken on. The last line ends at the end of the text, where there
            // is nothing to look up.
            if (c.breaksAtSpaces && line.end < static_cast<int>(l.plainText.size()))
            {
                EXPECT_TRUE(eng::IsSpaceChar(l.plainText[static_cast<std::size_t>(line.end)])) << line.end;
            }
        }
        // Every character that is not a space or a mark has exactly one glyph cell.
        std::size_t shown = 0;
        for (char32_t ch : l.plainText)
            shown += !eng::IsSpaceChar(ch) && !eng::IsCombiningChar(ch);
        EXPECT_EQ(l.glyphs.size(), shown);
    }
}

TEST_F(TextEngineTest, AWordWiderThanTheBoxIsCutBetweenCharacters)
{
    // There is no space to break at, so the word itself has to be split. All 12 letters must still
    // have a glyph, and no hyphen may be added.
    eng::TextStyle style;
    style.sizePx = 24;
    style.boxWidth = 60;
    const eng::TextLayout l = m_engine.Layout("Unbelievable", style);
    ASSERT_GE(l.lines.size(), 2u);
    EXPECT_LE(l.width, 60);
    EXPECT_EQ(l.glyphs.size(), 12u);
}

TEST_F(TextEngineTest, BestFitPicksTheLargestSizeThatFitsTheBox)
{
    for (const char* text : {kLatin, kArabic, kCjk})
    {
        SCOPED_TRACE(text);
        eng::TextStyle style;
        style.bestFit = true;
        style.minSizePx = 8;
        style.maxSizePx = 60;
        style.boxWidth = 220;
        style.boxHeight = 70;
        const eng::TextLayout l = m_engine.Layout(text, style);
        EXPECT_TRUE(l.fits);
        // A result below the maximum shows that the box really limited the size. It also keeps the
        // size tried below, one pixel larger, within the allowed range.
        EXPECT_LT(l.sizePx, 60);
        EXPECT_GE(l.sizePx, 8);
        EXPECT_LE(l.width, 220);
        EXPECT_LE(l.height, 70);

        // Fitting alone would also be true of a size that is too small. Laying the same text out
        // one pixel larger with best fit off, and seeing it fail, proves that the chosen size is
        // the largest.
        eng::TextStyle larger = style;
        larger.bestFit = false;
        larger.sizePx = l.sizePx + 1;
        EXPECT_FALSE(m_engine.Layout(text, larger).fits) << "size " << l.sizePx + 1 << " fits too";
    }
}

TEST_F(TextEngineTest, BestFitKeepsTheMaximumForShortTextAndStopsAtTheMinimum)
{
    eng::TextStyle style;
    style.bestFit = true;
    style.minSizePx = 10;
    style.maxSizePx = 40;
    style.boxWidth = 300;
    style.boxHeight = 200;
    EXPECT_EQ(m_engine.Layout("Hi", style).sizePx, 40);

    // The same style now has a box far too small for the long text. The search stops at the
    // minimum of 10 and still returns a layout, with fits telling the caller that it overflows.
    style.boxWidth = 50;
    style.boxHeight = 10;
    const eng::TextLayout l = m_engine.Layout(kLatin, style);
    EXPECT_EQ(l.sizePx, 10);
    EXPECT_FALSE(l.fits);
}

TEST_F(TextEngineTest, RightToLeftKeepsDigitsAndLatinInReadingOrder)
{
    // "مرحبا abc 123": the Arabic word is read first, so it is rightmost, drawn right to left; "abc 123" keeps its
    // own order to its left.
    const eng::TextLayout l = m_engine.Layout("مرحبا abc 123", eng::TextStyle{});
    EXPECT_TRUE(l.rtl);
    for (int i = 0; i + 1 < 5; ++i)
        EXPECT_GT(GlyphX(l, i), GlyphX(l, i + 1)) << i;
    EXPECT_LT(GlyphX(l, 6), GlyphX(l, 7));
    EXPECT_LT(GlyphX(l, 7), GlyphX(l, 8));
    EXPECT_LT(GlyphX(l, 8), GlyphX(l, 10));
    EXPECT_LT(GlyphX(l, 10), GlyphX(l, 11));
    EXPECT_LT(GlyphX(l, 11), GlyphX(l, 12));
    // Character 4 is the leftmost letter of the Arabic word and 12 the rightmost digit, so this
    // one comparison places the whole word to the right of "abc 123".
    EXPECT_GT(GlyphX(l, 4), GlyphX(l, 12));

    // A number between two Arabic words: "لديك 25 قطعة" shows the number as 25, between the words.
    const eng::TextLayout n = m_engine.Layout("لديك 25 قطعة", eng::TextStyle{});
    EXPECT_LT(GlyphX(n, 5), GlyphX(n, 6));
    EXPECT_GT(GlyphX(n, 3), GlyphX(n, 6));
    EXPECT_GT(GlyphX(n, 5), GlyphX(n, 8));
    EXPECT_GT(GlyphX(n, 8), GlyphX(n, 11));

    // A forced right-to-left paragraph of Latin text still reads "abc 123".
    eng::TextStyle rtl;
    rtl.direction = eng::TextDirection::RightToLeft;
    const eng::TextLayout f = m_engine.Layout("abc 123", rtl);
    EXPECT_TRUE(f.rtl);
    EXPECT_LT(GlyphX(f, 0), GlyphX(f, 2));
    EXPECT_LT(GlyphX(f, 2), GlyphX(f, 4));
    EXPECT_LT(GlyphX(f, 4), GlyphX(f, 6));
}

TEST_F(TextEngineTest, DisplayOrderTextIsDrawnAsGiven)
{
    // Text another converter already put in display order (joined letter forms, reversed words) is not reordered.
    eng::TextStyle style;
    style.direction = eng::TextDirection::DisplayOrder;
    // The four letters are Arabic presentation forms whose shape is already chosen. Automatic
    // direction would treat them as right-to-left and reverse them a second time, so here rtl must
    // stay false and x must grow through all seven glyphs, digits included.
    const eng::TextLayout l = m_engine.Layout("\uFEE3\uFEAE\uFEA4\uFE91 123", style);
    EXPECT_FALSE(l.rtl);
    ASSERT_EQ(l.glyphs.size(), 7u);
    for (std::size_t i = 0; i + 1 < l.glyphs.size(); ++i)
        EXPECT_LT(l.glyphs[i].rect.x, l.glyphs[i + 1].rect.x) << i;
}

TEST_F(TextEngineTest, InkLiesInEveryGlyphCellInTheStyleColour)
{
    for (const char* text : {"Score 12,345", "مرحبا بالعالم", kThai, kCjk})
    {
        SCOPED_TRACE(text);
        eng::TextStyle style;
        style.sizePx = 28;
        style.color = eng::Color{1.0f, 0.0f, 0.0f, 1.0f};
        const eng::RenderedText r = m_engine.Render(text, style);
        ASSERT_FALSE(r.image.Empty());
        // This style has no outline, so the image is exactly as large as the layout. With an
        // outline the image is larger than layout.width and layout.height.
        EXPECT_EQ(r.image.width, r.layout.width);
        EXPECT_EQ(r.image.height, r.layout.height);
        ASSERT_EQ(r.image.rgba.size(), static_cast<std::size_t>(r.image.width * r.image.height * 4));
        for (const eng::TextGlyph& g : r.layout.glyphs)
        {
            EXPECT_TRUE(HasInk(r.image, g.rect)) << "glyph " << g.index;
            EXPECT_GE(g.rect.x, 0.0f);
            EXPECT_LE(g.rect.x + g.rect.w, static_cast<float>(r.image.width));
            EXPECT_GT(g.baseline, g.rect.y);
            EXPECT_LT(g.baseline, g.rect.y + g.rect.h);
        }
        std::size_t opaque = 0;
        for (std::size_t i = 0; i < r.image.rgba.size(); i += 4)
        {
            // Pixels on the edge of a glyph are only partly covered, so the colour is checked only
            // where alpha is full.
            if (r.image.rgba[i + 3] != 255) continue;
            ++opaque;
            EXPECT_EQ(r.image.rgba[i], 255);
            EXPECT_EQ(r.image.rgba[i + 1], 0);
        }
        // Without this count the colour checks above would pass even if no pixel were fully
        // opaque.
        EXPECT_GT(opaque, 0u);
    }
}

TEST_F(TextEngineTest, OutlineEnlargesTheImageAndDrawsItsColourAroundTheFill)
{
    eng::TextStyle plain;
    plain.sizePx = 32;
    eng::TextStyle outlined = plain;
    outlined.outlinePx = 3;
    outlined.outlineColor = eng::Color{0.0f, 0.0f, 1.0f, 1.0f};
    const eng::RenderedText a = m_engine.Render("Great!", plain);
    const eng::RenderedText b = m_engine.Render("Great!", outlined);
    // Three pixels on each side add 6 to both dimensions. The layout width stays that of the text
    // alone, while the glyph cells move by 3 because they are given in image coordinates.
    EXPECT_EQ(b.image.width, a.image.width + 6);
    EXPECT_EQ(b.image.height, a.image.height + 6);
    EXPECT_EQ(b.layout.width, a.layout.width);
    ASSERT_EQ(b.layout.glyphs.size(), a.layout.glyphs.size());
    EXPECT_EQ(b.layout.glyphs[0].rect.x, a.layout.glyphs[0].rect.x + 3.0f);

    int blue = 0;
    int white = 0;
    for (std::size_t i = 0; i < b.image.rgba.size(); i += 4)
    {
        const std::uint8_t* p = &b.image.rgba[i];
        // Each comparison adds 0 or 1. Blue alone is the outline, and blue together with red is
        // the fill, which is white because the style keeps its default colour.
        blue += p[3] == 255 && p[2] == 255 && p[0] == 0;
        white += p[3] == 255 && p[0] == 255 && p[2] == 255;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(white, 0);
    // The outline reaches past the plain ink: the plain image's outer rows and columns are clear, the outlined ones
    // carry ink at the same place.
    int plainLeft = a.image.width;
    int outlinedLeft = b.image.width;
    for (int y = 0; y < a.image.height; ++y)
        for (int x = 0; x < a.image.width; ++x)
            if (a.image.AlphaAt(x, y) > 0) plainLeft = std::min(plainLeft, x);
    for (int y = 0; y < b.image.height; ++y)
        for (int x = 0; x < b.image.width; ++x)
            if (b.image.AlphaAt(x, y) > 0) outlinedLeft = std::min(outlinedLeft, x);
    // The plain ink lies 3 pixels further right in the outlined image. If it starts at column 2 in
    // the plain one, the fill starts at 5, so ink before column 5 can only come from the outline.
    EXPECT_LT(outlinedLeft, plainLeft + 3);
}

TEST_F(TextEngineTest, LatinGlyphCellsRunLeftToRightWithoutOverlap)
{
    const eng::TextLayout l = m_engine.Layout("Excellent combo!", eng::TextStyle{});
    ASSERT_EQ(l.glyphs.size(), 15u);
    for (std::size_t i = 0; i + 1 < l.glyphs.size(); ++i)
    {
        EXPECT_GT(l.glyphs[i].rect.w, 0.0f) << i;
        // The list holds no entry for the space, so neighbours here may be two characters apart,
        // as with 't' and 'c'. Cells may touch but not overlap.
        EXPECT_LE(l.glyphs[i].rect.x + l.glyphs[i].rect.w, l.glyphs[i + 1].rect.x) << i;
    }
    EXPECT_EQ(l.glyphs.back().codepoint, U'!');
}

TEST_F(TextEngineTest, BoldMarkupWidensOnlyItsSpan)
{
    const eng::TextLayout plain = m_engine.Layout("Bold text", eng::TextStyle{});
    const eng::TextLayout bold = m_engine.Layout("[b]Bold[/b] text", eng::TextStyle{});
    EXPECT_GT(bold.width, plain.width);
    EXPECT_GT(GlyphX(bold, 5), GlyphX(plain, 5)); // the bold word pushes "text" right
    // The final 't' lies outside the bold span, so its cell must keep its width. One pixel of
    // tolerance allows for rounding at its new position.
    EXPECT_NEAR(GlyphAt(bold, 8)->rect.w, GlyphAt(plain, 8)->rect.w, 1.0f);
}

TEST_F(TextEngineTest, LinksReportOneRectanglePerLine)
{
    const char* text = "Read [url=terms]the terms of use[/url] now";
    // Tags do not count in the positions: "Read " takes 0 to 4, the link text 5 to 20, and "now"
    // starts at 22.
    const eng::TextLayout one = m_engine.Layout(text, eng::TextStyle{});
    ASSERT_EQ(one.links.size(), 1u);
    EXPECT_EQ(one.links[0].id, "terms");
    ASSERT_EQ(one.links[0].rects.size(), 1u);
    const eng::Rect& r = one.links[0].rects[0];
    const eng::TextGlyph* first = GlyphAt(one, 5); // 't' of "the"
    const eng::TextGlyph* last = GlyphAt(one, 20); // 'e' of "use"
    ASSERT_TRUE(first && last);
    // The rectangle runs from the left edge of the first linked glyph to the right edge of the
    // last, so the spaces between the words belong to it and can be clicked too.
    EXPECT_EQ(r.x, first->rect.x);
    EXPECT_EQ(r.x + r.w, last->rect.x + last->rect.w);
    EXPECT_LT(r.x + r.w, GlyphX(one, 22)); // "now" is not part of it

    eng::TextStyle narrow;
    narrow.boxWidth = 150;
    const eng::TextLayout wrapped = m_engine.Layout(text, narrow);
    // A wrapped link stays one entry with several rectangles, so a click on any of its lines leads
    // to the same id.
    ASSERT_EQ(wrapped.links.size(), 1u);
    const std::vector<eng::Rect>& rects = wrapped.links[0].rects;
    ASSERT_GE(rects.size(), 2u);
    for (std::size_t i = 0; i + 1 < rects.size(); ++i)
        EXPECT_LT(rects[i].y, rects[i + 1].y);
}

TEST_F(TextEngineTest, StrikeThroughDrawsAcrossTheStruckSpaces)
{
    const eng::RenderedText struck = m_engine.Render("a[s]      [/s]b", eng::TextStyle{});
    const eng::RenderedText plain = m_engine.Render("a      b", eng::TextStyle{});
    // Spaces have no glyph, so the second glyph is 'b'. The rectangle lies between the two cells,
    // one pixel in from each to avoid the letters' soft edges, and spans the full height because
    // the strike's position is not assumed.
    const auto gap = [](const eng::RenderedText& r)
    {
        const eng::Rect& a = r.layout.glyphs.at(0).rect;
        const eng::Rect& b = r.layout.glyphs.at(1).rect;
        return eng::Rect{a.x + a.w + 1.0f, 0.0f, b.x - a.x - a.w - 2.0f, static_cast<float>(r.image.height)};
    };
    EXPECT_TRUE(HasInk(struck.image, gap(struck)));
    // The same spaces without the tag must be clear, which proves that the ink found above is the
    // strike line and not part of a letter.
    EXPECT_FALSE(HasInk(plain.image, gap(plain)));
}

TEST_F(TextEngineTest, AlignmentPlacesTheImageAndEachLineInTheBox)
{
    struct Case
    {
        eng::HAlign h;
        eng::VAlign v;
        // The share of the free space that goes before the text: 0 for left or top, 0.5 for
        // centred, 1 for right or bottom. An image 160 wide in the 400 box would start at 0, 120
        // or 240.
        float hShare;
        float vShare;
    };
    const Case cases[] = {{eng::HAlign::Left, eng::VAlign::Top, 0.0f, 0.0f},
                          {eng::HAlign::Center, eng::VAlign::Middle, 0.5f, 0.5f},
                          {eng::HAlign::Right, eng::VAlign::Bottom, 1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        eng::TextStyle style;
        style.boxWidth = 400;
        style.boxHeight = 200;
        style.hAlign = c.h;
        style.vAlign = c.v;
        const eng::TextLayout l = m_engine.Layout("A wide first line\nshort", style);
        ASSERT_EQ(l.lines.size(), 2u);
        // The image is only as large as its text, and offset tells where to put it in the box.
        // Half a pixel of tolerance allows for rounding to whole pixels.
        EXPECT_NEAR(l.offset.x, (400.0f - static_cast<float>(l.imageWidth)) * c.hShare, 0.5f);
        EXPECT_NEAR(l.offset.y, (200.0f - static_cast<float>(l.imageHeight)) * c.vShare, 0.5f);
        const eng::Rect& shortLine = l.lines[1].rect;
        // The short line is aligned within the width of the widest line, not within the box,
        // because the offset has already placed the whole block.
        EXPECT_NEAR(shortLine.x, (static_cast<float>(l.width) - shortLine.w) * c.hShare, 0.5f);
        EXPECT_EQ(l.lines[0].rect.w, static_cast<float>(l.width));
    }
}

TEST_F(TextEngineTest, LineBreaksAndLineSpacing)
{
    // The empty middle line has no glyph but keeps its full height.
    const eng::TextLayout tight = m_engine.Layout("a\n\nb", eng::TextStyle{});
    ASSERT_EQ(tight.lines.size(), 3u);
    EXPECT_EQ(tight.glyphs.size(), 2u);
    eng::TextStyle spaced;
    spaced.lineSpacing = 1.5f;
    const eng::TextLayout loose = m_engine.Layout("a\n\nb", spaced);
    const float lineHeight = tight.lines[0].rect.h;
    EXPECT_EQ(tight.lines[1].rect.y - tight.lines[0].rect.y, lineHeight);
    EXPECT_EQ(loose.lines[1].rect.y - loose.lines[0].rect.y, std::round(lineHeight * 1.5f));
    // Three lines have two gaps, and only the gaps grow. With a line height of 20 each line starts
    // 30 after the one before, and the total rises by 2 * 10, with nothing added below the last
    // line.
    EXPECT_EQ(loose.height, tight.height + 2 * static_cast<int>(std::round(lineHeight * 0.5f)));
}

TEST_F(TextEngineTest, EmptyOrInvisibleTextGivesAnEmptyImage)
{
    for (const char* text : {"", "[ff0000][-]", "    ", "\n"})
    {
        const eng::RenderedText r = m_engine.Render(text, eng::TextStyle{});
        EXPECT_TRUE(r.image.Empty()) << text;
        EXPECT_TRUE(r.layout.glyphs.empty()) << text;
    }
}

TEST_F(TextEngineTest, BrokenMarkupAndBadBytesAreDrawnAsText)
{
    const eng::RenderedText r = m_engine.Render("[zz]\xff[ff0000", eng::TextStyle{});
    // The unknown tag gives 4 characters, the bad byte 1 and the unclosed tag 7, together 12. The
    // replacement character therefore sits at position 4.
    EXPECT_EQ(r.layout.glyphs.size(), 12u);
    EXPECT_EQ(GlyphAt(r.layout, 4)->codepoint, U'\uFFFD');
    EXPECT_FALSE(r.image.Empty());
}

} // namespace

namespace
{

// A label's named font draws what it has glyphs for; every other character keeps its script's font, and a name
// that is not installed leaves the chains alone (logged once).
TEST(TextEngineFonts, ANamedFontGoesFirstWhereItHasTheGlyph)
{
    eng::TextEngine engine;
    ASSERT_TRUE(engine.IsReady());
    const eng::FontRef display = eng::FontRef::Named("NotoSansDisplay-Bold.ttf");
    const std::vector<eng::FontRun> runs = engine.SplitRuns("Play 123 今日", eng::CjkVariant::Japanese, display);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(FileName(runs[0].fontPath), "NotoSansDisplay-Bold.ttf"); // letters, spaces and digits
    EXPECT_EQ(runs[0].end, 9);
    // Only the start of the file name is compared, because the CJK variant and the weight may
    // select a different file of the family.
    EXPECT_EQ(FileName(runs[1].fontPath).rfind("NotoSansCJK", 0), 0u); // Han from the CJK chain

    std::vector<std::string> warnings;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
        });
    const eng::FontRef missing = eng::FontRef::Named("NoSuchFont-Bold.ttf");
    EXPECT_EQ(FileName(engine.SplitRuns("Play", eng::CjkVariant::Japanese, missing).at(0).fontPath),
              "NotoSans-Regular.ttf");
    // A second request with the same missing name must fall back in the same way without adding to
    // the warnings counted below.
    EXPECT_EQ(FileName(engine.SplitRuns("More", eng::CjkVariant::Japanese, missing).at(0).fontPath),
              "NotoSans-Regular.ttf");
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(eng::FontRef::Named("NoSuchFont-Bold.ttf"), missing); // one name, one ref
    EXPECT_FALSE(eng::FontRef::Named(""));
}

} // namespace
