#include "engine/render/sdl/SoftRaster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

// The rasteriser must write exactly the bytes SDL's software renderer writes. Each case draws the same random
// geometry once through SDL_RenderGeometry and once through ours, over the same random frame, and compares.
namespace
{

using eng::soft::Canvas;
using eng::soft::Texels;

struct Frame
{
    Uint32 format;
    int w;
    int h;
    int logicalW; // 0 = no logical size (scale 1)
    int logicalH;
    const char* name;
};

// Printed by its name, so that the test's listed name is the same from build to build (not the bytes of a pointer).
void PrintTo(const Frame& f, std::ostream* os) { *os << f.name; }

// Frames of the formats the game meets (the headless surface, a window surface, ARGB), at scale 1, 2 and
// fractional scales with letterbox and side-bar offsets.
constexpr Frame kFrames[] = {
    {SDL_PIXELFORMAT_ARGB8888, 96, 80, 0, 0, "ARGB8888 scale 1"},
    {SDL_PIXELFORMAT_RGB888, 96, 80, 48, 40, "RGB888 scale 2"},
    {SDL_PIXELFORMAT_ABGR8888, 100, 90, 40, 40, "ABGR8888 scale 2.25, side bars"},
    {SDL_PIXELFORMAT_RGB888, 90, 100, 60, 50, "RGB888 scale 1.5, letterbox"},
    {SDL_PIXELFORMAT_ABGR8888, 64, 72, 0, 0, "ABGR8888 scale 1"},
};

enum class Shape
{
    Triangle,
    Quad, // four corners as the draw list makes them: bottom-left, bottom-right, top-right, top-left
    RotatedQuad,
    Huge,
    Tiny,
    Mesh,     // a few shared vertices in random order (some pairs make rectangles SDL copies instead)
    Backdrop, // a wide texture over far more than the frame: SDL's 32-bit texel sums wrap
};

constexpr Shape kShapes[] = {Shape::Triangle, Shape::Quad, Shape::RotatedQuad, Shape::Huge,
                             Shape::Tiny,     Shape::Mesh, Shape::Backdrop};

const char* Name(Shape s)
{
    switch (s)
    {
    case Shape::Triangle:
        return "triangle";
    case Shape::Quad:
        return "quad";
    case Shape::RotatedQuad:
        return "rotated quad";
    case Shape::Huge:
        return "huge";
    case Shape::Tiny:
        return "tiny";
    case Shape::Mesh:
        return "mesh";
    case Shape::Backdrop:
        return "backdrop";
    }
    return "?";
}

struct Case
{
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool hasClip = false;
    SDL_Rect clip{};
    int texture = -1; // index into the frame's textures; -1 = plain
    std::string what;
};

class Random
{
public:
    explicit Random(std::uint32_t seed) : m_gen(seed) {}
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_gen); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_gen); }
    Uint8 Byte() { return static_cast<Uint8>(Int(0, 255)); }
    Uint8 Alpha() // full and none far more often than chance, as sprites have them
    {
        const int pick = Int(0, 3);
        return pick == 0 ? Uint8{0} : pick == 1 ? Uint8{255} : Byte();
    }

private:
    std::mt19937 m_gen;
};

SDL_Color ColourFor(Random& rnd, int mode)
{
    switch (mode)
    {
    case 0:
        return {255, 255, 255, 255};
    case 1:
        return {rnd.Byte(), rnd.Byte(), rnd.Byte(), 255};
    case 2:
        return {255, 255, 255, rnd.Byte()};
    default:
        return {rnd.Byte(), rnd.Byte(), rnd.Byte(), rnd.Alpha()};
    }
}

constexpr int kWideTexture = 4; // in the frame's textures

Case MakeCase(Random& rnd, Shape shape, float lw, float lh, int textures)
{
    Case c;
    c.texture = rnd.Chance(0.3) ? -1 : rnd.Int(0, textures - 1);
    if (shape == Shape::Backdrop) c.texture = kWideTexture;
    const int colourMode = rnd.Int(0, 4); // 4 = per vertex
    const SDL_Color uniform = ColourFor(rnd, colourMode == 4 ? 3 : colourMode);
    auto vertex = [&](float x, float y, float u, float v)
    {
        const SDL_Color colour = colourMode == 4 ? ColourFor(rnd, rnd.Int(0, 3)) : uniform;
        c.vertices.push_back({{x, y}, colour, {u, v}});
    };
    auto uv = [&] { return rnd.Chance(0.2) ? static_cast<float>(rnd.Int(0, 1)) : rnd.Real(0.0f, 1.0f); };
    switch (shape)
    {
    case Shape::Triangle:
    case Shape::Huge:
    case Shape::Tiny:
    {
        const float spread = shape == Shape::Huge ? 6.0f : 1.3f;
        const float cx = rnd.Real(-0.3f * lw, 1.3f * lw);
        const float cy = rnd.Real(-0.3f * lh, 1.3f * lh);
        for (int k = 0; k < 3; ++k)
        {
            if (shape == Shape::Tiny)
                vertex(cx + rnd.Real(-1.2f, 1.2f), cy + rnd.Real(-1.2f, 1.2f), uv(), uv());
            else
                vertex(rnd.Real(-spread * lw, spread * lw), rnd.Real(-spread * lh, spread * lh), uv(), uv());
        }
        c.indices = {0, 1, 2};
        break;
    }
    case Shape::Backdrop:
    {
        // Corners far outside the frame, so the triangles' area is large, as a backdrop's is on a large window.
        const float x0 = -rnd.Real(0.0f, 3.0f) * lw;
        const float y0 = -rnd.Real(0.0f, 3.0f) * lh;
        const float x1 = lw * rnd.Real(1.0f, 12.0f);
        const float y1 = lh * rnd.Real(1.0f, 12.0f);
        const float u1 = rnd.Chance(0.5) ? 1.0f : rnd.Real(0.5f, 1.0f);
        vertex(x0, y1, 0.0f, 1.0f);
        vertex(x1, y1, u1, 1.0f);
        vertex(x1, y0, u1, 0.0f);
        vertex(x0, y0, 0.0f, 0.0f);
        c.indices = {0, 1, 2, 0, 2, 3};
        break;
    }
    case Shape::Quad:
    case Shape::RotatedQuad:
    {
        // Whole and half pixels as well as any fraction: layouts land on them.
        auto coord = [&](float lo, float hi)
        {
            const float v = rnd.Real(lo, hi);
            return rnd.Chance(0.3) ? std::round(v * 2.0f) / 2.0f : v;
        };
        const float x0 = coord(-0.2f * lw, 1.1f * lw);
        const float y0 = coord(-0.2f * lh, 1.1f * lh);
        const float w = rnd.Chance(0.1) ? rnd.Real(0.05f, 1.0f) : coord(1.0f, 0.8f * lw);
        const float h = rnd.Chance(0.1) ? rnd.Real(0.05f, 1.0f) : coord(1.0f, 0.8f * lh);
        float u0 = uv();
        float v0 = uv();
        float u1 = uv();
        float v1 = uv();
        if (rnd.Chance(0.5))
        {
            u0 = 0.0f;
            v0 = 0.0f;
            u1 = 1.0f;
            v1 = 1.0f;
        }
        std::array<SDL_FPoint, 4> p = {{{x0, y0 + h}, {x0 + w, y0 + h}, {x0 + w, y0}, {x0, y0}}};
        if (shape == Shape::RotatedQuad)
        {
            const float a = rnd.Real(-3.2f, 3.2f);
            const float cx = x0 + w / 2.0f;
            const float cy = y0 + h / 2.0f;
            for (SDL_FPoint& q : p)
            {
                const float dx = q.x - cx;
                const float dy = q.y - cy;
                q = {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
            }
        }
        vertex(p[0].x, p[0].y, u0, v1);
        vertex(p[1].x, p[1].y, u1, v1);
        vertex(p[2].x, p[2].y, u1, v0);
        vertex(p[3].x, p[3].y, u0, v0);
        c.indices = {0, 1, 2, 0, 2, 3};
        break;
    }
    case Shape::Mesh:
    {
        const int n = rnd.Int(4, 6);
        for (int k = 0; k < n; ++k)
            vertex(std::round(rnd.Real(-0.2f * lw, 1.2f * lw)), std::round(rnd.Real(-0.2f * lh, 1.2f * lh)), uv(),
                   uv());
        if (rnd.Chance(0.5))
        {
            // An upright rectangle of one colour in the order SDL turns into a copy.
            const float x0 = std::round(rnd.Real(0.0f, lw / 2));
            const float y0 = std::round(rnd.Real(0.0f, lh / 2));
            const float x1 = x0 + std::round(rnd.Real(2.0f, lw / 2));
            const float y1 = y0 + std::round(rnd.Real(2.0f, lh / 2));
            c.vertices[0].position = {x0, y0};
            c.vertices[1].position = {x1, y0};
            c.vertices[2].position = {x1, y1};
            c.vertices[3].position = {x0, y1};
            for (int k = 1; k < 4; ++k)
                c.vertices[static_cast<std::size_t>(k)].color = c.vertices[0].color;
            c.indices = {0, 1, 2, 0, 2, 3};
        }
        for (int t = rnd.Int(1, 4); t > 0; --t)
            for (int k = 0; k < 3; ++k)
                c.indices.push_back(rnd.Int(0, n - 1));
        break;
    }
    }
    const int clipMode = rnd.Int(0, 5);
    c.hasClip = clipMode != 0;
    const int lwi = static_cast<int>(lw);
    const int lhi = static_cast<int>(lh);
    if (clipMode == 1 || clipMode == 2) // cuts
        c.clip = {rnd.Int(-5, lwi), rnd.Int(-5, lhi), rnd.Int(1, lwi), rnd.Int(1, lhi)};
    else if (clipMode == 3) // contains the whole output
        c.clip = {-10, -10, lwi + 20, lhi + 20};
    else if (clipMode == 4) // misses it
        c.clip = {lwi + 3, rnd.Int(0, lhi), 10, 10};
    else if (clipMode == 5) // empty
        c.clip = {rnd.Int(0, lwi), rnd.Int(0, lhi), 0, rnd.Int(0, 5)};
    c.what = std::string(Name(shape)) + (c.texture < 0 ? " plain" : " textured") + " colour mode " +
             std::to_string(colourMode) + " clip mode " + std::to_string(clipMode);
    return c;
}

Texels TexelsOf(SDL_Texture* t)
{
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(t, &format, nullptr, &w, &h);
    void* pixels = nullptr;
    int pitch = 0;
    SDL_LockTexture(t, nullptr, &pixels, &pitch);
    SDL_UnlockTexture(t);
    return {static_cast<const std::uint8_t*>(pixels), pitch, w, h, eng::soft::LayoutOf(format).value()};
}

struct Tally
{
    int drawn = 0;
    int refused = 0;
};

// Rows eight pixels at a time (where the CPU can) or one at a time: both must write SDL's bytes.
class SoftRasterOracle : public ::testing::TestWithParam<std::tuple<Frame, bool>>
{
protected:
    void TearDown() override
    {
        eng::soft::SetVectorRows(m_before);
        eng::soft::SetSdlTexelWrap(m_wrapBefore);
    }
    bool m_before = eng::soft::SetVectorRows(true);
    bool m_wrapBefore = eng::soft::SetSdlTexelWrap(true); // SDL's bytes, its wrapped sums included
};

TEST_P(SoftRasterOracle, DrawsTheBytesSdlDraws)
{
    const Frame f = std::get<0>(GetParam());
    const bool eight = std::get<1>(GetParam());
    if (eight && !eng::soft::VectorRowsAvailable()) GTEST_SKIP() << "this CPU draws rows one pixel at a time";
    eng::soft::SetVectorRows(eight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, f.w, f.h, 32, f.format);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (f.logicalW > 0) SDL_RenderSetLogicalSize(renderer, f.logicalW, f.logicalH);
    const int lw = f.logicalW > 0 ? f.logicalW : f.w;
    const int lh = f.logicalH > 0 ? f.logicalH : f.h;
    const eng::soft::Mapping mapping = eng::soft::LogicalMapping(f.w, f.h, lw, lh);
    float sx = 0.0f;
    float sy = 0.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    ASSERT_EQ(sx, mapping.scaleX);
    ASSERT_EQ(sy, mapping.scaleY);

    Random rnd(0x5eed0000u + static_cast<std::uint32_t>(f.w * 131 + f.h + static_cast<int>(f.format)));
    struct TextureSpec
    {
        Uint32 format;
        int w;
        int h;
        bool sprite = false; // a shape in clear texels, whole rows of them above and below, as sprites are
    };
    const TextureSpec specs[] = {
        {SDL_PIXELFORMAT_ARGB8888, 37, 29},       {SDL_PIXELFORMAT_ABGR8888, 64, 64},  {SDL_PIXELFORMAT_RGB888, 16, 8},
        {SDL_PIXELFORMAT_ABGR8888, 48, 40, true}, {SDL_PIXELFORMAT_ABGR8888, 1500, 9}, // kWideTexture
    };
    std::vector<SDL_Texture*> textures;
    std::vector<Texels> texels;
    std::vector<std::vector<eng::soft::TexelSpan>> spans(std::size(specs));
    for (const TextureSpec& s : specs)
    {
        SDL_Texture* t = SDL_CreateTexture(renderer, s.format, SDL_TEXTUREACCESS_STREAMING, s.w, s.h);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
        const eng::soft::Layout l = eng::soft::LayoutOf(s.format).value();
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
            {
                const int dx = 2 * x - s.w;
                const int dy = 2 * y - s.h;
                const bool outside = s.sprite && dx * dx + dy * dy > (s.h - 12) * (s.h - 12);
                const std::uint32_t v = static_cast<std::uint32_t>(rnd.Byte()) << l.r |
                                        static_cast<std::uint32_t>(rnd.Byte()) << l.g |
                                        static_cast<std::uint32_t>(rnd.Byte()) << l.b |
                                        static_cast<std::uint32_t>(outside ? Uint8{0} : rnd.Alpha()) << l.a;
                std::memcpy(static_cast<std::uint8_t*>(pixels) + y * pitch + x * 4, &v, 4);
            }
        SDL_UnlockTexture(t);
        textures.push_back(t);
        texels.push_back(TexelsOf(t));
        // Texels known clear are skipped: that must not change a byte either.
        eng::soft::FindTexelSpans(texels.back(), spans[textures.size() - 1]);
        if (!spans[textures.size() - 1].empty()) texels.back().spans = spans[textures.size() - 1].data();
    }
    ASSERT_EQ(spans[3].front().end, 0) << "the sprite's first row is clear";
    ASSERT_GT(spans[3][20].first, 0) << "its rows have clear ends";

    const Canvas canvasShape{nullptr, surface->pitch, surface->w, surface->h,
                             eng::soft::LayoutOf(surface->format->format).value()};
    const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    std::vector<std::uint8_t> mine(bytes);
    std::array<Tally, std::size(kShapes)> tally{};
    int failures = 0;
    constexpr int kCasesPerShape = 700;
    for (int n = 0; n < kCasesPerShape && failures < 3; ++n)
        for (std::size_t s = 0; s < std::size(kShapes); ++s)
        {
            Case c = MakeCase(rnd, kShapes[s], static_cast<float>(lw), static_cast<float>(lh),
                              static_cast<int>(textures.size()) - 1);
            // Now and then an untinted texture of the frame's own format unblended, which SDL copies texel by
            // texel (kept rasters are captured so).
            const bool copy =
                c.texture >= 0 && specs[static_cast<std::size_t>(c.texture)].format == f.format && rnd.Chance(0.2);
            if (copy)
            {
                for (SDL_Vertex& v : c.vertices)
                    v.color = {255, 255, 255, 255};
                c.what += " copied";
            }
            auto* frame = static_cast<std::uint8_t*>(surface->pixels);
            for (std::size_t i = 0; i < bytes; ++i)
                frame[i] = rnd.Byte();
            std::memcpy(mine.data(), frame, bytes);

            // Ours first: what it refuses is not compared, and SDL is not given it either, since some of it (sums
            // that wrap past the texture) makes SDL read outside the texture's pixels.
            Canvas canvas = canvasShape;
            canvas.pixels = mine.data();
            const SDL_Rect clip = eng::soft::OutputClip(c.hasClip ? &c.clip : nullptr, mapping, f.w, f.h);
            const bool drawn = eng::soft::DrawGeometry(
                canvas, clip, mapping, c.texture < 0 ? nullptr : &texels[static_cast<std::size_t>(c.texture)],
                c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                static_cast<int>(c.indices.size()), copy ? eng::soft::Blend::Copy : eng::soft::Blend::Alpha);
            ++(drawn ? tally[s].drawn : tally[s].refused);
            if (!drawn) continue;

            SDL_Texture* tex = c.texture < 0 ? nullptr : textures[static_cast<std::size_t>(c.texture)];
            if (tex != nullptr) SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(renderer, c.hasClip ? &c.clip : nullptr);
            SDL_RenderGeometry(renderer, tex, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                               static_cast<int>(c.indices.size()));
            SDL_RenderFlush(renderer);
            if (std::memcmp(mine.data(), frame, bytes) == 0) continue;
            ++failures;
            std::size_t at = 0;
            while (mine[at] == frame[at])
                ++at;
            const int y = static_cast<int>(at) / surface->pitch;
            const int x = (static_cast<int>(at) % surface->pitch) / 4;
            ADD_FAILURE() << f.name << ", case " << n << " (" << c.what << "): first difference at pixel " << x << ","
                          << y << " byte " << at % 4 << ": ours " << int{mine[at]} << ", SDL's " << int{frame[at]};
        }
    // What the game draws (quads, triangles, rotated quads, anything on or near the screen) is drawn here; only
    // meshes that hold an upright rectangle are left to SDL.
    for (std::size_t s = 0; s < std::size(kShapes); ++s)
    {
        if (kShapes[s] == Shape::Mesh || kShapes[s] == Shape::Backdrop) continue;
        EXPECT_GT(tally[s].drawn, 0) << Name(kShapes[s]);
        EXPECT_LE(tally[s].refused * 50, tally[s].drawn) << Name(kShapes[s]) << " refused " << tally[s].refused;
    }
    const Tally& mesh = tally[5];
    EXPECT_GT(mesh.refused, 0) << "no mesh made an upright rectangle";
    EXPECT_GT(mesh.drawn, 0);
    // Where SDL's sums wrap it reads texels from other rows, which is drawn alike while that stays in the texture.
    const Tally& backdrop = tally[6];
    EXPECT_GT(backdrop.drawn * 2, backdrop.refused) << "backdrops drawn " << backdrop.drawn;
    std::printf("%s: backdrops drawn %d, left to SDL %d\n", f.name, backdrop.drawn, backdrop.refused);
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Frames, SoftRasterOracle, ::testing::Combine(::testing::ValuesIn(kFrames), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Frame, bool>>& info) {
                             return "Frame" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "Rows8" : "Rows1");
                         });

// A mesh with rectangles in it is drawn as SDL takes it apart: runs of triangles (ours) and rectangle pairs (SDL's
// copies), in order. Each piece handed to SDL alone must draw what the whole mesh draws, no run may hold a pair SDL
// would take for a rectangle, and every rectangle piece must be one.
TEST(SoftRaster, MeshesComeApartAsSdlTakesThem)
{
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 96, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* pieces = SDL_CreateRGBSurfaceWithFormat(0, 96, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(pieces, nullptr);
    SDL_Renderer* a = SDL_CreateSoftwareRenderer(whole);
    SDL_Renderer* b = SDL_CreateSoftwareRenderer(pieces);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SDL_SetRenderDrawBlendMode(a, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(b, SDL_BLENDMODE_BLEND);
    Random rnd(0x9e3779b9u);
    std::vector<eng::soft::Piece> split;
    int mixed = 0;
    for (int n = 0; n < 400; ++n)
    {
        Case c = MakeCase(rnd, Shape::Mesh, 96.0f, 80.0f, 1);
        c.texture = -1;
        // A second rectangle after a stray triangle, so that pieces of both kinds alternate.
        const int base = static_cast<int>(c.vertices.size());
        const SDL_Color k = c.vertices[0].color;
        for (const SDL_FPoint p : {SDL_FPoint{50, 10}, SDL_FPoint{90, 10}, SDL_FPoint{90, 60}, SDL_FPoint{50, 60}})
            c.vertices.push_back({p, k, {0, 0}});
        for (const int i : {0, 1, 2, 0, 2, 3})
            c.indices.push_back(base + i);
        const int count = static_cast<int>(c.indices.size());
        eng::soft::SdlPieces(c.vertices.data(), c.indices.data(), count, split);
        int covered = 0;
        bool rect = false;
        bool tri = false;
        for (const eng::soft::Piece& p : split)
        {
            ASSERT_EQ(p.first, covered) << "case " << n;
            covered += p.count;
            EXPECT_EQ(eng::soft::BecomesRectangle(c.vertices.data(), c.indices.data() + p.first, p.count), p.rectangle)
                << "case " << n << " piece at " << p.first;
            (p.rectangle ? rect : tri) = true;
        }
        EXPECT_EQ(covered, count) << "case " << n;
        mixed += rect && tri ? 1 : 0;
        for (SDL_Surface* s : {whole, pieces})
            SDL_FillRect(s, nullptr, 0x80402010u);
        SDL_RenderGeometry(a, nullptr, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(), count);
        SDL_RenderFlush(a);
        for (const eng::soft::Piece& p : split)
            SDL_RenderGeometry(b, nullptr, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.data() + p.first, p.count);
        SDL_RenderFlush(b);
        EXPECT_EQ(std::memcmp(whole->pixels, pieces->pixels, static_cast<std::size_t>(whole->pitch) * whole->h), 0)
            << "case " << n;
    }
    EXPECT_GT(mixed, 50);
    SDL_DestroyRenderer(a);
    SDL_DestroyRenderer(b);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(pieces);
}

// A backdrop over a 1080 x 1920 frame from a texture half that size: SDL's 32-bit texel sums wrap there and it
// reads texels from elsewhere, a seam down the picture. Ours reads the texels meant: along every row the texel
// columns only step on, by one at most. With SDL's wrap the same check finds the seam.
TEST(SoftRaster, AWideBackdropHasNoSeamWhereSdlSumsWrap)
{
    constexpr int kW = 1080;
    constexpr int kH = 1920;
    constexpr int kTw = kW / 2;
    constexpr int kTh = kH / 2;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kTw) * kTh * 4);
    for (int y = 0; y < kTh; ++y)
        for (int x = 0; x < kTw; ++x)
        {
            std::uint8_t* p = &texels[(static_cast<std::size_t>(y) * kTw + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x & 0xFF); // the column in red and green, the row's low bits in blue
            p[1] = static_cast<std::uint8_t>(x >> 8);
            p[2] = static_cast<std::uint8_t>(y & 0xFF);
            p[3] = 255;
        }
    const eng::soft::Layout abgr = eng::soft::LayoutOf(SDL_PIXELFORMAT_ABGR8888).value();
    const Texels tex{texels.data(), kTw * 4, kTw, kTh, abgr};
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kW) * kH * 4);
    const Canvas canvas{frame.data(), kW * 4, kW, kH, abgr};
    const SDL_Color white{255, 255, 255, 255};
    // Bottom-left, bottom-right, top-right, top-left, split along the bottom-left to top-right diagonal.
    const SDL_Vertex quad[4] = {
        {{0, kH}, white, {0, 1}}, {{kW, kH}, white, {1, 1}}, {{kW, 0}, white, {1, 0}}, {{0, 0}, white, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    auto seams = [&]
    {
        std::fill(frame.begin(), frame.end(), std::uint8_t{0});
        EXPECT_TRUE(eng::soft::DrawGeometry(canvas, {0, 0, kW, kH}, eng::soft::Mapping{}, &tex, quad, 4, indices, 6));
        int found = 0;
        for (int y = 0; y < kH; ++y)
        {
            int before = -1;
            for (int x = 0; x < kW; ++x)
            {
                const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4];
                const int column = p[0] | p[1] << 8;
                if (before >= 0 && (column < before || column > before + 1)) ++found;
                before = column;
            }
        }
        return found;
    };
    const bool wrapBefore = eng::soft::SetSdlTexelWrap(false);
    EXPECT_EQ(seams(), 0);
    eng::soft::SetSdlTexelWrap(true);
    EXPECT_GT(seams(), 0) << "SDL's wrap should show here; the case no longer tests it";
    eng::soft::SetSdlTexelWrap(wrapBefore);
}

TEST(SoftRaster, RefusesWhatItCannotDrawExactly)
{
    // Coordinates SDL's 32-bit sums could overflow, uv outside the texture and formats of other pixel sizes stay
    // SDL's; an empty call draws nothing either way.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0x55);
    const Canvas canvas{pixels.data(), 16 * 4, 16, 16, eng::soft::LayoutOf(SDL_PIXELFORMAT_ARGB8888).value()};
    const std::vector<std::uint8_t> texelBytes(4 * 4 * 4, 0xFF);
    const Texels tex{texelBytes.data(), 16, 4, 4, eng::soft::LayoutOf(SDL_PIXELFORMAT_ABGR8888).value()};
    const eng::soft::Mapping mapping = eng::soft::LogicalMapping(16, 16, 16, 16);
    const SDL_Rect clip{0, 0, 16, 16};
    const int idx[3] = {0, 1, 2};
    auto draw = [&](SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, const Texels* t)
    {
        const SDL_Vertex v[3] = {a, b, c};
        return eng::soft::DrawGeometry(canvas, clip, mapping, t, v, 3, idx, 3);
    };
    const SDL_Color white{255, 255, 255, 255};
    EXPECT_TRUE(draw({{0, 0}, white, {0, 0}}, {{15, 0}, white, {1, 0}}, {{0, 15}, white, {0, 1}}, &tex));
    EXPECT_FALSE(draw({{0, 0}, white, {0, 0}}, {{15, 0}, white, {1.5f, 0}}, {{0, 15}, white, {0, 1}}, &tex));
    EXPECT_FALSE(draw({{0, 0}, white, {0, 0}}, {{1e6f, 0}, white, {1, 0}}, {{0, 15}, white, {0, 1}}, &tex));
    EXPECT_FALSE(draw({{0, 0}, white, {0, 0}}, {{NAN, 0}, white, {1, 0}}, {{0, 15}, white, {0, 1}}, nullptr));
    // All three corners on the texture's far edge would read past it.
    EXPECT_FALSE(draw({{0, 0}, white, {1, 1}}, {{15, 0}, white, {1, 1}}, {{0, 15}, white, {1, 1}}, &tex));
    EXPECT_FALSE(eng::soft::LayoutOf(SDL_PIXELFORMAT_RGB565).has_value());
    EXPECT_FALSE(eng::soft::LayoutOf(SDL_PIXELFORMAT_ARGB2101010).has_value());
    EXPECT_TRUE(eng::soft::LayoutOf(SDL_PIXELFORMAT_BGRX8888).has_value());
}

} // namespace
