#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/Camera2D.h"
#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"

// Quads drawn from kept rasters must show exactly what SDL's software renderer draws: every test here draws the
// same frames through a renderer with the cache and through SDL alone, and compares the pictures byte for byte.

namespace
{

using eng::Color;
using eng::DrawSpace;
using eng::Vec2;

constexpr int kSettled = static_cast<int>(eng::QuadRasterCache::kSettledFrames); // draws until a shape is captured

// Small deterministic numbers of our own (no standard distribution, whose results differ between libraries).
class Numbers
{
public:
    explicit Numbers(std::uint32_t seed) : m_engine(seed) {}
    float Range(float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float>(m_engine() >> 8) / static_cast<float>(1u << 24);
    }
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// A texture with a pattern that shows any texel picked wrongly: every texel differs, alpha runs from clear to
// solid across it and a few rows are fully transparent.
eng::Image Pattern(int w, int h, std::uint32_t seed)
{
    Numbers n(seed);
    eng::Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<std::uint8_t>(n.Below(256));
            p[3] = y % 7 == 3 ? 0 : static_cast<std::uint8_t>(x % 3 == 0 ? 255 : (x * 37 + y * 11) % 256);
        }
    return image;
}

struct Shot
{
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
};

Shot Take(eng::SdlRenderer& r, const std::filesystem::path& file)
{
    Shot shot;
    if (!r.Screenshot(file)) return shot;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (raw == nullptr) return shot;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (s == nullptr) return shot;
    shot.w = s->w;
    shot.h = s->h;
    for (int y = 0; y < s->h; ++y)
    {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        shot.rgba.insert(shot.rgba.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return shot;
}

// Bytes that differ between two pictures of one size; -1 when either is missing or the sizes differ.
long Different(const Shot& a, const Shot& b)
{
    if (a.rgba.empty() || a.w != b.w || a.h != b.h || a.rgba.size() != b.rgba.size()) return -1;
    long different = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        different += a.rgba[i] != b.rgba[i] ? 1 : 0;
    return different;
}

// Two headless renderers of one size: SDL itself rasterising every triangle, and ours with its kept rasters.
struct Pair
{
    Pair(int w, int h, std::size_t budget = std::size_t{24} << 20)
    {
        plain = eng::SdlRenderer::Create(
            {.headless = true, .width = w, .height = h, .quadCacheBytes = 0, .sdlRasteriser = true});
        cached = eng::SdlRenderer::Create({.headless = true, .width = w, .height = h, .quadCacheBytes = budget});
        // The process id keeps runs of this test in other checkouts at the same time out of each other's files.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("m3_quads_" + std::to_string(::getpid()) + "_" + std::to_string(w) + "x" + std::to_string(h));
        std::filesystem::create_directories(dir);
        for (auto* r : {plain.get(), cached.get()})
            if (r != nullptr) r->SetClearColor({0.1f, 0.3f, 0.5f, 1.0f});
    }
    ~Pair() { std::filesystem::remove_all(dir); }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    // Texture ids match as long as both renderers make the same textures in the same order.
    eng::TextureId Texture(const eng::Image& image)
    {
        const eng::TextureId a = plain->TextureFromImage(image);
        const eng::TextureId b = cached->TextureFromImage(image);
        EXPECT_EQ(a, b);
        return a;
    }
    void Release(eng::TextureId id)
    {
        plain->ReleaseTexture(id);
        cached->ReleaseTexture(id);
    }

    // Draws the list on the cached renderer only, `frames` times (SDL's picture of a whole frame has no history).
    void DrawCachedOnly(const eng::DrawList& list, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            cached->Invalidate();
            cached->Draw(list, world, ui);
        }
    }

    // Draws the list whole on both, `frames` times, and returns how many bytes of the last two pictures differ.
    long DrawAndCompare(const eng::DrawList& list, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            plain->Invalidate();
            cached->Invalidate();
            plain->Draw(list, world, ui);
            cached->Draw(list, world, ui);
        }
        return Different(Take(*plain, dir / "plain.png"), Take(*cached, dir / "cached.png"));
    }

    std::unique_ptr<eng::SdlRenderer> plain;
    std::unique_ptr<eng::SdlRenderer> cached;
    eng::Camera2D world{{0, 0}, 8.0f};
    eng::Camera2D ui = eng::Camera2D::ForCanvas({540, 960});
    std::filesystem::path dir;
};

// A quad in logical screen pixels (y down) as the UI camera of a 540 x 960 canvas takes it. Split along the other
// diagonal it is one that SDL copies as a rectangle (as some meshes are), which no raster may stand for.
void AddScreenQuad(eng::DrawList& list, eng::TextureId tex, float z, const Vec2 (&screen)[4], Color tint, eng::Rect uv,
                   bool otherDiagonal = false)
{
    Vec2 canvas[4];
    for (int i = 0; i < 4; ++i)
        canvas[i] = {screen[i].x - 270.0f, 480.0f - screen[i].y};
    if (!otherDiagonal)
    {
        list.AddQuad(tex, DrawSpace::Ui, z, canvas, tint, uv);
        return;
    }
    const eng::Vertex v[4] = {{canvas[0], tint, {uv.x, uv.y + uv.h}},
                              {canvas[1], tint, {uv.x + uv.w, uv.y + uv.h}},
                              {canvas[2], tint, {uv.x + uv.w, uv.y}},
                              {canvas[3], tint, {uv.x, uv.y}}};
    static constexpr int kOtherDiagonal[6] = {3, 2, 1, 3, 1, 0};
    list.AddMesh(tex, DrawSpace::Ui, z, v, kOtherDiagonal);
}

// Many quads of every kind the game draws and some it does not: fractional positions, sizes from a pixel to a
// third of the screen, whole and partial uv rectangles (mirrored too), tints, alpha, a few turned; clips that hold,
// cut or miss them; some partly off the screen.
void RandomQuads(eng::DrawList& list, const std::vector<eng::TextureId>& textures, std::uint32_t seed, int count,
                 Vec2 shift = {})
{
    Numbers n(seed);
    for (int i = 0; i < count; ++i)
    {
        const float w = n.Chance(10) ? n.Range(0.3f, 3.0f) : n.Range(3.0f, 180.0f);
        const float h = n.Chance(10) ? n.Range(0.3f, 3.0f) : n.Range(3.0f, 180.0f);
        const float x = n.Range(-40.0f, 540.0f) + shift.x;
        const float y = n.Range(-40.0f, 960.0f) + shift.y;
        Vec2 q[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}; // bottom-left first, as the game submits
        if (n.Chance(10))
        {
            const float a = n.Range(-0.6f, 0.6f);
            const Vec2 mid{x + w * 0.5f, y + h * 0.5f};
            for (Vec2& p : q)
            {
                const Vec2 d{p.x - mid.x, p.y - mid.y};
                p = {mid.x + d.x * std::cos(a) - d.y * std::sin(a), mid.y + d.x * std::sin(a) + d.y * std::cos(a)};
            }
        }
        eng::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (n.Chance(40))
        {
            uv.x = n.Range(0.0f, 0.5f);
            uv.y = n.Range(0.0f, 0.5f);
            uv.w = n.Range(0.05f, 1.0f - uv.x);
            uv.h = n.Range(0.05f, 1.0f - uv.y);
        }
        if (n.Chance(10))
        {
            uv.x += uv.w; // mirrored
            uv.w = -uv.w;
        }
        Color tint{1.0f, 1.0f, 1.0f, 1.0f};
        if (n.Chance(40)) tint = {n.Range(0.0f, 1.0f), n.Range(0.0f, 1.0f), n.Range(0.0f, 1.0f), 1.0f};
        if (n.Chance(40)) tint.a = n.Range(0.0f, 1.0f);
        const eng::TextureId tex = textures[static_cast<std::size_t>(n.Below(static_cast<int>(textures.size())))];
        AddScreenQuad(list, tex, n.Range(-1.0f, 1.0f), q, tint, uv, n.Chance(15));
        if (n.Chance(30))
        {
            eng::DrawCommand& c = list.Commands().back();
            c.hasClip = true;
            const int kind = n.Below(3); // holds the quad, cuts it, misses it
            const float grow = kind == 0 ? n.Range(1.0f, 20.0f) : kind == 1 ? -n.Range(0.0f, w * 0.4f) : 0.0f;
            float cx = x - grow;
            float cy = y - grow;
            float cw = w + 2.0f * grow;
            float ch = h + 2.0f * grow;
            if (kind == 2)
            {
                cx = x + w + n.Range(2.0f, 30.0f);
                cw = n.Range(1.0f, 40.0f);
            }
            c.clip = {cx - 270.0f, 480.0f - (cy + ch), std::max(0.5f, cw), std::max(0.5f, ch)};
        }
    }
}

struct OutputCase
{
    int w;
    int h;
    const char* what;
};

class QuadRasterIdentity : public ::testing::TestWithParam<OutputCase>
{
};

TEST_P(QuadRasterIdentity, CachedQuadsDrawWhatSdlDrawsByteForByte)
{
    const OutputCase out = GetParam();
    Pair pair(out.w, out.h);
    ASSERT_NE(pair.plain, nullptr);
    ASSERT_NE(pair.cached, nullptr);
    const std::vector<eng::TextureId> textures = {pair.Texture(Pattern(64, 64, 1)), pair.Texture(Pattern(37, 23, 2)),
                                                  pair.Texture(Pattern(120, 120, 3))};
    for (const std::uint32_t seed : {11u, 12u, 13u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::DrawList list;
        RandomQuads(list, textures, seed, 160);
        // The first frame misses; once the shapes have stayed a while they are captured (that frame is drawn from
        // the new rasters), then drawn from them; the last frame moves everything by whole and by fractional
        // pixels, which keeps some shapes and changes others.
        EXPECT_EQ(pair.DrawAndCompare(list), 0) << "first sight";
        EXPECT_EQ(pair.DrawAndCompare(list, kSettled), 0) << "captured";
        EXPECT_EQ(pair.DrawAndCompare(list), 0) << "from the rasters";
        eng::DrawList moved;
        RandomQuads(moved, textures, seed, 160, {7.0f, -3.25f});
        EXPECT_EQ(pair.DrawAndCompare(moved), 0) << "moved";
    }
    const eng::QuadRasterCache::Stats& stats = pair.cached->QuadCacheStats();
    EXPECT_GT(stats.hits, 300u) << "the cache was hardly used, so the comparison proves little";
    EXPECT_GT(stats.captures, 100u);
    EXPECT_EQ(pair.plain->QuadCacheStats().hits, 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, QuadRasterIdentity,
                         ::testing::Values(OutputCase{540, 960, "logical size"}, OutputCase{1080, 1920, "twice"},
                                           OutputCase{600, 960, "bars at the sides"},
                                           OutputCase{720, 1200, "bars at the sides, scale 1.25"},
                                           OutputCase{700, 1000, "bars above and below"}),
                         [](const auto& info)
                         { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(QuadRasterCache, ARasterNeverOutlivesItsTextureAndTheBudgetHolds)
{
    // A budget of a few rasters: a full cache whose rasters are all being drawn takes no more; once another set
    // of shapes has been drawn for a while, the old rasters make room for it. The picture stays exact throughout.
    Pair pair(540, 960, 256 * 1024);
    ASSERT_NE(pair.cached, nullptr);
    const eng::TextureId a = pair.Texture(Pattern(64, 64, 7));
    eng::DrawList list;
    RandomQuads(list, {a}, 21, 120);
    EXPECT_EQ(pair.DrawAndCompare(list, kSettled + 2), 0);
    const eng::QuadRasterCache::Stats& stats = pair.cached->QuadCacheStats();
    EXPECT_LE(stats.bytes, 256u * 1024u);
    EXPECT_GT(stats.hits, 0u);
    EXPECT_EQ(stats.evictions, 0u) << "rasters drawn every frame were traded for others";
    eng::DrawList other;
    RandomQuads(other, {a}, 22, 120);
    pair.DrawCachedOnly(other, static_cast<int>(eng::QuadRasterCache::kStaleFrames) + kSettled);
    EXPECT_EQ(pair.DrawAndCompare(other), 0);
    EXPECT_LE(stats.bytes, 256u * 1024u);
    EXPECT_GT(stats.evictions, 0u);

    // A released texture takes its rasters with it; a new one drawn in the very same shapes shows its own texels.
    pair.Release(a);
    EXPECT_EQ(stats.bytes, 0u);
    const eng::TextureId b = pair.Texture(Pattern(64, 64, 8));
    for (eng::DrawCommand& c : list.Commands())
        c.texture = b;
    EXPECT_EQ(pair.DrawAndCompare(list, kSettled + 2), 0);
}

TEST(QuadRasterCache, SpritesGivenBackAndRemadeDropTheirRasters)
{
    auto r =
        eng::SdlRenderer::Create({.headless = true, .spriteIdleDraws = 60, .quadCacheBytes = std::size_t{24} << 20});
    ASSERT_NE(r, nullptr);
    r->SetSpriteLookup(eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites"));
    const eng::TextureId circle = r->LoadTexture("demo/circle", 50, 50);
    ASSERT_NE(circle, 0u);
    eng::DrawList drawn;
    const Vec2 q[4] = {{100.0f, 200.0f}, {180.0f, 200.0f}, {180.0f, 120.0f}, {100.0f, 120.0f}};
    AddScreenQuad(drawn, circle, 0.0f, q, {1, 1, 1, 1}, {0, 0, 1, 1});
    const eng::Camera2D world{{0, 0}, 8.0f};
    const eng::Camera2D ui = eng::Camera2D::ForCanvas({540, 960});
    for (int frame = 0; frame < kSettled + 2; ++frame)
    {
        r->Invalidate();
        r->Draw(drawn, world, ui);
    }
    EXPECT_GT(r->QuadCacheStats().bytes, 0u);
    const eng::DrawList empty;
    for (int frame = 0; frame < 130 && r->TexturesHeld() > 0; ++frame)
        r->Draw(empty, world, ui);
    EXPECT_EQ(r->TexturesHeld(), 0u);
    EXPECT_EQ(r->QuadCacheStats().bytes, 0u);
}

} // namespace
