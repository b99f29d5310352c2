// The software rasteriser on its own: sprites as the game draws them (two triangles split along the bottom-left to
// top-right diagonal) into a window-sized frame, at the scales, tints and turns the game uses. Reports the time per
// pixel covered, with rows eight pixels at a time (where the CPU can) and one at a time.
#include "engine/render/sdl/SoftRaster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

using eng::soft::Canvas;
using eng::soft::Texels;

constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr int kTexture = 128;

// A sprite's texels: opaque inside, a soft rim, clear corners (RGBA bytes, as sprites are decoded).
std::vector<std::uint8_t> SpriteTexels()
{
    std::vector<std::uint8_t> t(static_cast<std::size_t>(kTexture) * kTexture * 4);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / kTexture - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kTexture - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            const float a = r < 0.8f ? 1.0f : r > 1.0f ? 0.0f : (1.0f - r) / 0.2f;
            std::uint8_t* p = &t[(static_cast<std::size_t>(y) * kTexture + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = static_cast<std::uint8_t>(200);
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return t;
}

enum Case
{
    kOneToOne,
    kDoubled,  // logical sprites on a 1080-wide window
    kMirrored, // doubled and flipped left to right
    kTinted,   // doubled, colour and alpha tint
    kTurned,   // doubled and turned by 30 degrees
    kShrunk,   // three quarters
};

void BM_RasterSprites(benchmark::State& state)
{
    const auto which = static_cast<Case>(state.range(0));
    const bool eight = state.range(1) != 0;
    if (eight && !eng::soft::VectorRowsAvailable())
    {
        state.SkipWithError("no AVX2 on this CPU");
        return;
    }
    const bool before = eng::soft::SetVectorRows(eight);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kFrameW) * kFrameH * 4, 90);
    const std::vector<std::uint8_t> texels = SpriteTexels();
    const Canvas canvas{frame.data(), kFrameW * 4, kFrameW, kFrameH, {16, 8, 0, 24, false}};
    const Texels tex{texels.data(), kTexture * 4, kTexture, kTexture, {0, 8, 16, 24, true}};
    const SDL_Rect clip{0, 0, kFrameW, kFrameH};
    const eng::soft::Mapping mapping{};
    const float size = which == kOneToOne ? 128.0f : which == kShrunk ? 96.0f : 256.0f;
    const SDL_Color tint = which == kTinted ? SDL_Color{250, 200, 120, 180} : SDL_Color{255, 255, 255, 255};
    const bool mirrored = which == kMirrored;
    const float turn = which == kTurned ? 0.5235988f : 0.0f;
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<SDL_Vertex> quads;
    for (float y = 10.0f; y + size < kFrameH; y += size * 0.9f)
        for (float x = 7.0f; x + size < kFrameW; x += size * 0.9f)
        {
            const float cx = x + size / 2;
            const float cy = y + size / 2;
            const float c = std::cos(turn) * size / 2;
            const float s = std::sin(turn) * size / 2;
            auto corner = [&](float ox, float oy, float u, float v) {
                return SDL_Vertex{{cx + ox * c - oy * s, cy + ox * s + oy * c}, tint, {mirrored ? 1.0f - u : u, v}};
            };
            quads.push_back(corner(-1, 1, 0, 1));
            quads.push_back(corner(1, 1, 1, 1));
            quads.push_back(corner(1, -1, 1, 0));
            quads.push_back(corner(-1, -1, 0, 0));
        }
    const double pixels = static_cast<double>(quads.size() / 4) * size * size;
    for (auto _ : state)
    {
        for (std::size_t q = 0; q < quads.size(); q += 4)
            benchmark::DoNotOptimize(eng::soft::DrawGeometry(canvas, clip, mapping, &tex, &quads[q], 4, indices, 6));
        benchmark::ClobberMemory();
    }
    state.counters["time_per_pixel"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::soft::SetVectorRows(before);
}

void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"case", "eight"});
    for (int c = kOneToOne; c <= kShrunk; ++c)
        for (int eight = 1; eight >= 0; --eight)
            b->Args({c, eight});
}

} // namespace

BENCHMARK(BM_RasterSprites)->Apply(Cases)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
