#include "ui/widgets/ArchedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiText.h"

namespace
{

// Five characters 10 units wide side by side over 0..50, baseline 0, 20 high.
std::vector<eng::GlyphQuad> Row()
{
    std::vector<eng::GlyphQuad> quads(5);
    for (int i = 0; i < 5; ++i)
    {
        eng::GlyphQuad& q = quads[static_cast<std::size_t>(i)];
        const float x = 10.0f * static_cast<float>(i);
        q.corners[0] = {x, 0.0f};
        q.corners[1] = {x + 10.0f, 0.0f};
        q.corners[2] = {x + 10.0f, 20.0f};
        q.corners[3] = {x, 20.0f};
        q.midX = x + 5.0f;
        q.baseline = 0.0f;
    }
    return quads;
}

// The default curve rises smoothly from (0, 0) to (0.5, 0.25) and falls back to (1, 0), flat at the three keys:
// on each half it is 0.25 (3s^2 - 2s^3).
float Lift(float t)
{
    const float s = t < 0.5f ? t / 0.5f : (1.0f - t) / 0.5f;
    return 0.25f * (3.0f * s * s - 2.0f * s * s * s);
}
float SlopeDegrees(float t, float width, float scale) // of the lift over x, in degrees
{
    const float s = t < 0.5f ? t / 0.5f : (1.0f - t) / 0.5f;
    const float dLiftDt = 0.25f * (6.0f * s - 6.0f * s * s) / 0.5f * (t < 0.5f ? 1.0f : -1.0f);
    return std::atan(dLiftDt * scale / width) * 180.0f / std::numbers::pi_v<float>;
}

TEST(ArchedText, EachCharacterIsLiftedAndTurnedAlongTheCurve)
{
    const m3::ArchedText arch; // the default curve and scale
    std::vector<eng::GlyphQuad> quads = Row();
    m3::ArchedText::Bend(quads, 0.0f, 50.0f, arch.vertexCurve, arch.curveScale);
    for (const eng::GlyphQuad& q : quads)
    {
        const float t = q.midX / 50.0f;
        // The bottom edge's middle is the character's place on the curve.
        const float midY = (q.corners[0].y + q.corners[1].y) / 2.0f;
        const float midX = (q.corners[0].x + q.corners[1].x) / 2.0f;
        EXPECT_NEAR(midX, q.midX, 1e-3f) << t;
        EXPECT_NEAR(midY, Lift(t) * 100.0f, 0.05f) << t;
        const float turned = std::atan2(q.corners[1].y - q.corners[0].y, q.corners[1].x - q.corners[0].x) * 180.0f /
                             std::numbers::pi_v<float>;
        EXPECT_NEAR(turned, SlopeDegrees(t, 50.0f, 100.0f), 0.1f) << t;
        // Turned, not stretched: the character keeps its width and height.
        EXPECT_NEAR(std::hypot(q.corners[1].x - q.corners[0].x, q.corners[1].y - q.corners[0].y), 10.0f, 1e-3f);
        EXPECT_NEAR(std::hypot(q.corners[3].x - q.corners[0].x, q.corners[3].y - q.corners[0].y), 20.0f, 1e-3f);
    }
    EXPECT_NEAR(quads[2].corners[0].y, 25.0f, 0.05f);    // the middle one rises by curveScale x 0.25
    EXPECT_GT(SlopeDegrees(0.1f, 50.0f, 100.0f), 40.0f); // and the ends are steep: a real test of the turn
}

TEST(ArchedText, ZeroWidthBoundsLeaveTheTextFlat)
{
    const m3::ArchedText arch;
    std::vector<eng::GlyphQuad> quads = Row();
    const std::vector<eng::GlyphQuad> flat = quads;
    m3::ArchedText::Bend(quads, 25.0f, 25.0f, arch.vertexCurve, arch.curveScale);
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FLOAT_EQ(quads[i].corners[c].x, flat[i].corners[c].x);
            EXPECT_FLOAT_EQ(quads[i].corners[c].y, flat[i].corners[c].y);
            EXPECT_FALSE(std::isnan(quads[i].corners[c].y));
        }
}

// On a real label: bent once however often it is asked, laid flat when hidden, bent again when shown.
TEST(ArchedText, BendsALabelOnceAndLaysItFlatWhenHidden)
{
    eng::TextEngine engine;
    ASSERT_TRUE(engine.IsReady());
    eng::NullRenderer renderer;
    eng::UiContext context{&renderer, &engine, nullptr};
    eng::Scene scene;
    eng::Object& root = scene.Create("Canvas");
    eng::Canvas& canvas = root.Add<eng::Canvas>();
    canvas.context = &context;
    canvas.SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
    eng::Object& o = scene.Create("Praise", &root);
    o.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.0f, 100.0f}});
    auto& text = o.Add<eng::UiText>();
    text.useGlyphQuads = true;
    text.style.sizePx = 40;
    text.SetText("GREAT");
    auto& arch = o.Add<m3::ArchedText>();
    arch.UpdateCurveMesh();
    ASSERT_EQ(text.GlyphQuads().size(), 5u);
    const float middle = text.GlyphQuads()[2].corners[0].y;
    const float end = text.GlyphQuads()[0].corners[0].y;
    EXPECT_GT(middle - end, 10.0f);
    arch.UpdateCurveMesh();
    arch.LateUpdate({});
    EXPECT_FLOAT_EQ(text.GlyphQuads()[2].corners[0].y, middle); // not bent a second time

    o.SetActive(false);
    EXPECT_NEAR(text.GlyphQuads()[2].corners[0].y, text.GlyphQuads()[0].corners[0].y, 0.5f); // flat again
    o.SetActive(true);
    EXPECT_FLOAT_EQ(text.GlyphQuads()[2].corners[0].y, middle);
}

} // namespace
