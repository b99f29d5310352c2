#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Image.h"
#include "engine/render/RepeatingBand.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace
{

using eng::Color;
using eng::DrawSpace;
using eng::Vec2;

struct Rgba
{
    int r, g, b, a;
};

// Decodes a PNG the way a viewer would and reads pixels back from it.
class Png
{
public:
    explicit Png(const std::filesystem::path& file)
    {
        if (SDL_Surface* raw = IMG_Load(file.string().c_str()))
        {
            m_surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png()
    {
        if (m_surface != nullptr) SDL_FreeSurface(m_surface);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    [[nodiscard]] bool IsLoaded() const { return m_surface != nullptr; }
    [[nodiscard]] int Width() const { return m_surface->w; }
    [[nodiscard]] int Height() const { return m_surface->h; }
    [[nodiscard]] Rgba At(int x, int y) const
    {
        const auto* p = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* m_surface = nullptr;
};

void ExpectColour(const Png& png, int x, int y, Rgba want, int tolerance = 2)
{
    const Rgba got = png.At(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

int DifferentPixels(const Png& a, const Png& b)
{
    int different = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            const Rgba p = a.At(x, y);
            const Rgba q = b.At(x, y);
            different += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    return different;
}

struct QuadIn
{
    Vec2 c[4];
};

QuadIn Box(float x0, float y0, float x1, float y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

class SdlRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        renderer = Fresh();
        ASSERT_NE(renderer, nullptr);
        dir = std::filesystem::path(::testing::TempDir()) /
              ("m3_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A headless renderer over the game's sprites, clearing to blue; null when none can be made.
    static std::unique_ptr<eng::SdlRenderer> Fresh()
    {
        auto r = eng::SdlRenderer::Create({.headless = true});
        if (r == nullptr) return r;
        r->SetSpriteLookup(eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites"));
        r->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
        return r;
    }

    // Pixels where `parts` differs from one whole drawing of the list by a fresh renderer that loaded the circle
    // sprite first (under the same id as `circle`); -1 when that drawing could not be made.
    int DifferentFromAWholeDrawing(const Png& parts, eng::TextureId circle)
    {
        auto whole = Fresh();
        if (whole == nullptr || whole->LoadTexture("demo/circle", 120, 120) != circle) return -1;
        whole->Draw(list, world, ui);
        const std::filesystem::path file = dir / "whole.png";
        if (!whole->Screenshot(file)) return -1;
        const Png once(file);
        if (!once.IsLoaded() || !parts.IsLoaded()) return -1;
        return DifferentPixels(once, parts);
    }

    void Quad(eng::TextureId tex, float z, QuadIn q, Color color = {})
    {
        list.AddQuad(tex, DrawSpace::World, z, q.c, color);
    }

    // An opaque green backdrop over the whole screen.
    void Backdrop(float z) { Quad(0, z, Box(-4.5f, -8.0f, 4.5f, 8.0f), {0.3f, 0.6f, 0.2f, 1.0f}); }

    // A translucent plain rectangle that SDL copies instead of rasterising: top-left, top-right, bottom-right,
    // bottom-left, split along the top-left to bottom-right diagonal.
    void RectangleSdlCopies(float z, float x0, float y0, float x1, float y1)
    {
        const Color tint{0.9f, 0.2f, 0.1f, 0.7f};
        const eng::Vertex mesh[4] = {
            {{x0, y1}, tint, {0, 0}}, {{x1, y1}, tint, {1, 0}}, {{x1, y0}, tint, {1, 1}}, {{x0, y0}, tint, {0, 1}}};
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        list.AddMesh(0, DrawSpace::World, z, mesh, kIdx);
    }

    // Draws the list with the world camera at the origin, 60 pixels per unit, and returns the screenshot.
    std::unique_ptr<Png> Shoot()
    {
        renderer->Draw(list, world, ui);
        const std::filesystem::path file = dir / "shot.png";
        EXPECT_TRUE(renderer->Screenshot(file));
        auto png = std::make_unique<Png>(file);
        EXPECT_TRUE(png->IsLoaded());
        return png;
    }

    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::DrawList list;
    eng::Camera2D world{{0, 0}, 8.0f};
    eng::Camera2D ui = eng::Camera2D::ForCanvas({540, 960});
    std::filesystem::path dir;
};

TEST_F(SdlRendererTest, DrawsAPlainQuadAndAnSvgSpriteIntoTheScreenshot)
{
    ASSERT_TRUE(renderer->IsHeadless());
    ASSERT_TRUE(renderer->IsSoftware());
    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    ASSERT_NE(circle, 0u);
    EXPECT_EQ(renderer->TextureSize(circle), (Vec2{120, 120}));
    Quad(0, 0.0f, Box(-4.5f, 0.0f, 0.0f, 8.0f), {1, 0, 0, 1}); // top-left quarter of the screen
    Quad(circle, 0.0f, Box(1.0f, -3.0f, 3.0f, -1.0f));         // screen x 330..450, y 540..660

    const auto png = Shoot();
    ASSERT_TRUE(png->IsLoaded());
    EXPECT_EQ(png->Width(), 540);
    EXPECT_EQ(png->Height(), 960);
    ExpectColour(*png, 100, 100, {255, 0, 0, 255});
    ExpectColour(*png, 400, 200, {0, 0, 255, 255});        // clear colour
    ExpectColour(*png, 390, 600, {0x20, 0xc0, 0x40, 255}); // circle centre
    ExpectColour(*png, 333, 543, {0, 0, 255, 255});        // sprite corner, outside the circle
}

// Frames drawn only where they changed, over a layer of what stayed put, show exactly what one whole drawing of
// the last list shows: moving, blinking and reordered draws, a moving mask and a translucent sprite over it all.
TEST_F(SdlRendererTest, DrawingOnlyWhatChangedShowsWhatAWholeDrawingShows)
{
    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    ASSERT_NE(circle, 0u);
    auto frame = [&](int i)
    {
        list.Clear();
        Backdrop(5.0f); // an opaque backdrop
        for (int k = 0; k < 6; ++k)
            Quad(circle, 1.0f, Box(-4.0f + static_cast<float>(k), -2.0f, -3.0f + static_cast<float>(k), -1.0f));
        const float x = -3.0f + 0.05f * static_cast<float>(i % 90);
        Quad(circle, 0.0f, Box(x, 1.0f, x + 1.5f, 2.5f), {1.0f, 1.0f, 1.0f, 0.8f});
        if ((i / 40) % 2 == 0) Quad(0, 0.5f, Box(2.0f, 3.0f, 3.0f, 4.0f), {1.0f, 0.0f, 0.0f, 1.0f});
        // Two overlapping draws at one depth that swap their submission order: the same draws, another picture.
        const bool blueFirst = (i / 25) % 2 == 0;
        for (int k = 0; k < 2; ++k)
        {
            if ((k == 0) == blueFirst)
                Quad(0, 0.25f, Box(-1.0f, -5.0f, 1.0f, -3.0f), {0.0f, 0.0f, 1.0f, 0.6f});
            else
                Quad(0, 0.25f, Box(0.0f, -4.5f, 2.0f, -2.5f), {1.0f, 1.0f, 0.0f, 0.6f});
        }
        list.SetMaskedDraws(true);
        Quad(circle, 0.1f, Box(-4.0f, 4.0f, -1.0f, 7.0f));
        list.SetMaskedDraws(false);
        list.AddMask({DrawSpace::World, {-4.0f + 0.1f * static_cast<float>(i % 30), 5.0f, 1.0f, 1.0f}, 0.0f});
    };
    constexpr int kFrames = 700;
    for (int i = 0; i < kFrames; ++i)
    {
        frame(i);
        renderer->Draw(list, world, ui);
    }
    EXPECT_GT(renderer->LayerDraws(), 0u) << "what stayed put should be kept in a layer";
    EXPECT_LT(renderer->DrawStats().damagedPixels, 540ull * 960ull * kFrames / 4) << "most frames drawn in part";
    const auto parts = Shoot();
    EXPECT_EQ(DifferentFromAWholeDrawing(*parts, circle), 0);
}

// In software a draw's pixels follow from its corners in whole pixels: a sprite that moves by a hair (a slow pulse
// between two looks) leaves the frame as it is, neither rasterised again nor presented; one that crosses a pixel
// is drawn, and the picture is always the one a whole drawing gives.
TEST_F(SdlRendererTest, AMoveWithinAPixelLeavesTheFrameAsItIs)
{
    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    ASSERT_NE(circle, 0u);
    auto frame = [&](float x)
    {
        list.Clear();
        Backdrop(1.0f);
        Quad(circle, 0.0f, Box(x, 0.0f, x + 2.0f, 2.0f), {1.0f, 1.0f, 1.0f, 0.8f});
        renderer->Draw(list, world, ui);
    };
    // 60 pixels a unit: 0.2 units from -1.0 lands on the pixel grid at screen x 210; 1/600 of a unit is a tenth of
    // a pixel.
    frame(-1.0f + 0.25f / 60.0f);
    const int drawn = renderer->RasterisedFrames();
    frame(-1.0f + 0.3f / 60.0f);
    frame(-1.0f + 0.35f / 60.0f);
    EXPECT_EQ(renderer->RasterisedFrames(), drawn) << "a tenth of a pixel changes no pixel";
    frame(-1.0f + 1.3f / 60.0f);
    EXPECT_EQ(renderer->RasterisedFrames(), drawn + 1) << "a whole pixel does";
    list.Clear();
    Backdrop(1.0f);
    Quad(circle, 0.0f, Box(-1.0f + 1.35f / 60.0f, 0.0f, 1.0f + 1.35f / 60.0f, 2.0f), {1.0f, 1.0f, 1.0f, 0.8f});
    const auto shown = Shoot(); // draws this last list, a hair on from the one drawn
    EXPECT_EQ(DifferentFromAWholeDrawing(*shown, circle), 0);
}

// The layer maps the logical screen from its corner and is copied to where the output shows it: beside side bars
// and at twice the scale, frames drawn in part over it still show what one whole drawing shows.
TEST_F(SdlRendererTest, TheLayerLandsWhereTheOutputShowsTheScreen)
{
    for (const auto& [w, h] : {std::pair{600, 960}, std::pair{540, 1000}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto sized = [&]
        {
            auto r = eng::SdlRenderer::Create({.headless = true, .width = w, .height = h});
            if (r != nullptr) r->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
            return r;
        };
        auto parts = sized();
        auto whole = sized();
        ASSERT_NE(parts, nullptr);
        ASSERT_NE(whole, nullptr);
        for (int i = 0; i < 300; ++i)
        {
            list.Clear();
            Backdrop(5.0f);
            for (int k = 0; k < 4; ++k)
                Quad(0, 4.0f - 0.1f * static_cast<float>(k),
                     Box(-4.0f + 2.0f * static_cast<float>(k), -6.0f, -2.7f + 2.0f * static_cast<float>(k), -1.0f),
                     {0.8f, 0.2f * static_cast<float>(k), 0.4f, 0.7f});
            RectangleSdlCopies(3.0f, -2.0f, 3.1f, 2.3f, 7.0f); // drawn into the layer by SDL
            const float x = -3.0f + 0.05f * static_cast<float>(i % 90);
            Quad(0, 0.0f, Box(x, -3.0f, x + 1.5f, 2.5f), {1.0f, 1.0f, 0.2f, 0.6f});
            parts->Draw(list, world, ui);
        }
        EXPECT_GT(parts->LayerDraws(), 0u);
        whole->Draw(list, world, ui);
        ASSERT_TRUE(parts->Screenshot(dir / "parts.png"));
        ASSERT_TRUE(whole->Screenshot(dir / "whole.png"));
        const Png a(dir / "parts.png");
        const Png b(dir / "whole.png");
        ASSERT_TRUE(a.IsLoaded() && b.IsLoaded());
        EXPECT_EQ(DifferentPixels(a, b), 0);
    }
}

// A draw that only SDL makes (a mesh it copies as a rectangle) goes into our layer through SDL, drawing into it
// as it would into the window: the layer holds it and what follows, is made once, and the picture is still the
// one a whole drawing gives.
TEST_F(SdlRendererTest, ADrawOnlySdlMakesGoesIntoTheLayerThroughSdl)
{
    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    ASSERT_NE(circle, 0u);
    auto frame = [&](int i)
    {
        list.Clear();
        Backdrop(5.0f);
        RectangleSdlCopies(4.0f, -2.0f, -1.0f, 2.0f, 3.0f);
        Quad(circle, 3.0f, Box(-4.0f, -6.0f, -2.5f, -4.5f)); // more that stays put
        Quad(circle, 2.0f, Box(2.5f, -6.0f, 4.0f, -4.5f));
        const float x = -3.0f + 0.05f * static_cast<float>(i % 90);
        Quad(circle, 0.0f, Box(x, 0.0f, x + 1.5f, 1.5f), {1.0f, 1.0f, 1.0f, 0.8f});
    };
    for (int i = 0; i < 700; ++i)
    {
        frame(i);
        renderer->Draw(list, world, ui);
    }
    EXPECT_EQ(renderer->LayerDraws(), 4u) << "the backdrop, the mesh SDL draws and the two circles";
    EXPECT_LE(renderer->DrawStats().layersBuilt, 2u);
    EXPECT_GT(renderer->DrawStats().sdlGeometry, 0u);
    const auto parts = Shoot();
    EXPECT_EQ(DifferentFromAWholeDrawing(*parts, circle), 0);
}

// Opaque pieces that tile the damaged area between them hide what lies beneath as one piece would: a frame whose
// only change is under them costs about their own pixels (no clear fill, no backdrop, not the mover), and where
// they leave a gap the draws beneath still show. Either way the picture is the one a whole drawing gives.
TEST_F(SdlRendererTest, OpaquePiecesThatTileTheDamageHideWhatLiesBeneath)
{
    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    ASSERT_NE(circle, 0u);
    struct Case
    {
        const char* what;
        float gap; // between the two pieces, world units
    };
    for (const Case& c : {Case{"seamless", 0.0f}, Case{"with a gap", 1.0f}})
    {
        SCOPED_TRACE(c.what);
        renderer = Fresh();
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->LoadTexture("demo/circle", 120, 120), circle);
        auto frame = [&](int i)
        {
            list.Clear();
            Backdrop(5.0f);                                                         // backdrop
            const float x = -0.9f + 0.02f * static_cast<float>(i);                  // across the seam
            Quad(0, 3.0f, Box(x, -1.0f, x + 1.0f, 1.0f), {1.0f, 0.0f, 0.0f, 1.0f}); // moves under the pieces
            Quad(0, 1.0f, Box(-4.5f, -3.0f, -c.gap * 0.5f, 3.0f), {0.9f, 0.8f, 0.1f, 1.0f});
            Quad(0, 1.0f, Box(c.gap * 0.5f, -3.0f, 4.5f, 3.0f), {0.1f, 0.8f, 0.9f, 1.0f});
            Quad(circle, 0.0f, Box(-1.0f, -2.5f, 1.0f, -0.5f), {1.0f, 1.0f, 1.0f, 0.6f}); // steady, over the seam
            renderer->Draw(list, world, ui);
        };
        frame(0);
        const eng::SdlRenderer::Stats before = renderer->DrawStats();
        for (int i = 1; i <= 30; ++i)
            frame(i);
        const eng::SdlRenderer::Stats& after = renderer->DrawStats();
        const std::uint64_t damaged = after.damagedPixels - before.damagedPixels;
        ASSERT_GT(damaged, 0u);
        if (c.gap == 0.0f)
        {
            EXPECT_LT(after.pixels - before.pixels, damaged * 2)
                << "the fill, backdrop or mover drawn under the pieces";
        }
        const auto parts = Shoot();
        EXPECT_EQ(DifferentFromAWholeDrawing(*parts, circle), 0);
        if (c.gap > 0.0f) ExpectColour(*parts, 270, 450, {255, 0, 0, 255}); // the mover, seen through the gap
    }
}

// A draw out of view that changes (a list's item scrolled away, animating) keeps no layer from forming under
// the steady ones after it, and once it moves into view it shows there.
TEST_F(SdlRendererTest, DrawsOutOfViewLeaveTheLayerBeUntilTheyComeIntoView)
{
    auto frame = [&](int i, float hiddenX)
    {
        list.Clear();
        Quad(0, 0.0f, Box(-4.5f, -8.0f, 4.5f, 8.0f), {0, 0, 0.5f, 1});                     // backdrop
        Quad(0, 0.0f, Box(hiddenX, 0.0f, hiddenX + 1.0f, 1.0f), {1, 1, 0, 1});             // out of view
        Quad(0, 0.0f, Box(-4.0f, -4.0f, -2.0f, -2.0f), {0, 1, 0, 1});                      // steady
        Quad(0, 0.0f, Box(2.0f, 4.0f, 3.0f, 5.0f), {1, 0, 0, (i / 10) % 2 ? 1.0f : 0.5f}); // blinks
        renderer->Draw(list, world, ui);
    };
    for (int i = 0; i < 700; ++i)
        frame(i, 6.0f + 0.01f * static_cast<float>(i % 50));
    EXPECT_GE(renderer->LayerDraws(), 3u);

    frame(700, -1.0f); // into view, screen x 210..270, y 420..480
    const std::filesystem::path file = dir / "shot.png";
    ASSERT_TRUE(renderer->Screenshot(file));
    const Png png(file);
    ASSERT_TRUE(png.IsLoaded());
    ExpectColour(png, 240, 450, {255, 255, 0, 255});
    ExpectColour(png, 90, 660, {0, 255, 0, 255});
}

// What stays put forms a layer after the same stretch of game time whether every frame is drawn or, as in a
// window that rests, one in three.
TEST_F(SdlRendererTest, TheLayerFormsAfterTheSameTimeWhateverTheDrawRate)
{
    struct Case
    {
        int framesPerDraw;
        int draws;
        bool layer;
    };
    for (const Case& c : {Case{1, 100, false}, Case{1, 250, true}, Case{3, 30, false}, Case{3, 100, true}})
    {
        SCOPED_TRACE(std::to_string(c.framesPerDraw) + " frames a draw, " + std::to_string(c.draws) + " draws");
        renderer = Fresh();
        ASSERT_NE(renderer, nullptr);
        renderer->SetDrawSpan(c.framesPerDraw);
        for (int i = 0; i < c.draws; ++i)
        {
            list.Clear();
            Quad(0, 2.0f, Box(-4.5f, -8.0f, 4.5f, 8.0f), {0, 0, 0.5f, 1});                     // backdrop
            Quad(0, 1.0f, Box(-4.0f, -4.0f, -2.0f, -2.0f), {0, 1, 0, 1});                      // steady
            Quad(0, 1.0f, Box(1.0f, -4.0f, 3.0f, -2.0f), {0, 1, 1, 1});                        // steady
            Quad(0, 0.0f, Box(2.0f, 4.0f, 3.0f, 5.0f), {1, 0, 0, (i / 10) % 2 ? 1.0f : 0.5f}); // blinks
            renderer->Draw(list, world, ui);
        }
        EXPECT_EQ(renderer->LayerDraws() > 0, c.layer);
    }
}

TEST_F(SdlRendererTest, FarQuadsAreCoveredByNearOnesWhateverTheSubmissionOrder)
{
    Quad(0, -1.0f, Box(-1, -1, 1, 1), {0, 1, 0, 1}); // near, submitted first
    Quad(0, 2.0f, Box(-2, -2, 2, 2), {1, 0, 0, 1});  // far
    Quad(0, -1.0f, Box(0, 0, 1, 1), {1, 1, 1, 1});   // same z as the first, later: on top of it
    const auto png = Shoot();
    ExpectColour(*png, 270 - 30, 480 + 30, {0, 255, 0, 255});
    ExpectColour(*png, 270 + 30, 480 - 30, {255, 255, 255, 255});
    ExpectColour(*png, 270 + 90, 480 + 90, {255, 0, 0, 255});
}

TEST_F(SdlRendererTest, VertexColourTintsAndBlendsTextures)
{
    const eng::Image white{2, 2, std::vector<std::uint8_t>(16, 255)};
    const eng::TextureId tex = renderer->TextureFromImage(white);
    ASSERT_NE(tex, 0u);
    renderer->SetClearColor({1, 0, 0, 1});
    Quad(tex, 0.0f, Box(-2, -2, 2, 2), {0, 1, 0, 0.5f});
    const auto png = Shoot();
    ExpectColour(*png, 270, 480, {128, 128, 0, 255}, 3);
    ExpectColour(*png, 10, 10, {255, 0, 0, 255});
}

// The frame our rasteriser draws is byte for byte the one SDL's own draws, at the logical size and at a fractional
// scale, and every triangle of it is ours: sprites tinted, translucent, turned and clipped, plain quads and a mesh.
TEST(SdlRendererOwnRaster, DrawsTheFrameSdlDrawsAndLeavesItNoTriangle)
{
    // One folder per run: other runs of this test may share the temporary folder.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("m3_render_own_raster_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto frame = [](eng::SdlRenderer& r, eng::DrawList& list)
    {
        const eng::TextureId circle = r.LoadTexture("demo/circle", 120, 120);
        std::vector<std::uint8_t> pixels(16 * 8 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 37 % 251);
        const eng::TextureId image = r.TextureFromImage({16, 8, pixels});
        list.AddQuad(0, DrawSpace::World, 5.0f, Box(-4.5f, -8.0f, 4.5f, 8.0f).c, {0.3f, 0.6f, 0.2f, 1.0f});
        for (int k = 0; k < 5; ++k)
        {
            const float x = -4.0f + 1.3f * static_cast<float>(k);
            list.AddQuad(circle, DrawSpace::World, 1.0f, Box(x, -2.0f, x + 1.17f, -0.9f).c,
                         {1.0f, 0.2f * static_cast<float>(k), 1.0f, 1.0f - 0.2f * static_cast<float>(k)});
        }
        const float a = 0.6f;
        const Vec2 turned[4] = {{std::cos(a) * 2 - std::sin(a), std::sin(a) * 2 + std::cos(a)},
                                {-std::cos(a) * 2 - std::sin(a), -std::sin(a) * 2 + std::cos(a)},
                                {-std::cos(a) * 2 + std::sin(a), -std::sin(a) * 2 - std::cos(a)},
                                {std::cos(a) * 2 + std::sin(a), std::sin(a) * 2 - std::cos(a)}};
        list.AddQuad(image, DrawSpace::World, 0.5f, turned, {1, 1, 1, 0.7f}, {0.25f, 0.0f, 0.5f, 1.0f});
        eng::DrawCommand& clipped =
            list.AddQuad(circle, DrawSpace::World, 0.2f, Box(0.3f, 2.1f, 3.7f, 5.3f).c, {0.9f, 0.9f, 1.0f, 0.9f});
        clipped.hasClip = true;
        clipped.clip = {1.0f, 2.5f, 1.55f, 1.9f};
        list.AddQuad(0, DrawSpace::World, 0.1f, Box(-3.3f, 3.1f, -0.4f, 6.2f).c, {0.0f, 0.0f, 1.0f, 0.45f});
        const eng::Vertex fan[5] = {{{-2, -5}, {1, 0, 0, 1}, {0, 0}},
                                    {{2, -6}, {0, 1, 0, 0.5f}, {1, 0}},
                                    {{3, -3}, {0, 0, 1, 1}, {1, 1}},
                                    {{-1, -2.5f}, {1, 1, 0, 0.2f}, {0, 1}},
                                    {{-3, -4}, {1, 0, 1, 1}, {0, 0.5f}}};
        const int fanIdx[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
        list.AddMesh(image, DrawSpace::World, 0.05f, fan, fanIdx);
        list.AddMesh(0, DrawSpace::World, 0.04f, fan, fanIdx);
    };
    for (const int width : {540, 800})
    {
        const int height = width * 16 / 9 + 7; // letterboxed off whole pixels
        std::vector<std::unique_ptr<Png>> shots;
        for (const bool sdl : {true, false})
        {
            auto r =
                eng::SdlRenderer::Create({.headless = true, .width = width, .height = height, .sdlRasteriser = sdl});
            ASSERT_NE(r, nullptr);
            r->SetSpriteLookup(eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites"));
            r->SetClearColor({0.1f, 0.1f, 0.2f, 1.0f});
            eng::DrawList list;
            frame(*r, list);
            r->Draw(list, eng::Camera2D{{0, 0}, 8.0f}, eng::Camera2D::ForCanvas({540, 960}));
            const std::filesystem::path file = dir / ("shot" + std::to_string(sdl) + ".png");
            ASSERT_TRUE(r->Screenshot(file));
            shots.push_back(std::make_unique<Png>(file));
            ASSERT_TRUE(shots.back()->IsLoaded());
            const eng::SdlRenderer::Stats& stats = r->DrawStats();
            if (sdl)
                EXPECT_GT(stats.sdlGeometry, 8u);
            else
                EXPECT_EQ(stats.sdlGeometry, 0u) << "at width " << width;
        }
        EXPECT_EQ(DifferentPixels(*shots[0], *shots[1]), 0) << "at width " << width;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlRendererTest, ClipRectangleLimitsADrawAndAnEmptyOneHidesIt)
{
    eng::DrawCommand& clipped = list.AddQuad(0, DrawSpace::World, 0.0f, Box(-4.5f, -8, 4.5f, 8).c, {1, 0, 0, 1});
    clipped.hasClip = true;
    clipped.clip = {0, 0, 1, 1}; // world units: screen x 270..330, y 420..480
    eng::DrawCommand& hidden = list.AddQuad(0, DrawSpace::World, 0.0f, Box(-4.5f, -8, 4.5f, 8).c, {0, 1, 0, 1});
    hidden.hasClip = true;
    hidden.clip = {0, 0, 0, 0};
    const auto png = Shoot();
    ExpectColour(*png, 300, 450, {255, 0, 0, 255});
    ExpectColour(*png, 240, 450, {0, 0, 255, 255});
    ExpectColour(*png, 300, 500, {0, 0, 255, 255});
}

// A mask hides the masked draws behind it, whatever the order of submission, and leaves alone what lies in front
// of it and what is not masked; a draw half under a mask keeps its other half, with no seam between the parts.
TEST_F(SdlRendererTest, MasksHideMaskedDrawsBehindThemOnly)
{
    list.AddMask({DrawSpace::World, {0, 0, 2, 2}, -0.5f}); // screen x 270..390, y 360..480
    list.SetMaskedDraws(true);
    Quad(0, 0.0f, Box(-1, -1, 1, 1), {1, 0, 0, 1});      // half under the mask: its top-right quarter goes
    Quad(0, -1.0f, Box(1.5f, 1.5f, 3, 3), {0, 1, 0, 1}); // in front of the mask: whole
    list.SetMaskedDraws(false);
    Quad(0, 0.0f, Box(-3, 1.2f, -2, 1.8f), {1, 1, 1, 1});     // unmasked, beside the mask: whole
    Quad(0, 1.0f, Box(1.2f, 0.2f, 1.8f, 0.8f), {1, 1, 0, 1}); // unmasked, behind the mask: still drawn
    list.AddMask({DrawSpace::World, {-3, -3, 1, 1}, 0.5f});   // added last, behind the red quad: hides nothing
    const auto png = Shoot();
    ExpectColour(*png, 300, 450, {0, 0, 255, 255}); // red's quarter under the mask
    ExpectColour(*png, 240, 450, {255, 0, 0, 255}); // red, left of the mask
    ExpectColour(*png, 300, 510, {255, 0, 0, 255}); // red, below the mask
    ExpectColour(*png, 240, 510, {255, 0, 0, 255});
    ExpectColour(*png, 269, 481, {255, 0, 0, 255});   // right at the corner where the parts meet
    ExpectColour(*png, 375, 375, {0, 255, 0, 255});   // green over the mask
    ExpectColour(*png, 360, 450, {255, 255, 0, 255}); // the unmasked yellow under the mask
    ExpectColour(*png, 120, 390, {255, 255, 255, 255});
}

TEST_F(SdlRendererTest, UiCommandsUseTheUiCamera)
{
    ui = eng::Camera2D::ForCanvas({1080, 1920});                               // half a pixel per canvas unit
    list.AddQuad(0, DrawSpace::Ui, 0.0f, Box(0, 0, 200, 200).c, {1, 1, 0, 1}); // screen 270..370, 380..480
    const auto png = Shoot();
    ExpectColour(*png, 360, 390, {255, 255, 0, 255});
    ExpectColour(*png, 380, 390, {0, 0, 255, 255});
}

TEST_F(SdlRendererTest, RepeatingBandShowsOneWholeCopyPerUnit)
{
    // 4 x 1 texture, dark left half, light right half: each unit of the band must show both halves.
    eng::Image stripes{4, 1, {}};
    for (const std::uint8_t v : {0, 0, 255, 255})
        stripes.pixels.insert(stripes.pixels.end(), {v, v, v, 255});
    const eng::TextureId tex = renderer->TextureFromImage(stripes);
    const Vec2 line[] = {{0, 0}, {4, 0}};
    ASSERT_NE(eng::AppendRepeatingBand(list, tex, DrawSpace::World, 0.0f, line, 1.0f, 1.0f, {}, false), nullptr);
    const auto png = Shoot();
    for (int unit = 0; unit < 4; ++unit)
    {
        ExpectColour(*png, 270 + unit * 60 + 12, 480, {0, 0, 0, 255});
        ExpectColour(*png, 270 + unit * 60 + 48, 480, {255, 255, 255, 255});
    }
}

TEST_F(SdlRendererTest, PngSpritesKeepTheirSizeAndCachingIsByNameAndSize)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    const std::filesystem::path file = dir / "tiny.png";
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    const eng::SpriteLookup demo = eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites");
    const eng::SpriteLookup temp = eng::FolderSpriteLookup(dir);
    renderer->SetSpriteLookup([&](std::string_view name) { return name == "tiny" ? temp(name) : demo(name); });

    const eng::TextureId tiny = renderer->LoadTexture("tiny");
    ASSERT_NE(tiny, 0u);
    EXPECT_EQ(renderer->TextureSize(tiny), (Vec2{3, 2}));
    const eng::TextureId big = renderer->LoadTexture("demo/star", 128, 128);
    const eng::TextureId small = renderer->LoadTexture("demo/star", 32, 32);
    EXPECT_EQ(renderer->LoadTexture("demo/star", 128, 128), big);
    EXPECT_NE(big, small);
    EXPECT_EQ(renderer->TextureSize(small), (Vec2{32, 32}));
    EXPECT_EQ(renderer->TextureSize(renderer->LoadTexture("demo/star")), (Vec2{64, 64})); // its own size

    renderer->ReleaseTexture(big);
    EXPECT_EQ(renderer->TextureSize(big), (Vec2{0, 0}));
    EXPECT_NE(renderer->LoadTexture("demo/star", 128, 128), big);
}

// Frames that go on naming a texture after its owner released it draw nothing for it, wherever it moves, and
// the renderer keeps no hold on what it knew of it.
TEST_F(SdlRendererTest, ATextureReleasedWhileFramesStillNameItDrawsNothing)
{
    const eng::Image white{2, 2, std::vector<std::uint8_t>(16, 255)};
    const eng::TextureId tex = renderer->TextureFromImage(white);
    ASSERT_NE(tex, 0u);
    const auto frame = [&](float x)
    {
        list.Clear();
        Quad(0, 1.0f, Box(-4.5f, -8.0f, 4.5f, 8.0f), {0, 0, 0.5f, 1}); // backdrop
        Quad(tex, 0.0f, Box(x, -1.0f, x + 1.0f, 1.0f));
        renderer->Draw(list, world, ui);
    };
    for (int i = 0; i < 3; ++i)
        frame(-2.0f);
    renderer->ReleaseTexture(tex);
    for (int i = 0; i < 3; ++i)
        frame(-2.0f);
    frame(1.0f); // screen x 330..390, y 420..540
    const auto png = Shoot();
    ExpectColour(*png, 360, 480, {0, 0, 128, 255});
}

// A sprite no frame draws for a while gives its pixels back; its id stays good, and drawing it again shows it as
// before. Textures made from images belong to their owner and stay. A sprite whose file went away meanwhile
// draws nothing rather than a plain quad.
TEST(SdlRendererSprites, IdleSpritesAreReleasedAndComeBackUnderTheirId)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "m3_render_idle_sprites";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(M3_SOURCE_DIR) + "/assets/sprites/demo/circle.svg", dir / "circle.svg",
                               std::filesystem::copy_options::overwrite_existing);
    constexpr int kIdle = 100;
    auto renderer = eng::SdlRenderer::Create({.headless = true, .spriteIdleDraws = kIdle});
    ASSERT_NE(renderer, nullptr);
    const eng::SpriteLookup demo = eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites");
    const eng::SpriteLookup temp = eng::FolderSpriteLookup(dir);
    renderer->SetSpriteLookup([&](std::string_view name) { return name == "gone" ? temp("circle") : demo(name); });
    renderer->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    const eng::Camera2D world{{0, 0}, 8.0f};
    const eng::Camera2D ui = eng::Camera2D::ForCanvas({540, 960});

    const eng::TextureId circle = renderer->LoadTexture("demo/circle", 120, 120);
    const eng::TextureId gone = renderer->LoadTexture("gone", 120, 120);
    eng::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(16, 255);
    const eng::TextureId fromImage = renderer->TextureFromImage(image);
    ASSERT_TRUE(circle != 0 && gone != 0 && fromImage != 0);
    ASSERT_EQ(renderer->TexturesHeld(), 3u);

    eng::DrawList list;
    const QuadIn left = Box(-4.0f, -3.0f, -2.0f, -1.0f); // screen x 30..150, y 540..660
    const QuadIn right = Box(1.0f, -3.0f, 3.0f, -1.0f);  // screen x 330..450
    auto drawFrames = [&](int n, bool withSprites)
    {
        for (int i = 0; i < n; ++i)
        {
            list.Clear();
            list.AddQuad(0, DrawSpace::World, 0.0f, Box(-4.5f, 7.0f, -4.0f, 8.0f).c, {1, 0, 0, 1});
            if (withSprites)
            {
                list.AddQuad(circle, DrawSpace::World, 0.0f, left.c, {});
                list.AddQuad(gone, DrawSpace::World, 0.0f, right.c, {});
            }
            renderer->Draw(list, world, ui);
        }
    };
    drawFrames(kIdle * 2, true);
    EXPECT_EQ(renderer->TexturesHeld(), 3u) << "sprites drawn every frame stay";
    drawFrames(kIdle * 2, false);
    EXPECT_EQ(renderer->TexturesHeld(), 1u) << "only the image's texture outlives the idle sprites";
    EXPECT_EQ(renderer->TextureSize(circle), (Vec2{120, 120})) << "a released sprite keeps its id and size";

    std::filesystem::remove(dir / "circle.svg"); // the second sprite cannot be made again
    drawFrames(1, true);
    EXPECT_EQ(renderer->TexturesHeld(), 2u);
    const std::filesystem::path shot = dir / "shot.png";
    ASSERT_TRUE(renderer->Screenshot(shot));
    const Png png(shot);
    ASSERT_TRUE(png.IsLoaded());
    ExpectColour(png, 90, 600, {0x20, 0xc0, 0x40, 255}); // the circle again, where it was
    ExpectColour(png, 390, 600, {0, 0, 255, 255});       // the lost one: nothing drawn over the clear
    std::filesystem::remove_all(dir);
}

TEST_F(SdlRendererTest, BrokenOrMissingSpritesGiveZeroWithOneLogLineEach)
{
    std::vector<std::string> warnings;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
        });
    renderer->SetSpriteLookup(
        [](std::string_view name) -> std::optional<eng::SpriteFile>
        {
            if (name == "broken_svg") return eng::SpriteFile{"this is no svg", "svg"};
            if (name == "broken_png") return eng::SpriteFile{"\x89PNG nope", "png"};
            if (name == "gif") return eng::SpriteFile{"GIF89a", "gif"};
            return std::nullopt;
        });
    for (const char* name : {"broken_svg", "broken_png", "gif", "missing"})
    {
        EXPECT_EQ(renderer->LoadTexture(name), 0u) << name;
        EXPECT_EQ(renderer->LoadTexture(name), 0u) << name;
    }
    EXPECT_EQ(warnings.size(), 4u);

    // A draw with a released or unknown texture is skipped, not drawn as garbage.
    Quad(999, 0.0f, Box(-4.5f, -8, 4.5f, 8), {1, 0, 0, 1});
    const auto png = Shoot();
    ExpectColour(*png, 270, 480, {0, 0, 255, 255});
}

TEST_F(SdlRendererTest, ScreenshotFailsCleanlyBeforeAFrameAndIntoAMissingFolder)
{
    eng::ScopedLogSink quiet([](eng::LogLevel, std::string_view, std::string_view) {});
    EXPECT_FALSE(renderer->Screenshot(dir / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
    renderer->Draw(list, world, ui);
    EXPECT_FALSE(renderer->Screenshot(dir / "no" / "such" / "folder.png"));
}

// A software renderer in a real (dummy-driver) window of the given size.
std::unique_ptr<eng::SdlRenderer> Window(int w, int h)
{
    auto r = eng::SdlRenderer::Create({.headless = false, .forceSoftware = true, .width = w, .height = h});
    if (r) r->SetClearColor({0, 0, 1, 1});
    return r;
}

std::unique_ptr<Png> ShootTo(eng::SdlRenderer& r, const std::string& name)
{
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / ("m3_render_" + name + ".png");
    EXPECT_TRUE(r.Screenshot(file));
    auto png = std::make_unique<Png>(file);
    EXPECT_TRUE(png->IsLoaded());
    std::filesystem::remove(file);
    return png;
}

TEST(SdlRendererWindow, WindowedSoftwareFrameMatchesTheHeadlessOne)
{
    auto r = Window(540, 960);
    ASSERT_NE(r, nullptr);
    ASSERT_FALSE(r->IsHeadless());
    eng::DrawList list;
    list.AddQuad(0, DrawSpace::World, 0.0f, Box(-4.5f, 0, 0, 8).c, {1, 0, 0, 1});
    r->Draw(list, eng::Camera2D({0, 0}, 8.0f), eng::Camera2D());
    const auto png = ShootTo(*r, "window");
    ASSERT_TRUE(png->IsLoaded());
    EXPECT_EQ(png->Width(), 540);
    ExpectColour(*png, 100, 100, {255, 0, 0, 255});
    ExpectColour(*png, 400, 700, {0, 0, 255, 255});
}

// The frame is rasterised for the window's pixels, not drawn at 540 x 960 and scaled: the screenshot has the
// window's resolution and a sprite keeps an edge one pixel wide there.
TEST(SdlRendererWindow, DrawsAtTheWindowsPixelSize)
{
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{1080, 1920}})
    {
        SCOPED_TRACE(w);
        auto r = Window(w, h);
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->PixelScale(), static_cast<float>(w) / 540.0f);
        eng::DrawList list;
        // The left half of the logical screen red: the edge at logical x = 270.
        list.AddQuad(0, DrawSpace::Ui, 0.0f, Box(-270, -480, 0, 480).c, {1, 0, 0, 1});
        r->Draw(list, eng::Camera2D({0, 0}, 8.0f), eng::Camera2D::ForCanvas({540, 960}));
        const auto png = ShootTo(*r, "size");
        ASSERT_TRUE(png->IsLoaded());
        EXPECT_EQ(png->Width(), w);
        EXPECT_EQ(png->Height(), h);
        ExpectColour(*png, w / 2 - 1, h / 2, {255, 0, 0, 255}); // no blur across the edge at this resolution
        ExpectColour(*png, w / 2, h / 2, {0, 0, 255, 255});
    }
}

// A line one logical pixel high is two thirds of a pixel in a 360 x 640 window; it must still show in full
// colour, not fade or fall between pixel centres.
TEST(SdlRendererWindow, HairlinesSurviveASmallWindow)
{
    auto r = Window(360, 640);
    ASSERT_NE(r, nullptr);
    eng::DrawList list;
    for (int i = 0; i < 6; ++i) // at several sub-pixel offsets
    {
        const float y = 100.0f + static_cast<float>(i) * 40.3f;
        list.AddQuad(0, DrawSpace::Ui, 0.0f, Box(-200, 480 - y - 1.0f, 200, 480 - y).c, {1, 1, 1, 1});
    }
    r->SetClearColor({0, 0, 0, 1});
    r->Draw(list, eng::Camera2D({0, 0}, 8.0f), eng::Camera2D::ForCanvas({540, 960}));
    const auto png = ShootTo(*r, "hairline");
    ASSERT_TRUE(png->IsLoaded());
    for (int i = 0; i < 6; ++i)
    {
        const float y = (100.0f + static_cast<float>(i) * 40.3f + 0.5f) * (360.0f / 540.0f);
        int brightest = 0;
        for (int py = static_cast<int>(y) - 2; py <= static_cast<int>(y) + 2; ++py)
            brightest = std::max(brightest, png->At(180, py).g);
        EXPECT_GE(brightest, 250) << "line " << i << " near row " << y;
    }
}

// A still frame costs nothing: an equal list with equal cameras is neither rasterised nor presented, while any
// change, an exposure or a resize draws again.
TEST(SdlRendererWindow, StillFramesAreNeitherRasterisedNorPresented)
{
    auto r = Window(360, 640);
    ASSERT_NE(r, nullptr);
    SDL_Window* window = r->NativeWindow();
    eng::DrawList list;
    list.AddQuad(0, DrawSpace::World, 0.0f, Box(-1, -1, 1, 1).c, {1, 0, 0, 1});
    eng::Camera2D world({0, 0}, 8.0f);
    const eng::Camera2D ui = eng::Camera2D::ForCanvas({540, 960});
    auto draw = [&] { r->Draw(list, world, ui); };

    draw();
    EXPECT_EQ(r->PresentedFrames(), 1);
    draw();
    draw();
    EXPECT_EQ(r->RasterisedFrames(), 1);
    EXPECT_EQ(r->PresentedFrames(), 1);

    eng::DrawList same; // a list built anew with the same content is still the same frame
    same.AddQuad(0, DrawSpace::World, 0.0f, Box(-1, -1, 1, 1).c, {1, 0, 0, 1});
    r->Draw(same, world, ui);
    EXPECT_EQ(r->PresentedFrames(), 1);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a vertex colour",
         [&] {
             list.AddQuad(0, DrawSpace::World, 0.0f, Box(2, 2, 3, 3).c, {0, 1, 0, 1});
         }},
        {"the camera",
         [&] {
             world.SetCentre({0.5f, 0.0f});
         }},
        {"the clear colour",
         [&] {
             r->SetClearColor({0, 1, 0, 1});
         }},
        {"an exposure",
         [&]
         {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             e.window.windowID = SDL_GetWindowID(window);
             SDL_PushEvent(&e);
             SDL_FlushEvent(SDL_WINDOWEVENT);
         }},
        {"a resize",
         [&]
         {
             SDL_SetWindowSize(window, 540, 960);
             SDL_PumpEvents();
             SDL_FlushEvent(SDL_WINDOWEVENT);
         }},
    };
    int presented = 1;
    for (const Change& c : changes)
    {
        c.apply();
        draw();
        EXPECT_EQ(r->PresentedFrames(), ++presented) << c.what;
        draw();
        EXPECT_EQ(r->PresentedFrames(), presented) << "still after " << c.what;
    }
    EXPECT_EQ(r->RasterisedFrames(), presented);
    // A screenshot of a still window is of the frame shown, drawn again for the reading.
    const auto png = ShootTo(*r, "still");
    ASSERT_TRUE(png->IsLoaded());
    EXPECT_EQ(png->Width(), 540);
    ExpectColour(*png, 10, 10, {0, 255, 0, 255});
}

} // namespace
