/*
 * Tests text labels without a real window: a null renderer hands out and counts textures, and a
 * draw list records what would be drawn. A test makes a label under the canvas, then either calls
 * Rebuild for the layout and texture alone or draws the whole scene. It then reads the layout, the
 * live textures or the recorded vertices. Labels reach the renderer and the text engine through
 * the context given to the canvas, and the last part covers labels that share a cache of textures.
 */
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/render/DrawTag.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiInput.h"

namespace
{

class UiTextFixture : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test's body, so missing fonts are reported
    // once per test instead of as a trail of layout errors.
    void SetUp() override { ASSERT_TRUE(engine.IsReady()) << "the stack's fonts are not installed"; }

    // Makes a label centred on the canvas. It builds no layout or texture yet, so a test can still
    // change the style before Rebuild or Draw.
    eng::UiText& Label(eng::Vec2 size, std::string_view text, int sizePx = 24)
    {
        eng::Object& o = uitest::MakeRect(scene, canvas.GetObject(), "Label", {0, 0}, size);
        auto& t = o.Add<eng::UiText>();
        t.style.sizePx = sizePx;
        t.SetText(text);
        return t;
    }
    void Draw()
    {
        // The list is emptied first, so the commands and vertices a test reads belong to the
        // latest draw alone.
        list.Clear();
        eng::DrawContext dc{list, [this](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        scene.Draw(dc);
    }

    eng::NullRenderer renderer;
    eng::TextEngine engine;
    // The context points at the renderer and the engine, and the canvas points at the context.
    // Members are destroyed in reverse order, so the scene and its labels go while all three still
    // exist and textures can be released.
    eng::UiContext context{&renderer, &engine, nullptr};
    eng::Scene scene;
    eng::Canvas& canvas = uitest::MakeCanvas(scene, &context);
    eng::DrawList list;
};

struct ScriptText
{
    const char* script;
    const char* text;
};

// The Japanese text has no spaces, so it can wrap only between characters, and the Arabic one runs
// from right to left.
const ScriptText kScripts[] = {
    {"Latin", "The quick brown fox jumps over the lazy dog once more"},
    {"Arabic", "مرحبا بك في اللعبة الجديدة هذا نص طويل للاختبار"},
    {"Japanese", "今日はとても良い天気ですね。一緒に遊びましょう"},
};

TEST_F(UiTextFixture, WrapsInsideTheRectangleInThreeScripts)
{
    for (const ScriptText& s : kScripts)
    {
        eng::UiText& t = Label({180, 400}, s.text);
        ASSERT_TRUE(t.Rebuild()) << s.script;
        const eng::TextLayout* l = t.Layout();
        ASSERT_NE(l, nullptr);
        EXPECT_GT(l->lines.size(), 1u) << s.script;
        for (const eng::TextLine& line : l->lines)
            EXPECT_LE(line.rect.w, 180.0f) << s.script;
        EXPECT_TRUE(l->fits) << s.script;
        EXPECT_NE(t.Texture(), 0u);
        scene.Destroy(t.GetObject());
    }
}

TEST_F(UiTextFixture, BestFitShrinksUntilTheTextFitsInThreeScripts)
{
    for (const ScriptText& s : kScripts)
    {
        eng::UiText& t = Label({240, 40}, s.text, 40);
        t.style.bestFit = true;
        t.style.minSizePx = 6;
        // Without wrapping, a smaller size is the one way left to fit 240 units, which is why a
        // single line is expected below.
        t.style.wrap = false;
        ASSERT_TRUE(t.Rebuild());
        const eng::TextLayout* l = t.Layout();
        EXPECT_LT(l->sizePx, 40) << s.script;
        EXPECT_TRUE(l->fits) << s.script;
        EXPECT_LE(l->width, 240) << s.script;
        EXPECT_EQ(l->lines.size(), 1u) << s.script;
        scene.Destroy(t.GetObject());
    }
}

TEST_F(UiTextFixture, RastersAtScreenPixelsAndDrawsInCanvasUnits)
{
    canvas.SetScreenSize({1080, 1920}); // two pixels per unit
    eng::UiText& t = Label({300, 100}, "Score");
    ASSERT_TRUE(t.Rebuild());
    // 1080 / 540 gives two pixels per unit, so the 24 unit style is rastered at 48. The image is
    // measured in those pixels and ImageRect in canvas units, hence the halves below.
    EXPECT_EQ(t.Layout()->sizePx, 48);
    EXPECT_FLOAT_EQ(t.ImageRect().w, t.Layout()->imageWidth / 2.0f);
    EXPECT_FLOAT_EQ(t.ImageRect().h, t.Layout()->imageHeight / 2.0f);
}

// In a window twice the logical size the text is rasterised at twice the pixels (one texel per window pixel,
// so it stays sharp) while it keeps its place and size on the canvas; going back remakes it at the small size.
TEST_F(UiTextFixture, RastersForTheWindowsPixelsAtTheSameCanvasSize)
{
    eng::UiText& t = Label({300, 100}, "Score [s]999[/s]");
    ASSERT_TRUE(t.Rebuild());
    const eng::Rect small = t.ImageRect();
    const int smallPx = t.Layout()->sizePx;
    renderer.SetPixelScale(2.0f);
    ASSERT_TRUE(t.Rebuild());
    EXPECT_EQ(t.Layout()->sizePx, 2 * smallPx);
    // Images are whole pixels in size, so rounding at the two scales can differ by a fraction of a
    // unit.
    EXPECT_NEAR(t.ImageRect().w, small.w, 1.0f);
    EXPECT_NEAR(t.ImageRect().h, small.h, 1.0f);
    EXPECT_EQ(renderer.TextureSize(t.Texture()).x, static_cast<float>(t.Layout()->imageWidth));
    renderer.SetPixelScale(2.0f / 3.0f);
    ASSERT_TRUE(t.Rebuild());
    EXPECT_EQ(t.Layout()->sizePx, 16); // 24 canvas units in a 360 x 640 window
    EXPECT_EQ(renderer.LiveTextureCount(), 1);
}

TEST_F(UiTextFixture, TextureIsMadeOnceAndRemadeOnlyWhenTheTextChanges)
{
    eng::UiText& t = Label({300, 60}, "1,000");
    t.tag = eng::DrawTag("score");
    Draw();
    Draw();
    EXPECT_EQ(renderer.LiveTextureCount(), 1);
    const eng::TextureId first = t.Texture();
    t.color.a = 0.5f; // a fade: same texture, fainter vertices
    Draw();
    EXPECT_EQ(t.Texture(), first);
    // Stops the test here if nothing was drawn, since the next line reads the first vertex.
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.a, 0.5f);
    t.SetText("2,000");
    Draw();
    EXPECT_NE(t.Texture(), first);
    EXPECT_EQ(renderer.LiveTextureCount(), 1); // the old one was released
    const eng::TextureId second = t.Texture();
    t.color = {1, 0, 0, 1}; // a new colour is rastered in
    Draw();
    EXPECT_NE(t.Texture(), second);
    EXPECT_EQ(renderer.LiveTextureCount(), 1);
    // The texture is checked after CommitPending, which carries out the destruction asked for
    // here.
    scene.Destroy(t.GetObject());
    scene.CommitPending();
    EXPECT_EQ(renderer.LiveTextureCount(), 0);
}

TEST_F(UiTextFixture, NumberFormatsGoThroughTheFormatter)
{
    eng::UiText& t = Label({300, 60}, "");
    t.SetFormatted("N0", 1234567);
    EXPECT_EQ(t.Text(), "1,234,567");
    // The number before the colon picks the argument and the zeros after it give the least digits:
    // 3 and 7 become "03" and "07".
    t.SetFormatted("{0:00}:{1:00}", 3, 7);
    EXPECT_EQ(t.Text(), "03:07");
    t.SetFormatted("x{0}", 5);
    EXPECT_EQ(t.Text(), "x5");
    t.SetFormatted("+{0}", 20);
    EXPECT_EQ(t.Text(), "+20");
}

TEST_F(UiTextFixture, GlyphQuadsCoverTheCharactersAndCanBeMoved)
{
    eng::UiText& t = Label({300, 60}, "AB C");
    t.useGlyphQuads = true;
    t.tag = eng::DrawTag("glyph");
    ASSERT_TRUE(t.Rebuild());
    // This is a view of the label's own quads, not a copy: the change to a corner below shows up
    // in the next draw.
    auto quads = t.GlyphQuads();
    ASSERT_EQ(quads.size(), 3u); // spaces draw nothing
    EXPECT_EQ(quads[0].codepoint, U'A');
    EXPECT_EQ(quads[2].codepoint, U'C');
    const eng::Rect img = t.ImageRect();
    for (const eng::GlyphQuad& q : quads)
    {
        EXPECT_GE(q.corners[0].x, img.x - 1e-3f);
        EXPECT_LE(q.corners[2].x, img.x + img.w + 1e-3f);
        EXPECT_LT(q.corners[0].x, q.corners[1].x);
    }
    EXPECT_LT(quads[0].midX, quads[1].midX);
    quads[1].corners[0].y += 10; // a deformer moves a character
    Draw();
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].tag, eng::DrawTag("glyph"));
    // Each character has its own draw command, so command 1 is the "B", and its first vertex is
    // the corner moved above.
    const float movedY = list.Vertices()[list.Commands()[1].firstVertex].pos.y;
    t.ResetGlyphQuads();
    Draw();
    EXPECT_FLOAT_EQ(list.Vertices()[list.Commands()[1].firstVertex].pos.y, movedY - 10);
}

TEST_F(UiTextFixture, ClickOnALinkNamesIt)
{
    eng::UiText& t = Label({400, 60}, "[url=terms]Terms[/url] and more");
    std::vector<std::string> clicked;
    t.onLinkClick = [&](const std::string& id) { clicked.push_back(id); };
    ASSERT_TRUE(t.Rebuild());
    const eng::Rect img = t.ImageRect();
    // The label is centred on the canvas, so its own coordinates equal canvas coordinates and the
    // same points serve for LinkAt and, through Screen, for the pointer.
    const eng::Vec2 onLink{img.x + 10, img.y + img.h / 2};
    const eng::Vec2 onRest{img.x + img.w - 5, img.y + img.h / 2};
    ASSERT_TRUE(t.LinkAt(onLink).has_value());
    EXPECT_FALSE(t.LinkAt(onRest).has_value());

    eng::UiInput ui;
    for (eng::Vec2 p : {onLink, onRest})
    {
        const eng::PointerInfo info{{}, uitest::Screen(p)};
        ui.QueuePointer(eng::PointerPhase::Down, info);
        ui.QueuePointer(eng::PointerPhase::Up, info);
    }
    ui.Dispatch(scene);
    // The id is the value inside the tag, "terms", not the text shown, and the click beside the
    // link adds nothing.
    EXPECT_EQ(clicked, (std::vector<std::string>{"terms"}));
}

TEST(UiTextWithoutEngine, DrawsNothingAndSaysSoOnce)
{
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel level, std::string_view, std::string_view)
                            { warnings += level == eng::LogLevel::Warning; });
    eng::Scene scene;
    // No context is passed, so the label has neither a text engine nor a renderer to work with.
    eng::Canvas& canvas = uitest::MakeCanvas(scene);
    eng::Object& o = uitest::MakeRect(scene, canvas.GetObject(), "Label", {0, 0}, {100, 40});
    o.Add<eng::UiText>().SetText("hello");
    eng::DrawList list;
    eng::DrawContext dc{list, {}};
    scene.Draw(dc);
    scene.Draw(dc);
    EXPECT_TRUE(list.Commands().empty());
    EXPECT_EQ(warnings, 1);
}

} // namespace

namespace
{

// Recycled list labels: one text and style, one texture, as long as the cache or a label holds it.
TEST_F(UiTextFixture, LabelsSharingACacheReuseTheTextureOfATextShownBefore)
{
    auto labels = std::make_shared<eng::TextLabelCache>(2);
    eng::UiText& a = Label({80, 40}, "12");
    eng::UiText& b = Label({80, 40}, "12");
    eng::UiText& own = Label({80, 40}, "12"); // no cache: its own texture
    // The cache is set before the first Draw, as that is when a label gets its texture.
    a.labels = labels;
    b.labels = labels;
    Draw();
    const eng::TextureId twelve = a.Texture();
    ASSERT_NE(twelve, 0u);
    EXPECT_EQ(b.Texture(), twelve);
    EXPECT_NE(own.Texture(), twelve);

    a.SetText("13"); // recycled to another stage, then back
    Draw();
    const eng::TextureId thirteen = a.Texture();
    EXPECT_NE(thirteen, twelve);
    a.SetText("12");
    Draw();
    EXPECT_EQ(a.Texture(), twelve);
    ASSERT_NE(a.Layout(), nullptr);
    // A label served from the cache gets its layout back along with the texture, here the two
    // glyphs of "12".
    EXPECT_EQ(a.Layout()->glyphs.size(), 2u);

    b.style.sizePx = 30; // another style is another label; the cache is full, and "13", used least lately, goes
    Draw();
    EXPECT_NE(b.Texture(), twelve);
    EXPECT_EQ(labels->Size(), 2u);
    EXPECT_EQ(renderer.TextureSize(thirteen), (eng::Vec2{})) << "no cache and no label holds it: released";
    EXPECT_NE(renderer.TextureSize(twelve), (eng::Vec2{}));

    a.SetText("14"); // "12" at 24 px goes from the cache, and from the last label showing it
    Draw();
    EXPECT_EQ(renderer.TextureSize(twelve), (eng::Vec2{}));
    // The cache now holds "12" at 30 px and "14", so b keeps its texture while the one at 24 px is
    // gone.
    EXPECT_NE(renderer.TextureSize(b.Texture()), (eng::Vec2{}));
}

} // namespace
