// Sections: formats and mapping | triangle set-up | textured rows | plain rows | geometry
#include "engine/render/sdl/SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#define M3_SOFT_VECTOR 1
#include <immintrin.h>
#endif

namespace eng::soft
{

// ---------------------------------------------------------------------------------------------------------------
// formats and mapping

std::optional<Layout> LayoutOf(Uint32 sdlFormat)
{
    int bpp = 0;
    Uint32 r = 0;
    Uint32 g = 0;
    Uint32 b = 0;
    Uint32 a = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(sdlFormat) || SDL_ISPIXELFORMAT_INDEXED(sdlFormat) ||
        SDL_BYTESPERPIXEL(sdlFormat) != 4 || SDL_PixelFormatEnumToMasks(sdlFormat, &bpp, &r, &g, &b, &a) != SDL_TRUE)
        return std::nullopt;
    auto shiftOf = [](Uint32 mask) -> int
    {
        for (int s = 0; s <= 24; s += 8)
            if (mask == 0xFFu << s) return s;
        return -1;
    };
    const int rs = shiftOf(r);
    const int gs = shiftOf(g);
    const int bs = shiftOf(b);
    const int as = a == 0 ? -2 : shiftOf(a);
    if (rs < 0 || gs < 0 || bs < 0 || as == -1) return std::nullopt;
    Layout l;
    l.r = static_cast<std::uint8_t>(rs);
    l.g = static_cast<std::uint8_t>(gs);
    l.b = static_cast<std::uint8_t>(bs);
    l.hasAlpha = a != 0;
    l.a = static_cast<std::uint8_t>(l.hasAlpha ? as : 24);
    return l;
}

void FindTexelSpans(const Texels& tex, std::vector<TexelSpan>& spans)
{
    spans.clear();
    if (tex.pixels == nullptr || !tex.layout.hasAlpha || tex.w <= 0 || tex.h <= 0 || tex.w > 0xFFFF) return;
    spans.resize(static_cast<std::size_t>(tex.h));
    for (int y = 0; y < tex.h; ++y)
    {
        const std::uint8_t* row = tex.pixels + static_cast<std::ptrdiff_t>(y) * tex.pitch + tex.layout.a / 8;
        int first = 0;
        while (first < tex.w && row[first * 4] == 0)
            ++first;
        int end = tex.w;
        while (end > first && row[(end - 1) * 4] == 0)
            --end;
        if (first < end)
            spans[static_cast<std::size_t>(y)] = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end)};
    }
}

Mapping LogicalMapping(int outW, int outH, int logicalW, int logicalH)
{
    // The letterbox SDL fits a logical size into the output with: the same float arithmetic, so that the same
    // vertices land on the same pixels.
    Mapping m;
    if (logicalW <= 0 || logicalH <= 0 || outW <= 0 || outH <= 0)
    {
        m.viewport = {0, 0, std::max(0, outW), std::max(0, outH)};
        return m;
    }
    const float want = static_cast<float>(logicalW) / static_cast<float>(logicalH);
    const float real = static_cast<float>(outW) / static_cast<float>(outH);
    float scale = 1.0f;
    SDL_Rect vp{};
    if (std::fabs(static_cast<double>(want - real)) < 0.0001)
    {
        scale = static_cast<float>(outW) / static_cast<float>(logicalW);
        vp = {0, 0, outW, outH};
    }
    else if (want > real)
    {
        scale = static_cast<float>(outW) / static_cast<float>(logicalW);
        vp.w = outW;
        vp.h = static_cast<int>(std::floor(static_cast<double>(static_cast<float>(logicalH) * scale)));
        vp.y = (outH - vp.h) / 2;
    }
    else
    {
        scale = static_cast<float>(outH) / static_cast<float>(logicalH);
        vp.h = outH;
        vp.w = static_cast<int>(std::floor(static_cast<double>(static_cast<float>(logicalW) * scale)));
        vp.x = (outW - vp.w) / 2;
    }
    m.scaleX = scale;
    m.scaleY = scale;
    m.viewport = vp;
    return m;
}

SDL_Rect OutputClip(const SDL_Rect* logicalClip, const Mapping& m, int w, int h)
{
    SDL_Rect r = m.viewport;
    if (logicalClip != nullptr)
    {
        auto scaled = [](int v, float k) { return static_cast<int>(std::floor(static_cast<double>(v) * k)); };
        SDL_Rect c{scaled(logicalClip->x, m.scaleX) + m.viewport.x, scaled(logicalClip->y, m.scaleY) + m.viewport.y,
                   scaled(logicalClip->w, m.scaleX), scaled(logicalClip->h, m.scaleY)};
        SDL_IntersectRect(&m.viewport, &c, &c);
        r = c;
    }
    const SDL_Rect whole{0, 0, w, h};
    SDL_Rect out{};
    if (SDL_IntersectRect(&r, &whole, &out) != SDL_TRUE) return SDL_Rect{0, 0, 0, 0};
    return out;
}

namespace
{

// ---------------------------------------------------------------------------------------------------------------
// triangle set-up

// Corners are kept in half pixels (a pixel's centre is odd), as SDL keeps them.
struct Pt
{
    int x = 0;
    int y = 0;
};

// Half-pixel coordinates stay inside this, so that no edge function or area can leave 32 bits.
constexpr int kFixedLimit = 1 << 14;

std::int64_t Cross(Pt a, Pt b, std::int64_t cx, std::int64_t cy)
{
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

bool FitsInt(std::int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

bool IsTopLeft(Pt a, Pt b, bool clockwise)
{
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) // d > 0
{
    std::int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// One triangle's edge functions over its clipped bounding box. Edge i is the one facing corner i; a pixel is
// covered where every edge value plus its bias is at least 0.
struct Setup
{
    SDL_Rect rect{};       // the pixels tested; empty = nothing drawn
    std::int64_t area = 0; // twice the area in half pixels squared, made positive
    std::int64_t row[3]{}; // edge values at the centre of the rectangle's first pixel
    std::int64_t dx[3]{};  // change per pixel to the right
    std::int64_t dy[3]{};  // change per row down
    std::int64_t bias[3]{};
};

// False when SDL's 32-bit sums would overflow somewhere in the triangle (its pixels are then SDL's business).
bool SetUp(const Pt (&d)[3], const SDL_Rect& canvas, const SDL_Rect& clip, Setup& s)
{
    s = {};
    const std::int64_t signedArea = Cross(d[0], d[1], d[2].x, d[2].y);
    if (!FitsInt(signedArea)) return false;
    if (signedArea == 0) return true; // flat: nothing
    const int minX = std::min({d[0].x, d[1].x, d[2].x});
    const int maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y});
    const int maxY = std::max({d[0].y, d[1].y, d[2].y});
    // The box starts at the pixel holding the least corner and spans the corners' extent rounded down: SDL's own
    // box, which may leave out a last column or row that the triangle touches.
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    SDL_IntersectRect(&box, &canvas, &box);
    SDL_IntersectRect(&box, &clip, &box);
    if (box.w <= 0 || box.h <= 0) return true;
    s.rect = box;

    const bool clockwise = signedArea > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    s.area = signedArea * sign;
    const int edgeFrom[3] = {1, 2, 0};
    const int edgeTo[3] = {2, 0, 1};
    const std::int64_t px = 2 * static_cast<std::int64_t>(box.x) + 1;
    const std::int64_t py = 2 * static_cast<std::int64_t>(box.y) + 1;
    for (int i = 0; i < 3; ++i)
    {
        const Pt a = d[edgeFrom[i]];
        const Pt b = d[edgeTo[i]];
        s.dx[i] = sign * 2 * static_cast<std::int64_t>(a.y - b.y);
        s.dy[i] = sign * 2 * static_cast<std::int64_t>(b.x - a.x);
        s.row[i] = sign * Cross(a, b, px, py);
        s.bias[i] = IsTopLeft(a, b, clockwise) ? 0 : -1;
        // An affine function is extreme at the box's corners: where those fit in 32 bits, so does every pixel.
        const std::int64_t right = s.dx[i] * (box.w - 1);
        const std::int64_t down = s.dy[i] * (box.h - 1);
        for (const std::int64_t v : {s.row[i], s.row[i] + right, s.row[i] + down, s.row[i] + right + down})
            if (!FitsInt(v)) return false;
    }
    return true;
}

// The floor quotient of a numerator that grows by a fixed step (from pixel to pixel, or row to row) over a fixed
// divisor, kept as quotient and remainder: the same value as dividing at every step, without the division.
struct Stepper
{
    std::int64_t q = 0;
    std::int64_t r = 0; // in [0, d)
    std::int64_t dq = 0;
    std::int64_t dr = 0; // in [0, d)
    std::int64_t d = 1;
    void Start(std::int64_t numerator, std::int64_t step, std::int64_t divisor) // divisor > 0
    {
        d = divisor;
        q = FloorDiv(numerator, d);
        r = numerator - q * d;
        dq = FloorDiv(step, d);
        dr = step - dq * d;
    }
    void Next()
    {
        q += dq;
        r += dr;
        if (r >= d)
        {
            r -= d;
            ++q;
        }
    }
};

// One edge's limit on the covered columns of each row, stepped from row to row without dividing. A pixel x of a
// row is covered by the edge where c + x * k >= 0, with c the edge value (plus bias) at the row's first column and
// k its change per pixel: for k > 0 that is x >= -floor(c / k), for k < 0 x <= floor(c / -k), and c grows by the
// edge's change per row.
struct EdgeLimit
{
    int kind = 0;       // 1: a first column; -1: a last column; 0: the edge runs along the rows
    std::int64_t c = 0; // kind 0: the value tested against 0
    std::int64_t dy = 0;
    Stepper bound; // otherwise floor(c / |k|)

    void Start(std::int64_t value, std::int64_t k, std::int64_t perRow)
    {
        kind = k > 0 ? 1 : k < 0 ? -1 : 0;
        c = value;
        dy = perRow;
        if (kind != 0) bound.Start(value, perRow, k > 0 ? k : -k);
    }
    void Next()
    {
        if (kind == 0)
            c += dy;
        else
            bound.Next();
    }
};

// A numerator w0 * k0 + w1 * k1 + w2 * k2 + c over the edge values: its value at a row's first covered pixel
// and its step.
struct Linear
{
    std::int64_t k[3]{};
    std::int64_t c = 0;
    [[nodiscard]] std::int64_t At(const std::int64_t (&e)[3]) const
    {
        return e[0] * k[0] + e[1] * k[1] + e[2] * k[2] + c;
    }
    [[nodiscard]] std::int64_t Step(const Setup& s) const { return s.dx[0] * k[0] + s.dx[1] * k[1] + s.dx[2] * k[2]; }
};

// Vertex colours blended across a triangle as SDL blends them (each channel's weighted sum over the area,
// truncated), stepped along a row.
struct Shading
{
    explicit Shading(const SDL_Color (&c)[3])
        : channel{Linear{{c[0].r, c[1].r, c[2].r}, 0}, Linear{{c[0].g, c[1].g, c[2].g}, 0},
                  Linear{{c[0].b, c[1].b, c[2].b}, 0}, Linear{{c[0].a, c[1].a, c[2].a}, 0}}
    {
    }
    void Start(const Setup& s, const std::int64_t (&e)[3])
    {
        for (int i = 0; i < 4; ++i)
            at[i].Start(channel[i].At(e), channel[i].Step(s), s.area);
    }
    // The colour of this pixel, then on to the next.
    void Next(std::uint32_t& r, std::uint32_t& g, std::uint32_t& b, std::uint32_t& a)
    {
        r = static_cast<std::uint32_t>(at[0].q);
        g = static_cast<std::uint32_t>(at[1].q);
        b = static_cast<std::uint32_t>(at[2].q);
        a = static_cast<std::uint32_t>(at[3].q);
        for (Stepper& k : at)
            k.Next();
    }
    Linear channel[4];
    Stepper at[4];
};

std::uint32_t Load(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

std::uint32_t Pack(const Layout& l, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    std::uint32_t v = r << l.r | g << l.g | b << l.b;
    if (l.hasAlpha) v |= a << l.a;
    return v;
}

// Rows of one triangle: calls `row(y, x, n, edges)` for each row's covered span of n pixels from column x, with the
// edge values at its first pixel.
template <class Row> void ForEachRow(const Setup& s, Row row)
{
    std::int64_t e[3] = {s.row[0], s.row[1], s.row[2]};
    EdgeLimit limit[3];
    for (int i = 0; i < 3; ++i)
        limit[i].Start(e[i] + s.bias[i], s.dx[i], s.dy[i]);
    for (int y = 0; y < s.rect.h; ++y)
    {
        std::int64_t lo = 0;
        std::int64_t hi = s.rect.w;
        bool covered = true;
        for (const EdgeLimit& l : limit)
        {
            if (l.kind > 0)
                lo = std::max(lo, -l.bound.q);
            else if (l.kind < 0)
                hi = std::min(hi, l.bound.q + 1);
            else
                covered = covered && l.c >= 0;
        }
        if (covered && lo < hi)
        {
            const int x0 = static_cast<int>(lo);
            const std::int64_t at[3] = {e[0] + s.dx[0] * x0, e[1] + s.dx[1] * x0, e[2] + s.dx[2] * x0};
            row(s.rect.y + y, s.rect.x + x0, static_cast<int>(hi - lo), at);
        }
        for (int i = 0; i < 3; ++i)
        {
            e[i] += s.dy[i];
            limit[i].Next();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// textured rows

struct TexturedTriangle
{
    Pt d[3];
    Pt s[3];
    SDL_Color c[3];
};

// SDL samples up to the texel at the largest coordinate included, so that coordinate is pulled in by one.
void PullInMaxTexel(Pt (&s)[3])
{
    const int minX = std::min({s[0].x, s[1].x, s[2].x});
    const int maxX = std::max({s[0].x, s[1].x, s[2].x});
    const int minY = std::min({s[0].y, s[1].y, s[2].y});
    const int maxY = std::max({s[0].y, s[1].y, s[2].y});
    for (Pt& p : s)
    {
        if (maxX > minX && p.x == maxX) --p.x;
        if (maxY > minY && p.y == maxY) --p.y;
    }
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// SDL keeps the last corner's term of the texel numerators in 32 bits. On a large triangle of a wide texture
// (a backdrop at 1080 x 1920) that wraps, and SDL then reads texels from elsewhere in the texture: a seam one
// pixel wide down the backdrop. Ours keeps the whole sum and draws the texels meant; SetSdlTexelWrap(true) wraps
// as SDL does, for comparing with it.
std::atomic<bool> g_sdlTexelWrap{false};

std::int64_t CornerTerm(std::int64_t v)
{
    if (!g_sdlTexelWrap.load(std::memory_order_relaxed)) return v;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// Texel numerators (x and y) of a triangle: texel = numerator / area, truncated towards zero.
void TexelNumerators(const Setup& s, const Pt (&t)[3], Linear& u, Linear& v)
{
    u = {{t[0].x - t[2].x, t[1].x - t[2].x, 0}, CornerTerm(static_cast<std::int64_t>(t[2].x) * s.area)};
    v = {{t[0].y - t[2].y, t[1].y - t[2].y, 0}, CornerTerm(static_cast<std::int64_t>(t[2].y) * s.area)};
}

// True when every texel the triangle reads lies inside the texture's pixels: SDL reads outside a row where the
// numerators wrapped or the texture coordinates reach its far edge, which is exact only while that stays inside.
bool TexelsInside(const Setup& s, const Pt (&t)[3], const Linear& u, const Linear& v, const Texels& tex)
{
    // Without a wrap every texel read is a weighted mean of the corners' texels: corners inside, all inside.
    bool cornersInside = true;
    for (const Pt& p : t)
        cornersInside = cornersInside && p.x >= 0 && p.y >= 0 && p.x < tex.w && p.y < tex.h;
    if (cornersInside && u.c == static_cast<std::int64_t>(t[2].x) * s.area &&
        v.c == static_cast<std::int64_t>(t[2].y) * s.area)
        return true;
    const std::int64_t us = u.Step(s);
    const std::int64_t vs = v.Step(s);
    const std::int64_t limit = static_cast<std::int64_t>(tex.h) * tex.pitch - 4;
    bool inside = true;
    ForEachRow(s,
               [&](int, int, int n, const std::int64_t(&e)[3])
               {
                   // Truncated quotients of numerators that change steadily along the row are extreme at its ends.
                   const std::int64_t x0 = u.At(e) / s.area;
                   const std::int64_t x1 = (u.At(e) + us * (n - 1)) / s.area;
                   const std::int64_t y0 = v.At(e) / s.area;
                   const std::int64_t y1 = (v.At(e) + vs * (n - 1)) / s.area;
                   const std::int64_t lo = std::min(y0, y1) * tex.pitch + std::min(x0, x1) * 4;
                   const std::int64_t hi = std::max(y0, y1) * tex.pitch + std::max(x0, x1) * 4;
                   inside = inside && lo >= 0 && hi <= limit;
               });
    return inside;
}

// The truncated quotient from a floor quotient and its remainder.
std::int32_t Truncated(std::int32_t q, std::uint32_t r) { return q < 0 && r != 0 ? q + 1 : q; }

// x / 255 for 0 <= x <= 65534, as SDL's integer division gives it, without a division.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
static_assert(Div255(65025) == 255 && Div255(254) == 0 && Div255(255) == 1 && Div255(510) == 2);

// The same quotient as one multiply and shifts, for the 16-bit lanes of the eight-pixel rows.
constexpr bool MulShiftIsDiv255()
{
    for (std::uint32_t x = 0; x <= 65025; ++x)
        if ((x * 0x8081u) >> 23 != Div255(x)) return false;
    return true;
}
static_assert(MulShiftIsDiv255());

// A row's quotient stepping in 32 bits: the remainder stays below the divisor, which is below 2^31.
struct RowStep
{
    std::int32_t dq = 0;
    std::uint32_t dr = 0;
    std::uint32_t d = 1;
};

RowStep StepOf(std::int64_t step, std::int64_t divisor)
{
    const std::int64_t dq = FloorDiv(step, divisor);
    return {static_cast<std::int32_t>(dq), static_cast<std::uint32_t>(step - dq * divisor),
            static_cast<std::uint32_t>(divisor)};
}

// The layouts of texels and frame, known at compile time for the common pairs (which frees the registers their
// shifts would take in the row loop) or read at run time.
struct AnyLayouts
{
    Layout src;
    Layout dst;
    [[nodiscard]] Layout Src() const { return src; }
    [[nodiscard]] Layout Dst() const { return dst; }
};

template <Layout kSrc, Layout kDst> struct FixedLayouts
{
    static constexpr Layout Src() { return kSrc; }
    static constexpr Layout Dst() { return kDst; }
};

constexpr Layout kAbgr{0, 8, 16, 24, true}; // sprites decoded as RGBA bytes, the headless frame
constexpr Layout kArgb{16, 8, 0, 24, true};
constexpr Layout kXrgb{16, 8, 0, 24, false}; // a window's surface

// ---------------------------------------------------------------------------------------------------------------
// textured rows, eight pixels at a time

// Where the CPU has AVX2 (asked at run time: the build targets plain x86-64), the rows of a uniformly tinted
// triangle are drawn eight pixels at a time with the very integer arithmetic of the loop below, lane by lane, so
// the bytes are the same. That loop's shortcuts (a texel that adds nothing, a fully opaque one) are left out: the
// general blend gives the same bytes for both.
bool CpuHasVector()
{
#if defined(M3_SOFT_VECTOR)
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

std::atomic<bool> g_vectorRows{CpuHasVector()};

// What stays the same over a triangle's rows.
struct VectorBlit
{
    RowStep us;
    RowStep vs;
    RowStep us8; // the step over eight pixels
    RowStep vs8;
    bool vFixed = false;
    bool copy = false;
    bool modulate = false;
    alignas(32) std::uint8_t order[32]{};      // texel bytes into the frame's byte order, four pixels a lane
    alignas(32) std::uint8_t alphaWords[32]{}; // in 16-bit channels: each pixel's alpha into its four words
    alignas(32) std::uint16_t tint[16]{};      // per channel word, the tint's alpha in the alpha word
    alignas(32) std::uint16_t alphaSlot[16]{}; // 0xFFFF on each pixel's alpha word
    std::uint32_t fill = 0;                    // set after reordering: opaque alpha for texels without any
    std::uint32_t keep = ~0u;                  // kept of the result: a frame without alpha gets its spare byte 0
    std::uint32_t alphaByte = 0;               // the alpha byte of a reordered pixel
    std::int64_t texBytes = 0;                 // the texture's pixels end here
    std::int32_t texW = 0;
    alignas(32) std::int32_t uLaneQ[8]{}; // the step from a row's first pixel to lane j's: quotient...
    alignas(32) std::int32_t uLaneR[8]{}; // ...and remainder, in [0, d)
    alignas(32) std::int32_t vLaneQ[8]{};
    alignas(32) std::int32_t vLaneR[8]{};
};

// The byte of a pixel that holds alpha while blending: the frame's alpha, or its spare byte when it has none.
int AlphaByte(const Layout& l) { return l.hasAlpha ? l.a / 8 : 6 - l.r / 8 - l.g / 8 - l.b / 8; }

bool MakeVectorBlit(const Texels& tex, const Layout& sl, const Layout& dl, const RowStep& us, const RowStep& vs,
                    const Setup& s, const Linear& u, const Linear& v, const SDL_Color& tint, bool copy, VectorBlit& k)
{
    if (!g_vectorRows.load(std::memory_order_relaxed)) return false;
    const std::int64_t u8 = FloorDiv(8 * u.Step(s), s.area);
    const std::int64_t v8 = FloorDiv(8 * v.Step(s), s.area);
    if (!FitsInt(u8) || !FitsInt(v8)) return false;
    k.us = us;
    k.vs = vs;
    k.us8 = StepOf(8 * u.Step(s), s.area);
    k.vs8 = StepOf(8 * v.Step(s), s.area);
    k.vFixed = vs.dq == 0 && vs.dr == 0;
    k.texBytes = std::int64_t{tex.h} * tex.pitch;
    k.texW = tex.w;
    // Lane j is j single steps on: added up with their carries, no division.
    auto lanes = [](const RowStep& one, std::int32_t(&q)[8], std::int32_t(&r)[8])
    {
        Stepper at;
        at.dq = one.dq;
        at.dr = one.dr;
        at.d = one.d;
        for (int j = 0; j < 8; ++j, at.Next())
        {
            q[j] = static_cast<std::int32_t>(at.q);
            r[j] = static_cast<std::int32_t>(at.r);
        }
    };
    lanes(us, k.uLaneQ, k.uLaneR);
    lanes(vs, k.vLaneQ, k.vLaneR);
    k.copy = copy;
    k.modulate = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const int dstAlpha = AlphaByte(dl);
    int from[4] = {-1, -1, -1, -1}; // for each byte of the frame's pixel, the texel's byte that goes there
    from[dl.r / 8] = sl.r / 8;
    from[dl.g / 8] = sl.g / 8;
    from[dl.b / 8] = sl.b / 8;
    from[dstAlpha] = sl.hasAlpha ? sl.a / 8 : -1;
    std::uint16_t channelTint[4]{};
    channelTint[dl.r / 8] = tint.r;
    channelTint[dl.g / 8] = tint.g;
    channelTint[dl.b / 8] = tint.b;
    channelTint[dstAlpha] = tint.a;
    for (int j = 0; j < 32; ++j)
    {
        const int pixel = (j % 16) / 4;
        const int byte = j % 4;
        k.order[j] = from[byte] < 0 ? std::uint8_t{0x80} : static_cast<std::uint8_t>(pixel * 4 + from[byte]);
        const int half = (j % 16) / 8; // two pixels of four 16-bit words in each 16-byte lane
        k.alphaWords[j] = static_cast<std::uint8_t>(half * 8 + dstAlpha * 2 + j % 2);
    }
    for (int w = 0; w < 16; ++w)
    {
        k.tint[w] = channelTint[w % 4];
        k.alphaSlot[w] = w % 4 == dstAlpha ? 0xFFFFu : 0u;
    }
    k.fill = sl.hasAlpha ? 0u : 0xFFu << (dstAlpha * 8);
    k.alphaByte = 0xFFu << (dstAlpha * 8);
    k.keep = dl.hasAlpha ? ~0u : ~(0xFFu << (dstAlpha * 8));
    return true;
}

#if defined(M3_SOFT_VECTOR)

#define M3_AVX2 __attribute__((target("avx2")))

// x / 255 for 16-bit x, as (x * 0x8081) >> 23: exact for every 16-bit value (checked above).
M3_AVX2 inline __m256i Div255x16(__m256i x)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

M3_AVX2 inline __m256i LoadX8(const void* p) { return _mm256_load_si256(static_cast<const __m256i*>(p)); }

// The truncated quotient of floor quotients q with remainders r.
M3_AVX2 inline __m256i TruncatedX8(__m256i q, __m256i r)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i up = _mm256_andnot_si256(_mm256_cmpeq_epi32(r, zero), _mm256_cmpgt_epi32(zero, q));
    return _mm256_sub_epi32(q, up);
}

// Eight frame pixels, or the first `left` of them at a row's end (mask holds those lanes).
M3_AVX2 inline __m256i LoadFrameX8(const std::uint8_t* out, int left, __m256i mask)
{
    return left < 8 ? _mm256_maskload_epi32(reinterpret_cast<const int*>(out), mask)
                    : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
}

M3_AVX2 inline void StoreFrameX8(std::uint8_t* out, int left, __m256i mask, __m256i v)
{
    if (left < 8)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out), mask, v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
}

// Quotients and remainders of eight lanes moved on by eight pixels.
M3_AVX2 inline void StepX8(__m256i& q, __m256i& r, __m256i dq, __m256i dr, __m256i d)
{
    q = _mm256_add_epi32(q, dq);
    r = _mm256_add_epi32(r, dr);
    const __m256i carry = _mm256_cmpeq_epi32(_mm256_max_epu32(r, d), r); // r >= d, unsigned
    r = _mm256_sub_epi32(r, _mm256_and_si256(carry, d));
    q = _mm256_sub_epi32(q, carry);
}

// Two pixels a lane in 16-bit channels: tint, premultiply and blend over what is under them.
template <bool kModulate>
M3_AVX2 inline __m256i BlendX4(__m256i src, __m256i under, __m256i tint, __m256i alphaWords, __m256i alphaSlot)
{
    const __m256i full = _mm256_set1_epi16(255);
    if constexpr (kModulate) src = Div255x16(_mm256_mullo_epi16(src, tint));
    const __m256i alpha = _mm256_shuffle_epi8(src, alphaWords);
    // Colours are premultiplied by alpha; alpha itself stays (times 255 over 255).
    src = Div255x16(_mm256_mullo_epi16(src, _mm256_blendv_epi8(alpha, full, alphaSlot)));
    return _mm256_add_epi16(src, Div255x16(_mm256_mullo_epi16(_mm256_sub_epi16(full, alpha), under)));
}

// Texel columns of the row known clear: below clearBelow and from clearFrom to the texture's edge (upright rows).
template <bool kFixed, bool kCopy, bool kModulate>
M3_AVX2 void VectorRowOf(const VectorBlit& k, std::uint8_t* out, int n, const std::uint8_t* tex, std::ptrdiff_t pitch,
                         std::int32_t uq, std::uint32_t ur, std::int32_t vq, std::uint32_t vr, int clearBelow,
                         int clearFrom)
{
    const std::int32_t rowOffset = Truncated(vq, vr) * static_cast<std::int32_t>(pitch);
    const __m256i uD = _mm256_set1_epi32(static_cast<std::int32_t>(k.us.d));
    const __m256i vD = _mm256_set1_epi32(static_cast<std::int32_t>(k.vs.d));
    __m256i uQ = _mm256_set1_epi32(uq);
    __m256i uR = _mm256_set1_epi32(static_cast<std::int32_t>(ur));
    __m256i vQ = _mm256_set1_epi32(vq);
    __m256i vR = _mm256_set1_epi32(static_cast<std::int32_t>(vr));
    StepX8(uQ, uR, LoadX8(k.uLaneQ), LoadX8(k.uLaneR), uD); // lane j starts j pixels on
    if constexpr (!kFixed) StepX8(vQ, vR, LoadX8(k.vLaneQ), LoadX8(k.vLaneR), vD);
    const __m256i uDq = _mm256_set1_epi32(k.us8.dq);
    const __m256i uDr = _mm256_set1_epi32(static_cast<std::int32_t>(k.us8.dr));
    const __m256i vDq = _mm256_set1_epi32(k.vs8.dq);
    const __m256i vDr = _mm256_set1_epi32(static_cast<std::int32_t>(k.vs8.dr));
    const __m256i pitchX8 = _mm256_set1_epi32(static_cast<std::int32_t>(pitch));
    const __m256i rowX8 = _mm256_set1_epi32(rowOffset);
    const __m256i order = LoadX8(k.order);
    const __m256i alphaWords = LoadX8(k.alphaWords);
    const __m256i tint = LoadX8(k.tint);
    const __m256i alphaSlot = LoadX8(k.alphaSlot);
    const __m256i fill = _mm256_set1_epi32(static_cast<std::int32_t>(k.fill));
    const __m256i keep = _mm256_set1_epi32(static_cast<std::int32_t>(k.keep));
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<std::int32_t>(k.alphaByte));
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zero = _mm256_setzero_si256();
    const auto* base = reinterpret_cast<const int*>(tex);
    for (int i = 0; i < n; i += 8, out += 32)
    {
        const int left = n - i;
        const __m256i ut = TruncatedX8(uQ, uR);
        const __m256i rows = kFixed ? rowX8 : _mm256_mullo_epi32(TruncatedX8(vQ, vR), pitchX8);
        const __m256i at = _mm256_add_epi32(rows, _mm256_slli_epi32(ut, 2)); // byte offsets of the texels
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), iota);
        __m256i texel;
        // Along one texel row the eight texels lie in order (forwards, or backwards for a mirrored sprite): where
        // they fit in eight neighbours, one load and a shuffle fetch them instead of a gather.
        const std::int32_t u0 = _mm256_cvtsi256_si32(ut);
        const std::int32_t u7 = _mm256_extract_epi32(ut, 7);
        const std::int32_t lowest = u0 < u7 ? u0 : u7;
        const std::int32_t highest = u0 < u7 ? u7 : u0;
        if (kFixed && !kCopy && ((lowest >= 0 && highest < clearBelow) || (lowest >= clearFrom && highest < k.texW)))
        {
            // Eight clear texels add nothing: the frame stays as it is, less the spare byte SDL writes 0.
            if (k.keep != ~0u) StoreFrameX8(out, left, mask, _mm256_and_si256(LoadFrameX8(out, left, mask), keep));
            StepX8(uQ, uR, uDq, uDr, uD);
            continue;
        }
        const std::int64_t first = std::int64_t{rowOffset} + std::int64_t{lowest} * 4;
        if (kFixed && highest - lowest <= 7 && first >= 0 && first + 32 <= k.texBytes)
            texel = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(tex + first)),
                                                _mm256_sub_epi32(ut, _mm256_set1_epi32(lowest)));
        else if (left < 8)
            texel = _mm256_mask_i32gather_epi32(zero, base, at, mask, 1);
        else
            texel = _mm256_i32gather_epi32(base, at, 1);
        __m256i result = texel;
        if constexpr (!kCopy)
        {
            const __m256i src = _mm256_or_si256(_mm256_shuffle_epi8(texel, order), fill);
            if (!kModulate && _mm256_testc_si256(src, alphaBytes))
                result = _mm256_and_si256(src, keep); // all opaque: the texels as they are
            else
            {
                const __m256i under = LoadFrameX8(out, left, mask);
                if (_mm256_testz_si256(src, alphaBytes))
                    result = _mm256_and_si256(under, keep); // all clear: the frame stays
                else
                {
                    const __m256i lo =
                        BlendX4<kModulate>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(under, zero), tint,
                                           alphaWords, alphaSlot);
                    const __m256i hi =
                        BlendX4<kModulate>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(under, zero), tint,
                                           alphaWords, alphaSlot);
                    result = _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep);
                }
            }
        }
        StoreFrameX8(out, left, mask, result);
        StepX8(uQ, uR, uDq, uDr, uD);
        if constexpr (!kFixed) StepX8(vQ, vR, vDq, vDr, vD);
    }
}

using VectorRowFn = void (*)(const VectorBlit&, std::uint8_t*, int, const std::uint8_t*, std::ptrdiff_t, std::int32_t,
                             std::uint32_t, std::int32_t, std::uint32_t, int, int);

template <bool kFixed, bool kCopy> VectorRowFn VectorRowFor(bool modulate)
{
    return modulate ? &VectorRowOf<kFixed, kCopy, true> : &VectorRowOf<kFixed, kCopy, false>;
}

VectorRowFn VectorRowFor(const VectorBlit& k)
{
    if (k.copy) return k.vFixed ? VectorRowFor<true, true>(false) : VectorRowFor<false, true>(false);
    return k.vFixed ? VectorRowFor<true, false>(k.modulate) : VectorRowFor<false, false>(k.modulate);
}

#undef M3_AVX2

#else

using VectorRowFn = void (*)(const VectorBlit&, std::uint8_t*, int, const std::uint8_t*, std::ptrdiff_t, std::int32_t,
                             std::uint32_t, std::int32_t, std::uint32_t, int, int);

VectorRowFn VectorRowFor(const VectorBlit&) { return nullptr; } // never asked: no CPU here has the rows

#endif

// The texels the next output row of an upright triangle most likely reads (those of the next texel row under this
// row's), asked for while this row is drawn: each sprite row starts cold otherwise, and a large window's sprites
// outgrow the caches.
void PrefetchNextRow(const Texels& tex, std::int32_t texelRow, std::int32_t u, int n, const RowStep& us)
{
    const std::int32_t next = texelRow + 1;
    if (next < 0 || next >= tex.h || n <= 0) return;
    // This row's texel columns, widened by a column per pixel where the step has a fraction.
    const std::int64_t reach = std::int64_t{n - 1} * (us.dq + (us.dr != 0 ? 1 : 0));
    std::int64_t lo = std::min<std::int64_t>(u, u + reach);
    std::int64_t hi = std::max<std::int64_t>(u, u + reach) + 1;
    if (tex.spans != nullptr)
    {
        lo = std::max<std::int64_t>(lo, tex.spans[next].first);
        hi = std::min<std::int64_t>(hi, tex.spans[next].end);
    }
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>({hi, tex.w, lo + 512});
    const std::uint8_t* row = tex.pixels + static_cast<std::ptrdiff_t>(next) * tex.pitch;
    for (std::int64_t at = lo * 4; at < hi * 4; at += 64)
        __builtin_prefetch(row + at);
}

template <bool kUniform, bool kDstAlpha, bool kCopy = false, class Layouts = AnyLayouts>
void BlitRows(const Canvas& cv, const Texels& tex, const Setup& s, const Linear& u, const Linear& v,
              const SDL_Color (&c)[3], Layouts layouts = {})
{
    bool modColour = false;
    bool modAlpha = false;
    for (const SDL_Color& k : c)
    {
        modColour = modColour || k.r != 255 || k.g != 255 || k.b != 255;
        modAlpha = modAlpha || k.a != 255;
    }
    Shading shade(c);
    const Layout sl = layouts.Src();
    const Layout dl = layouts.Dst();
    const std::uint32_t opaqueDst = dl.hasAlpha ? 0xFFu << dl.a : 0u;
    [[maybe_unused]] const std::uint32_t colourMask = 0xFFu << dl.r | 0xFFu << dl.g | 0xFFu << dl.b;
    const RowStep us = StepOf(u.Step(s), s.area);
    const RowStep vs = StepOf(v.Step(s), s.area);
    const bool vFixed = vs.dq == 0 && vs.dr == 0; // upright quads: one texel row per output row
    VectorBlit vector;
    const VectorRowFn eight =
        kUniform && MakeVectorBlit(tex, sl, dl, us, vs, s, u, v, c[0], kCopy, vector) ? VectorRowFor(vector) : nullptr;
    ForEachRow(s,
               [&](int y, int x, int n, const std::int64_t(&e)[3])
               {
                   const std::int64_t un = u.At(e);
                   const std::int64_t vn = v.At(e);
                   const std::int64_t uFloor = FloorDiv(un, s.area);
                   const std::int64_t vFloor = FloorDiv(vn, s.area);
                   std::int32_t uq = static_cast<std::int32_t>(uFloor);
                   std::uint32_t ur = static_cast<std::uint32_t>(un - uFloor * s.area);
                   std::int32_t vq = static_cast<std::int32_t>(vFloor);
                   std::uint32_t vr = static_cast<std::uint32_t>(vn - vFloor * s.area);
                   std::uint32_t modR = c[0].r;
                   std::uint32_t modG = c[0].g;
                   std::uint32_t modB = c[0].b;
                   std::uint32_t modA = c[0].a;
                   if constexpr (!kUniform) shade.Start(s, e);
                   // Locals, so that the stores into the frame do not make the compiler read these again.
                   const std::uint8_t* const texBase = tex.pixels;
                   const std::ptrdiff_t texPitch = tex.pitch;
                   const std::int32_t texelRow = Truncated(vq, vr);
                   const std::uint8_t* texRow = texBase + static_cast<std::ptrdiff_t>(texelRow) * texPitch;
                   std::uint8_t* out = cv.pixels + static_cast<std::ptrdiff_t>(y) * cv.pitch + x * 4;
                   if (eight != nullptr)
                   {
                       int clearBelow = 0;
                       int clearFrom = tex.w;
                       if (vFixed && tex.spans != nullptr && texelRow >= 0 && texelRow < tex.h)
                       {
                           clearBelow = tex.spans[texelRow].first;
                           clearFrom = tex.spans[texelRow].end;
                       }
                       if (vFixed) PrefetchNextRow(tex, texelRow, Truncated(uq, ur), n, us);
                       eight(vector, out, n, texBase, texPitch, uq, ur, vq, vr, clearBelow, clearFrom);
                       return;
                   }
                   for (int i = 0; i < n; ++i, out += 4)
                   {
                       const std::uint32_t texel = Load(texRow + static_cast<std::ptrdiff_t>(Truncated(uq, ur)) * 4);
                       uq += us.dq;
                       ur += us.dr;
                       if (ur >= us.d)
                       {
                           ur -= us.d;
                           ++uq;
                       }
                       if (!vFixed)
                       {
                           vq += vs.dq;
                           vr += vs.dr;
                           if (vr >= vs.d)
                           {
                               vr -= vs.d;
                               ++vq;
                           }
                           texRow = texBase + static_cast<std::ptrdiff_t>(Truncated(vq, vr)) * texPitch;
                       }
                       if constexpr (kCopy)
                       {
                           Store(out, texel);
                           continue;
                       }
                       if constexpr (!kUniform) shade.Next(modR, modG, modB, modA);
                       std::uint32_t sa = sl.hasAlpha ? Channel(texel, sl.a) : 255u;
                       if (modAlpha) sa = Div255(sa * modA);
                       if (sa == 0)
                       {
                           // Nothing added: the pixel stays, though a frame without alpha loses its spare byte.
                           if constexpr (!kDstAlpha) Store(out, Load(out) & colourMask);
                           continue;
                       }
                       std::uint32_t sr = Channel(texel, sl.r);
                       std::uint32_t sg = Channel(texel, sl.g);
                       std::uint32_t sb = Channel(texel, sl.b);
                       if (modColour)
                       {
                           sr = Div255(sr * modR);
                           sg = Div255(sg * modG);
                           sb = Div255(sb * modB);
                       }
                       if (sa == 255u)
                       {
                           Store(out, sr << dl.r | sg << dl.g | sb << dl.b | opaqueDst);
                           continue;
                       }
                       sr = Div255(sr * sa);
                       sg = Div255(sg * sa);
                       sb = Div255(sb * sa);
                       const std::uint32_t under = Load(out);
                       const std::uint32_t keep = 255u - sa;
                       const std::uint32_t r = sr + Div255(keep * Channel(under, dl.r));
                       const std::uint32_t g = sg + Div255(keep * Channel(under, dl.g));
                       const std::uint32_t b = sb + Div255(keep * Channel(under, dl.b));
                       if constexpr (kDstAlpha)
                           Store(out, Pack(dl, r, g, b, sa + Div255(keep * Channel(under, dl.a))));
                       else
                           Store(out, Pack(dl, r, g, b, 0));
                   }
               });
}

void Blit(const Canvas& cv, const Texels& tex, const Setup& s, const Linear& u, const Linear& v,
          const SDL_Color (&c)[3], Blend blend)
{
    const bool uniform = SameColour(c[0], c[1]) && SameColour(c[1], c[2]);
    const AnyLayouts any{tex.layout, cv.layout};
    const Layout sl = tex.layout;
    const Layout dl = cv.layout;
    if (blend == Blend::Copy)
        BlitRows<true, true, true>(cv, tex, s, u, v, c, any);
    else if (uniform && sl == kAbgr && dl == kAbgr)
        BlitRows<true, true>(cv, tex, s, u, v, c, FixedLayouts<kAbgr, kAbgr>{});
    else if (uniform && sl == kAbgr && dl == kXrgb)
        BlitRows<true, false>(cv, tex, s, u, v, c, FixedLayouts<kAbgr, kXrgb>{});
    else if (uniform && sl == kArgb && dl == kXrgb)
        BlitRows<true, false>(cv, tex, s, u, v, c, FixedLayouts<kArgb, kXrgb>{});
    else if (uniform && dl.hasAlpha)
        BlitRows<true, true>(cv, tex, s, u, v, c, any);
    else if (uniform)
        BlitRows<true, false>(cv, tex, s, u, v, c, any);
    else if (dl.hasAlpha)
        BlitRows<false, true>(cv, tex, s, u, v, c, any);
    else
        BlitRows<false, false>(cv, tex, s, u, v, c, any);
}

// ---------------------------------------------------------------------------------------------------------------
// plain rows

// SDL draws a blended plain triangle into a cleared scratch surface of the frame's format (or ARGB8888 when the
// frame has no alpha) and blits that over the frame with its per-pixel alpha blitter; on x86-64 that blitter
// works on each byte of the pixel in 16-bit lanes, alpha byte included.
#if defined(__x86_64__)
constexpr bool kKnownBlitter = true;
#else
constexpr bool kKnownBlitter = false;
#endif

bool CanFill(const Layout& frame)
{
    return kKnownBlitter && (frame.hasAlpha || (frame.r == 16 && frame.g == 8 && frame.b == 0));
}

std::uint32_t BlendLanes(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha, int alphaShift)
{
    std::uint32_t out = 0;
    const std::uint32_t keep = 255u - alpha;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t m = shift == alphaShift ? 255u : alpha;
        const std::uint32_t lane = ((Channel(src, shift) * m) >> 8) + ((Channel(dst, shift) * keep) >> 8);
        out |= lane << shift;
    }
    return out;
}

void Fill(const Canvas& cv, const Setup& s, const SDL_Color (&c)[3])
{
    const Layout scratch = cv.layout.hasAlpha ? cv.layout : Layout{};
    const bool uniform = SameColour(c[0], c[1]) && SameColour(c[1], c[2]);
    Shading shade(c);
    ForEachRow(s,
               [&](int y, int x, int n, const std::int64_t(&e)[3])
               {
                   std::uint32_t r = c[0].r;
                   std::uint32_t g = c[0].g;
                   std::uint32_t b = c[0].b;
                   std::uint32_t a = c[0].a;
                   if (!uniform) shade.Start(s, e);
                   std::uint8_t* out = cv.pixels + static_cast<std::ptrdiff_t>(y) * cv.pitch + x * 4;
                   for (int i = 0; i < n; ++i, out += 4)
                   {
                       if (!uniform) shade.Next(r, g, b, a);
                       if (a == 0) continue;
                       const std::uint32_t src = Pack(scratch, r, g, b, a);
                       Store(out, a == 255u ? src : BlendLanes(src, Load(out), a, scratch.a));
                   }
               });
}

// ---------------------------------------------------------------------------------------------------------------
// geometry

} // namespace

bool VectorRowsAvailable() { return CpuHasVector(); }

bool SetVectorRows(bool on) { return g_vectorRows.exchange(on && CpuHasVector()); }

bool SetSdlTexelWrap(bool on) { return g_sdlTexelWrap.exchange(on); }

namespace
{

// Whether triangle k, following triangle prev (sharing two corners with it), makes an upright rectangle of one
// colour with it: SDL's own tests, in its order.
bool PairIsRectangle(const SDL_Vertex* v, const int (&prev)[3], int k0, int k1, int k2)
{
    auto colour = [&](int k)
    {
        const SDL_Color c = v[k].color;
        return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
               static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
    };
    int shared = 0;
    for (const int p : prev)
        shared += p == k0 || p == k1 || p == k2 ? 1 : 0;
    if (shared != 2) return false;
    const float x0 = v[k0].position.x;
    const float y0 = v[k0].position.y;
    const float x1 = v[k1].position.x;
    const float y1 = v[k1].position.y;
    const float x2 = v[k2].position.x;
    const float y2 = v[k2].position.y;
    int a = 0;
    if (x0 <= x1 && y0 <= y1)
        a = x0 <= x2 && y0 <= y2 ? k0 : k2;
    else
        a = x1 <= x2 && y1 <= y2 ? k1 : k2;
    int b = 0;
    if (x0 >= x1 && y0 >= y1)
        b = x0 >= x2 && y0 >= y2 ? k0 : k2;
    else
        b = x1 >= x2 && y1 >= y2 ? k1 : k2;
    const int c = k0 != a && k0 != b ? k0 : (k1 != a && k1 != b ? k1 : k2);
    const int c2 = prev[0] != a && prev[0] != b ? prev[0] : (prev[1] != a && prev[1] != b ? prev[1] : prev[2]);
    const SDL_FPoint pa = v[a].position;
    const SDL_FPoint pb = v[b].position;
    for (const int k : {c, c2})
    {
        const SDL_FPoint pc = v[k].position;
        if (!((pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x))) return false;
    }
    return colour(a) == colour(b) && colour(a) == colour(c) && colour(a) == colour(c2);
}

} // namespace

void SdlPieces(const SDL_Vertex* v, const int* idx, int count, std::vector<Piece>& out)
{
    // SDL walks the triangles in order, holding one back: a triangle that makes a rectangle with the one held back
    // goes out with it as a rectangle; otherwise the one held back is rasterised and this one is held back.
    out.clear();
    int prev[3] = {-1, -1, -1};
    int prevAt = 0;
    auto triangle = [&](int at)
    {
        if (!out.empty() && !out.back().rectangle && out.back().first + out.back().count == at)
            out.back().count += 3;
        else
            out.push_back({at, 3, false});
    };
    for (int i = 0; i + 2 < count; i += 3)
    {
        const int k0 = idx[i];
        const int k1 = idx[i + 1];
        const int k2 = idx[i + 2];
        if (prev[0] != -1 && PairIsRectangle(v, prev, k0, k1, k2))
        {
            out.push_back({prevAt, 6, true});
            prev[0] = -1;
            continue;
        }
        if (prev[0] != -1) triangle(prevAt);
        prev[0] = k0;
        prev[1] = k1;
        prev[2] = k2;
        prevAt = i;
    }
    if (prev[0] != -1) triangle(prevAt);
}

bool BecomesRectangle(const SDL_Vertex* v, const int* idx, int count)
{
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i + 2 < count; i += 3)
    {
        const int k0 = idx[i];
        const int k1 = idx[i + 1];
        const int k2 = idx[i + 2];
        if (prev[0] != -1 && PairIsRectangle(v, prev, k0, k1, k2)) return true;
        prev[0] = k0;
        prev[1] = k1;
        prev[2] = k2;
    }
    return false;
}

namespace
{

// A corner as SDL snaps it: scaled, truncated towards zero, in half pixels, offset by the viewport.
bool Snap(float logical, float scale, int offset, int& out)
{
    const float scaled = logical * scale;
    if (!(std::fabs(scaled) < static_cast<float>(kFixedLimit))) return false;
    const std::int64_t fixed = 2 * static_cast<std::int64_t>(static_cast<int>(scaled)) + 2 * std::int64_t{offset};
    if (fixed <= -kFixedLimit || fixed >= kFixedLimit) return false;
    out = static_cast<int>(fixed);
    return true;
}

bool Texel(float uv, int size, int& out)
{
    if (!(uv >= 0.0f && uv <= 1.0f)) return false;
    out = static_cast<int>(uv * static_cast<float>(size));
    return true;
}

} // namespace

bool DrawGeometry(const Canvas& canvas, const SDL_Rect& clip, const Mapping& mapping, const Texels* texture,
                  const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, Blend blend)
{
    if (canvas.pixels == nullptr || vertices == nullptr || indices == nullptr || vertexCount < 3 || indexCount % 3 != 0)
        return false;
    if (texture == nullptr ? !CanFill(canvas.layout) || blend != Blend::Alpha : texture->pixels == nullptr)
        return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    if (blend == Blend::Copy)
    {
        // SDL copies texels straight only between equal formats and with no tint; anything else it blends.
        const Layout& a = canvas.layout;
        const Layout& b = texture->layout;
        if (a.r != b.r || a.g != b.g || a.b != b.b || a.hasAlpha != b.hasAlpha || (a.hasAlpha && a.a != b.a))
            return false;
        for (int i = 0; i < vertexCount; ++i)
        {
            const SDL_Color k = vertices[i].color;
            if (k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255) return false;
        }
    }
    if (BecomesRectangle(vertices, indices, indexCount)) return false;

    const SDL_Rect whole{0, 0, canvas.w, canvas.h};
    // First make sure every triangle is one this draws exactly, then draw them all, in order.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < indexCount; i += 3)
        {
            TexturedTriangle t{};
            for (int k = 0; k < 3; ++k)
            {
                const SDL_Vertex& v = vertices[indices[i + k]];
                if (!Snap(v.position.x, mapping.scaleX, mapping.viewport.x, t.d[k].x) ||
                    !Snap(v.position.y, mapping.scaleY, mapping.viewport.y, t.d[k].y))
                    return false;
                if (texture != nullptr &&
                    (!Texel(v.tex_coord.x, texture->w, t.s[k].x) || !Texel(v.tex_coord.y, texture->h, t.s[k].y)))
                    return false;
                t.c[k] = v.color;
            }
            Setup s;
            if (!SetUp(t.d, whole, clip, s)) return false;
            if (s.area == 0) continue;
            Linear u;
            Linear w;
            if (texture != nullptr)
            {
                PullInMaxTexel(t.s);
                TexelNumerators(s, t.s, u, w);
                if (pass == 0 && !TexelsInside(s, t.s, u, w, *texture)) return false;
            }
            if (pass == 0 || s.rect.w <= 0 || s.rect.h <= 0) continue;
            if (texture != nullptr)
                Blit(canvas, *texture, s, u, w, t.c, blend);
            else
                Fill(canvas, s, t.c);
        }
    return true;
}

} // namespace eng::soft
