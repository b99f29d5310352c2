// Sections: creation and teardown | textures | drawing | screenshots and window queries
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Image.h"
#include "engine/render/MaskClip.h"
#include "engine/render/sdl/HashMix.h"
#include "engine/render/sdl/SoftRaster.h"

#if !SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
// Exported by SDL2_image but missing from older headers.
extern "C" SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height);
#endif

namespace eng
{

// One command of a frame, in logical screen pixels.
struct SdlRenderer::CommandInfo
{
    std::uint64_t key = 0;  // equal keys draw equal pixels
    SDL_Rect box{};         // the pixels it may touch, clip included
    SDL_Rect cover{};       // the pixels it hides completely (empty unless opaque)
    std::uint32_t rank = 0; // its place in drawing order
    std::uint32_t age = 0;  // frames it has been drawn unchanged before this one
    bool drawable = false;  // valid, visible and not clipped away
    bool masked = false;    // what it shows depends on the masks
};

namespace
{

constexpr const char* kTag = "render";
constexpr int kCanvasW = static_cast<int>(kLogicalWidth);
constexpr int kCanvasH = static_cast<int>(kLogicalHeight);

// Copies the message, as SDL's own buffer changes with the next error.
std::string SdlError() { return SDL_GetError(); }

// Values outside 0..1 are clamped first, so 1.2 gives 255; 0.5 gives 127.5, which rounds up to
// 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

bool EnvSaysSoftware()
{
    const char* v = std::getenv("M3_SOFTWARE_RENDER");
    // Only the exact text "1" switches it on; other values count as unset.
    return v != nullptr && std::strcmp(v, "1") == 0;
}

// Without a GPU device node no driver can give an accelerated renderer: asking for one would only load a GL
// library that rasterises on the CPU, slower than drawing only the damage ourselves and far heavier in memory.
bool MayHaveGpu()
{
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"})
        if (std::filesystem::exists(node, ec)) return true;
    return false;
}

// True when the "accelerated" renderer is a GL implementation that rasterises on the CPU.
bool RasterisesOnCpu(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

bool SameCamera(const Camera2D& a, const Camera2D& b)
{
    return a.Centre() == b.Centre() && a.HalfHeight() == b.HalfHeight() && a.ViewportSize() == b.ViewportSize();
}

// A quad whose extent along x or y covers less than one output pixel may fall between pixel centres and vanish:
// stretch it about its middle to one pixel.
void WidenHairline(SDL_Vertex* v, int count, float pixelScale)
{
    if (count != 4 || pixelScale <= 0.0f) return;
    // At a pixel scale of 0.5 one output pixel is 2 logical pixels wide.
    const float onePixel = 1.0f / pixelScale; // in logical pixels, the unit of the vertices here
    // Runs once per axis; the getter returns a reference, so the same lambda both reads and
    // rewrites the coordinate.
    auto widen = [&](auto get)
    {
        float lo = get(v[0]), hi = lo;
        for (int i = 1; i < count; ++i)
        {
            lo = std::min(lo, get(v[i]));
            hi = std::max(hi, get(v[i]));
        }
        const float extent = hi - lo;
        if (extent <= 0.0f || extent >= onePixel) return; // nothing to show, or thick enough
        const float mid = (lo + hi) * 0.5f;
        // With one pixel equal to 1, edges at 10.0 and 10.5 have their middle at 10.25 and a
        // factor of 2, which moves them to 9.75 and 10.75.
        const float k = onePixel / extent;
        for (int i = 0; i < count; ++i)
            get(v[i]) = mid + (get(v[i]) - mid) * k;
    };
    widen([](SDL_Vertex& x) -> float& { return x.position.x; });
    widen([](SDL_Vertex& x) -> float& { return x.position.y; });
}

// A command's vertices as the rasterisers get them: in logical screen pixels, hairlines widened.
void ScreenVertices(const DrawList& list, const DrawCommand& c, const Camera2D& cam, float pixelScale,
                    std::vector<SDL_Vertex>& out)
{
    const Vertex* v = list.Vertices().data() + c.firstVertex;
    out.resize(c.vertexCount);
    for (std::uint32_t i = 0; i < c.vertexCount; ++i)
    {
        const Vec2 p = cam.ToScreen(v[i].pos);
        out[i] = {{p.x, p.y}, ToSdl(v[i].color), {v[i].uv.x, v[i].uv.y}};
    }
    WidenHairline(out.data(), static_cast<int>(c.vertexCount), pixelScale);
}

// A rectangle of a camera's space in logical screen pixels (y down), as floats.
Rect ScreenSpace(const Camera2D& cam, const Rect& r)
{
    // Either corner may end up on top, depending on which way the camera's y axis runs; the
    // minimum and the absolute values below give a positive size in both cases.
    const Vec2 a = cam.ToScreen({r.x, r.y});
    const Vec2 b = cam.ToScreen({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// A rectangle in whole pixels: its low edges rounded by `lo`, its high edges by `hi`.
template <class Lo, class Hi> SDL_Rect WholePixels(const Rect& r, Lo lo, Hi hi)
{
    const int x0 = static_cast<int>(lo(r.x));
    const int y0 = static_cast<int>(lo(r.y));
    const int x1 = static_cast<int>(hi(r.x + r.w));
    const int y1 = static_cast<int>(hi(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Down(float v) { return std::floor(v); }
float Up(float v) { return std::ceil(v); }
float Nearest(float v) { return std::round(v); }

// Edges shared by two parts round to the same pixel, so masked parts neither overlap nor leave a seam.
SDL_Rect RoundedRect(const Rect& r) { return WholePixels(r, Nearest, Nearest); }

// A clip rectangle of a camera's space in whole logical pixels, widened outwards to cover every touched pixel.
SDL_Rect ScreenRect(const Camera2D& cam, const Rect& r) { return WholePixels(ScreenSpace(cam, r), Down, Up); }

// How far in from its edges a surface is fully opaque, as a share of its width and height (the larger of the two
// sides of each axis); nullopt when it is not opaque inside either. Sprites rasterised at a size rounded up keep a
// transparent strip along an edge, and a quad of them still hides what lies under the rest.
std::optional<Vec2> OpaqueInset(SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    if (f->palette != nullptr || SDL_HasColorKey(s) == SDL_TRUE) return std::nullopt;
    if (f->Amask == 0) return Vec2{};
    if (f->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0 || SDL_LockSurface(s) != 0) return std::nullopt;
    auto solid = [&](int x, int y)
    {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        return (row[x] & f->Amask) == f->Amask;
    };
    auto solidColumn = [&](int x, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            if (!solid(x, y)) return false;
        return true;
    };
    auto solidRow = [&](int y, int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
            if (!solid(x, y)) return false;
        return true;
    };
    const int maxX = s->w / 4;
    const int maxY = s->h / 4;
    int top = 0;
    int bottom = 0;
    while (top <= maxY && !solidRow(top, 0, s->w))
        ++top;
    while (bottom <= maxY && !solidRow(s->h - 1 - bottom, 0, s->w))
        ++bottom;
    int left = 0;
    int right = 0;
    const int y0 = std::min(top, s->h);
    const int y1 = std::max(y0, s->h - bottom);
    while (left <= maxX && !solidColumn(left, y0, y1))
        ++left;
    while (right <= maxX && !solidColumn(s->w - 1 - right, y0, y1))
        ++right;
    bool inside = top <= maxY && bottom <= maxY && left <= maxX && right <= maxX;
    for (int y = y0; y < y1 && inside; ++y)
        inside = solidRow(y, left, s->w - right);
    SDL_UnlockSurface(s);
    if (!inside) return std::nullopt;
    return Vec2{static_cast<float>(std::max(left, right)) / static_cast<float>(s->w),
                static_cast<float>(std::max(top, bottom)) / static_cast<float>(s->h)};
}

// Blends a raster into a 32-bit surface with SDL's own arithmetic for a tinted, alpha-blended textured triangle:
// tint, alpha, premultiply, then source plus (255 - alpha) of the destination, each step divided by 255 and
// truncated. A texel whose alpha ends at 0 leaves the pixel as it was, as SDL's blend does.
void BlendRaster(const std::uint32_t* texels, int w, const soft::Layout& src, SDL_Surface* dst, const soft::Layout& out,
                 int originX, int originY, const SDL_Rect& area, SDL_Color tint)
{
    const bool tintColour = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const bool tintAlpha = tint.a != 255;
    for (int py = area.y; py < area.y + area.h; ++py)
    {
        const std::uint32_t* row = texels + static_cast<std::ptrdiff_t>(py - originY) * w;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + py * dst->pitch);
        for (int px = area.x; px < area.x + area.w; ++px)
        {
            const std::uint32_t t = row[px - originX];
            Uint32 sa = src.hasAlpha ? (t >> src.a) & 0xFFu : 0xFFu;
            if (tintAlpha) sa = sa * tint.a / 255;
            if (sa == 0) continue;
            Uint32 sr = (t >> src.r) & 0xFFu;
            Uint32 sg = (t >> src.g) & 0xFFu;
            Uint32 sb = (t >> src.b) & 0xFFu;
            if (tintColour)
            {
                sr = sr * tint.r / 255;
                sg = sg * tint.g / 255;
                sb = sb * tint.b / 255;
            }
            const Uint32 d = to[px];
            Uint32 pixel = 0;
            if (sa == 255)
            {
                pixel = sr << out.r | sg << out.g | sb << out.b;
                if (out.hasAlpha) pixel |= 0xFFu << out.a;
            }
            else
            {
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
                const Uint32 k = 255 - sa;
                pixel = (sr + k * ((d >> out.r) & 0xFFu) / 255) << out.r |
                        (sg + k * ((d >> out.g) & 0xFFu) / 255) << out.g |
                        (sb + k * ((d >> out.b) & 0xFFu) / 255) << out.b;
                if (out.hasAlpha) pixel |= (sa + k * ((d >> out.a) & 0xFFu) / 255) << out.a;
            }
            to[px] = pixel;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// creation and teardown

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options)
{
    if (options.headless && std::getenv("SDL_VIDEODRIVER") == nullptr && SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); // headless runs need no display server
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        LogError(kTag, "SDL video init failed: " + SdlError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer()); // private constructor
    IMG_Init(IMG_INIT_PNG);

    if (options.headless)
    {
        const int w = options.width > 0 ? options.width : kCanvasW;
        const int h = options.height > 0 ? options.height : kCanvasH;
        r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (r->m_surface != nullptr) r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
        if (r->m_renderer == nullptr)
        {
            LogError(kTag, "headless software renderer failed: " + SdlError());
            return nullptr;
        }
        r->m_isSoftware = true;
    }
    else
    {
        // Fit the portrait window onto smaller displays; the letterbox keeps the layout whatever the size.
        int w = kCanvasW;
        int h = kCanvasH;
        SDL_Rect usable;
        int envW = 0;
        int envH = 0;
        const char* size = std::getenv("M3_WINDOW_SIZE"); // "1080x1920": a window of that size at start
        if (options.width > 0 && options.height > 0)
        {
            w = options.width;
            h = options.height;
        }
        else if (size != nullptr && std::sscanf(size, "%dx%d", &envW, &envH) == 2 && envW > 0 && envH > 0)
        {
            w = std::min(envW, 16384);
            h = std::min(envH, 16384);
        }
        else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40)
        {
            h = std::max(240, usable.h - 40);
            w = h * kCanvasW / kCanvasH;
        }
        r->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE);
        if (r->m_window == nullptr)
        {
            LogError(kTag, "window creation failed: " + SdlError());
            return nullptr;
        }
        const bool software = options.forceSoftware || EnvSaysSoftware() || !MayHaveGpu();
        if (!software)
        {
            r->m_renderer = SDL_CreateRenderer(
                r->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
            if (r->m_renderer == nullptr)
                LogWarn(kTag, "no accelerated renderer (" + SdlError() + "); using software");
            else if (RasterisesOnCpu(r->m_renderer))
            {
                LogInfo(kTag, "the GL renderer rasterises on the CPU; drawing in software instead");
                SDL_DestroyRenderer(r->m_renderer);
                r->m_renderer = nullptr;
            }
        }
        if (r->m_renderer == nullptr)
        {
            // The window's own surface, not a texture of a hidden GL renderer: the frame stays in it between
            // presents and only the damaged rectangles are sent to the window.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            r->m_renderer = SDL_CreateRenderer(r->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            r->m_isSoftware = true;
        }
        if (r->m_renderer == nullptr)
        {
            LogError(kTag, "renderer creation failed: " + SdlError());
            return nullptr;
        }
        SDL_AddEventWatch(&SdlRenderer::WatchWindowEvents, r.get());
    }
    // SDL scales every vertex and clip rectangle from the logical screen to the output's pixels (and mouse
    // events back), so geometry is rasterised at the real resolution while the layout stays 540 x 960.
    SDL_RenderSetLogicalSize(r->m_renderer, kCanvasW, kCanvasH);
    SDL_SetRenderDrawBlendMode(r->m_renderer, SDL_BLENDMODE_BLEND);
    r->m_keepsFrame = r->m_isSoftware;
    r->m_spriteIdleDraws = static_cast<std::uint64_t>(std::max(1, options.spriteIdleDraws));
    const char* sdlRaster = std::getenv("M3_SDL_RASTERISER"); // "1": SDL rasterises every triangle, to compare
    r->m_sdlRasteriser = options.sdlRasteriser || (sdlRaster != nullptr && std::strcmp(sdlRaster, "1") == 0);
    // 24 MiB holds a stage's pieces, tiles and head-up display at 1080 x 1920 with room for the sizes its effects
    // pass through, while a window at 540 x 960 stays far under 100 MiB.
    constexpr std::size_t kQuadCacheBytes = std::size_t{24} << 20;
    const char* quads = std::getenv("M3_QUAD_CACHE"); // "1": keep quad rasters, "0": none, to compare
    std::size_t quadBytes = options.quadCacheBytes;
    if (quads != nullptr && std::strcmp(quads, "1") == 0) quadBytes = kQuadCacheBytes;
    if (quads != nullptr && std::strcmp(quads, "0") == 0) quadBytes = 0;
    if (r->m_isSoftware && quadBytes > 0) r->m_quads = QuadRasterCache(quadBytes);
    return r;
}

SdlRenderer::~SdlRenderer()
{
    if (m_window != nullptr) SDL_DelEventWatch(&SdlRenderer::WatchWindowEvents, this);
    for (auto& [id, t] : m_textures)
        if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
    if (m_layer != nullptr) SDL_DestroyTexture(m_layer);
    if (m_layerRenderer != nullptr) SDL_DestroyRenderer(m_layerRenderer);
    if (m_ownLayer != nullptr) SDL_FreeSurface(m_ownLayer);
    if (m_captureTarget != nullptr) SDL_DestroyTexture(m_captureTarget);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr) SDL_FreeSurface(m_surface);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---------------------------------------------------------------------------------------------------------------
// textures

namespace
{

// The texture SDL_CreateTextureFromSurface would make, with the same format and texels, but streaming: on the
// software renderer locking it hands out its pixels, which our rasteriser reads.
SDL_Texture* StreamingTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) return nullptr;
    const SDL_PixelFormat* fmt = surface->format;
    const bool colourKey = SDL_HasColorKey(surface) == SDL_TRUE;
    bool needAlpha = fmt->Amask != 0 || colourKey;
    if (fmt->palette != nullptr)
    {
        // A palette whose alphas are neither all opaque nor all clear asks for alpha.
        bool opaque = true;
        bool clear = true;
        for (int i = 0; i < fmt->palette->ncolors; ++i)
        {
            opaque = opaque && fmt->palette->colors[i].a == SDL_ALPHA_OPAQUE;
            clear = clear && fmt->palette->colors[i].a == SDL_ALPHA_TRANSPARENT;
        }
        needAlpha = needAlpha || (!opaque && !clear);
    }
    const auto offered = [&](Uint32 f)
    {
        return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, f) !=
               info.texture_formats + info.num_texture_formats;
    };
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (fmt->Amask == 0 && colourKey)
    {
        if (fmt->format == SDL_PIXELFORMAT_RGB888 && offered(SDL_PIXELFORMAT_ARGB8888))
            format = SDL_PIXELFORMAT_ARGB8888;
        if (fmt->format == SDL_PIXELFORMAT_BGR888 && offered(SDL_PIXELFORMAT_ABGR8888))
            format = SDL_PIXELFORMAT_ABGR8888;
    }
    else if (offered(fmt->format))
        format = fmt->format;
    if (format == SDL_PIXELFORMAT_UNKNOWN)
    {
        format = info.texture_formats[0];
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        {
            const Uint32 f = info.texture_formats[i];
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_ISPIXELFORMAT_ALPHA(f) == (needAlpha ? SDL_TRUE : SDL_FALSE))
            {
                format = f;
                break;
            }
        }
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (tex == nullptr) return nullptr;
    int updated = -1;
    if (format == fmt->format && !(fmt->Amask != 0 && colourKey))
    {
        const bool lock = SDL_MUSTLOCK(surface);
        if (!lock || SDL_LockSurface(surface) == 0)
        {
            updated = SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch);
            if (lock) SDL_UnlockSurface(surface);
        }
    }
    else if (SDL_Surface* temp = SDL_ConvertSurfaceFormat(surface, format, 0))
    {
        updated = SDL_UpdateTexture(tex, nullptr, temp->pixels, temp->pitch);
        SDL_FreeSurface(temp);
    }
    if (updated != 0)
    {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(surface, &a);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    return tex;
}

} // namespace

void SdlRenderer::MakeTexture(SDL_Surface* surface, std::string_view what, Texture& t)
{
    ++m_textureChanges;
    t.texture = m_isSoftware ? StreamingTextureFromSurface(m_renderer, surface)
                             : SDL_CreateTextureFromSurface(m_renderer, surface);
    t.texels = nullptr;
    t.spans.clear();
    SDL_FreeSurface(surface);
    if (t.texture == nullptr)
    {
        LogWarn(kTag, "texture creation failed for " + std::string(what) + ": " + SdlError());
        return;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    int access = 0;
    void* pixels = nullptr;
    if (m_isSoftware && SDL_QueryTexture(t.texture, &t.texelFormat, &access, nullptr, nullptr) == 0 &&
        access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t.texture, nullptr, &pixels, &t.texelPitch) == 0)
    {
        // The software renderer's lock is its texture's own surface, which stays where it is until destroyed.
        SDL_UnlockTexture(t.texture);
        t.texels = static_cast<const std::uint8_t*>(pixels);
        int w = 0;
        int h = 0;
        const std::optional<soft::Layout> layout = soft::LayoutOf(t.texelFormat);
        if (layout && SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h) == 0)
            soft::FindTexelSpans(soft::Texels{t.texels, t.texelPitch, w, h, *layout}, t.spans);
    }
}

TextureId SdlRenderer::AddTexture(SDL_Surface* surface, std::string_view what)
{
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    const std::optional<Vec2> inset = OpaqueInset(surface);
    Texture made;
    MakeTexture(surface, what, made);
    if (made.texture == nullptr) return 0;
    const TextureId id = m_nextId++;
    Texture& t = m_textures[id];
    t = made;
    t.size = size;
    t.opaque = inset.has_value();
    t.opaqueInset = inset.value_or(Vec2{});
    t.lastDraw = m_draws;
    return id;
}

TextureId SdlRenderer::TextureFromImage(const Image& image)
{
    // Images bypass the cache, so each call makes a new texture that lives until it is released or
    // the renderer goes.
    if (!image.IsValid())
    {
        LogWarn(kTag, "texture from an invalid image refused (" + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + ", " + std::to_string(image.pixels.size()) + " bytes)");
        return 0;
    }
    // The surface only borrows the pixels; the texture copies them before the surface goes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
    {
        LogWarn(kTag, "surface from image failed: " + SdlError());
        return 0;
    }
    return AddTexture(s, "an image");
}

SDL_Surface* DecodeSpriteSurface(const SpriteFile& file, std::string_view spriteName, int pixelWidth, int pixelHeight)
{
    const std::string name(spriteName);
    // The SVG decoder leaks a little on input that is no SVG at all; such bytes never reach it.
    if (file.extension == "svg" && file.bytes.find("<svg") == std::string::npos)
    {
        LogWarn(kTag, "sprite '" + name + "' is not an SVG document");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    if (rw == nullptr)
    {
        LogWarn(kTag, "sprite '" + name + "' unreadable: " + SdlError());
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (file.extension == "svg")
    {
        s = IMG_LoadSizedSVG_RW(rw, std::max(0, pixelWidth), std::max(0, pixelHeight));
        SDL_RWclose(rw);
    }
    else if (file.extension == "png")
    {
        s = IMG_LoadTyped_RW(rw, 1, "PNG");
    }
    else
    {
        SDL_RWclose(rw);
        LogWarn(kTag, "sprite '" + name + "' has an unsupported kind '" + file.extension + "'");
        return nullptr;
    }
    if (s == nullptr || s->w <= 0 || s->h <= 0)
    {
        LogWarn(kTag, "sprite '" + name + "' could not be decoded: " + SdlError());
        if (s != nullptr) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

SDL_Surface* SdlRenderer::DecodeSprite(std::string_view spriteName, int pixelWidth, int pixelHeight) const
{
    std::optional<SpriteFile> file = m_lookup ? m_lookup(spriteName) : std::nullopt;
    if (!file)
    {
        LogWarn(kTag, "sprite not found: '" + std::string(spriteName) + "'");
        return nullptr;
    }
    return DecodeSpriteSurface(*file, spriteName, pixelWidth, pixelHeight);
}

TextureId SdlRenderer::LoadTexture(std::string_view spriteName, int pixelWidth, int pixelHeight)
{
    pixelWidth = std::max(0, pixelWidth);
    pixelHeight = std::max(0, pixelHeight);
    if (const std::optional<TextureId> known = m_cache.Find(spriteName, pixelWidth, pixelHeight)) return *known;

    m_cache.Store(spriteName, pixelWidth, pixelHeight, 0); // a miss is logged once, not every frame
    SDL_Surface* s = DecodeSprite(spriteName, pixelWidth, pixelHeight);
    if (s == nullptr) return 0;
    const TextureId id = AddTexture(s, "sprite '" + std::string(spriteName) + "'");
    if (id == 0) return 0;
    Texture& t = m_textures[id];
    t.sprite = std::string(spriteName);
    t.pixelW = pixelWidth;
    t.pixelH = pixelHeight;
    m_cache.Store(spriteName, pixelWidth, pixelHeight, id);
    return id;
}

void SdlRenderer::ReleaseTexture(TextureId id)
{
    const auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    ++m_textureChanges;
    ++m_textureErasures;
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    m_cache.Forget(id);
    m_quads.Forget(id);
    m_textures.erase(it);
}

std::size_t SdlRenderer::TexturesHeld() const
{
    return static_cast<std::size_t>(
        std::count_if(m_textures.begin(), m_textures.end(), [](const auto& t) { return t.second.texture != nullptr; }));
}

// Sprites are shared by name and pixel size and stay as long as frames draw them. One that no frame drew for a
// while (a window closed, a screen left, an effect over) gives its pixels back but keeps its id, size and
// opacity: whatever still holds the id draws it again, and that draw rasterises it anew.
void SdlRenderer::HoldTextures(const DrawList& list)
{
    // Each command's texture record is kept for the next draw, which mostly names the same textures at the same
    // places: those are found without a search of the map (whose records stay where they are until erased).
    const std::vector<DrawCommand>& cmds = list.Commands();
    const std::vector<DrawCommand>& kept = m_last.Commands();
    const bool reuse = m_heldErasures == m_textureErasures && m_held.size() == kept.size();
    m_heldNext.assign(cmds.size(), nullptr);
    TextureId last = 0; // runs of one texture are common (pieces, tiles)
    Texture* lastRecord = nullptr;
    for (std::size_t i = 0; i < cmds.size(); ++i)
    {
        const DrawCommand& c = cmds[i];
        if (c.texture == 0) continue;
        if (c.texture == last)
        {
            m_heldNext[i] = lastRecord;
            continue;
        }
        last = c.texture;
        if (reuse && i < kept.size() && kept[i].texture == c.texture && m_held[i] != nullptr)
        {
            lastRecord = m_held[i];
        }
        else
        {
            const auto it = m_textures.find(c.texture);
            lastRecord = it == m_textures.end() ? nullptr : &it->second;
        }
        m_heldNext[i] = lastRecord;
        if (lastRecord == nullptr) continue;
        Texture& t = *lastRecord;
        t.lastDraw = m_draws;
        if (t.texture != nullptr || t.sprite.empty()) continue;
        m_quads.Forget(c.texture); // drawn anew: no raster of the old pixels may stand for it
        SDL_Surface* surface = DecodeSprite(t.sprite, t.pixelW, t.pixelH);
        if (surface != nullptr) MakeTexture(surface, "sprite '" + t.sprite + "'", t);
        if (t.texture == nullptr) t.sprite.clear(); // broken now: tried once, then left undrawn
        ++m_textureChanges;
    }
    m_held.swap(m_heldNext);
    m_heldErasures = m_textureErasures;
}

void SdlRenderer::ReleaseIdleSprites()
{
    if (m_draws % 60 != 0) return;
    for (auto& [id, t] : m_textures)
    {
        if (t.texture == nullptr || t.sprite.empty() || m_draws - t.lastDraw < m_spriteIdleDraws) continue;
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
        t.texels = nullptr;
        std::vector<soft::TexelSpan>().swap(t.spans);
        m_quads.Forget(id);
        ++m_textureChanges;
    }
}

Vec2 SdlRenderer::TextureSize(TextureId id) const
{
    const auto it = m_textures.find(id);
    return it == m_textures.end() ? Vec2{} : it->second.size;
}

// ---------------------------------------------------------------------------------------------------------------
// drawing

void SdlRenderer::OutputSize(int& w, int& h) const
{
    w = 0;
    h = 0;
    // Without a window the surface is the output, so its size is known without asking SDL.
    if (m_surface != nullptr)
    {
        w = m_surface->w;
        h = m_surface->h;
        return;
    }
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0) w = h = 0;
}

float SdlRenderer::PixelScale() const
{
    int w = 0;
    int h = 0;
    OutputSize(w, h);
    // The tighter side decides: an output of 1080 x 1200 gives the smaller of 2 and 1.25, so 1.25.
    const float scale = std::min(static_cast<float>(w) / kLogicalWidth, static_cast<float>(h) / kLogicalHeight);
    // An output with no area, or one whose size could not be read, counts as scale 1, so callers
    // can divide by the result.
    return scale > 0.0f ? scale : 1.0f;
}

// SDL calls this as events arrive, outside any Draw. It only raises a flag and leaves the drawing
// to the next Draw; SDL ignores the return value of a watch.
int SdlRenderer::WatchWindowEvents(void* self, SDL_Event* event)
{
    auto* r = static_cast<SdlRenderer*>(self);
    if (event->type != SDL_WINDOWEVENT || r->m_window == nullptr ||
        event->window.windowID != SDL_GetWindowID(r->m_window))
        return 0;
    switch (event->window.event)
    {
    // After these the window may have lost its picture or changed size although the draw list is
    // the same, so the still-frame shortcut must be bypassed once.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        r->m_mustRedraw = true;
        break;
    default:
        break;
    }
    return 0;
}

// Why damage rectangles over a kept frame, and not cached layers composed every frame: composing layers costs a
// full-screen copy per layer per frame, which a GPU does for free but a CPU rasteriser (SDL's software renderer,
// or Mesa's llvmpipe behind the GL renderer) pays for in every pixel. Re-drawing only what changed, with the
// draws that lie under an opaque cover skipped, makes a frame cost about the pixels that changed on both. Where
// the pixels are drawn by the CPU the frame stays in the window's own surface and only the damaged rectangles
// are pushed to the window. On a GPU a changed frame is drawn whole, with the same culling: after a present the
// back buffer holds nothing certain (SDL's renderer cannot ask the swap chain for its buffer age), and keeping
// the frame in a target texture instead would add a full-screen copy to every present, which is about what the
// GPU's whole redraw of a few hundred quads costs; a still frame is neither drawn nor presented there either.

namespace
{

std::uint64_t MixFloat(std::uint64_t h, float f) { return MixHash(h, std::bit_cast<std::uint32_t>(f)); }

// What decides a command's pixels, submission order and tag left out: two commands with equal keys draw the same.
std::uint64_t CommandKey(const DrawList& list, const DrawCommand& c)
{
    std::uint64_t h = MixHash(c.texture, static_cast<std::uint64_t>(c.space) | (c.masked ? 2u : 0u) << 4 |
                                             (c.hasClip ? 1u : 0u) << 8);
    h = MixFloat(h, c.z);
    if (c.hasClip)
    {
        h = MixFloat(MixFloat(h, c.clip.x), c.clip.y);
        h = MixFloat(MixFloat(h, c.clip.w), c.clip.h);
    }
    const Vertex* v = list.Vertices().data() + c.firstVertex;
    for (std::uint32_t i = 0; i < c.vertexCount; ++i)
    {
        h = MixFloat(MixFloat(h, v[i].pos.x), v[i].pos.y);
        h = MixFloat(MixFloat(h, v[i].color.r), v[i].color.g);
        h = MixFloat(MixFloat(h, v[i].color.b), v[i].color.a);
        h = MixFloat(MixFloat(h, v[i].uv.x), v[i].uv.y);
    }
    const int* idx = list.Indices().data() + c.firstIndex;
    for (std::uint32_t i = 0; i < c.indexCount; ++i)
        h = MixHash(h, static_cast<std::uint32_t>(idx[i]));
    return h;
}

} // namespace

std::uint64_t SdlRenderer::PixelKey(const DrawList& list, const DrawCommand& c, const Texture* held,
                                    const Camera2D& cam, float scale) const
{
    // In software a triangle's pixels follow from its corners truncated to whole output pixels and its texel
    // coordinates truncated to whole texels (ours and SDL's rasteriser alike): a pulse or glide that moves a
    // sprite by less than a pixel leaves the picture as it was, and a frame that changes only so is neither
    // rasterised nor presented. A GPU draws sub-pixel positions, and SDL copies rectangles it finds in a mesh
    // with other rounding: those keep the exact coordinates.
    Vec2 texels;
    if (c.texture != 0)
    {
        if (held == nullptr) return CommandKey(list, c);
        texels = held->size;
    }
    ScreenVertices(list, c, cam, PixelScale(), m_keyScratch);
    const int* idx = list.Indices().data() + c.firstIndex;
    if (soft::BecomesRectangle(m_keyScratch.data(), idx, static_cast<int>(c.indexCount))) return CommandKey(list, c);
    std::uint64_t h = MixHash(c.texture ^ 0x5bd1e995u, static_cast<std::uint64_t>(c.space) | (c.masked ? 2u : 0u) << 4 |
                                                           (c.hasClip ? 1u : 0u) << 8);
    h = MixFloat(h, c.z);
    if (c.hasClip)
    {
        const SDL_Rect r = ScreenRect(cam, c.clip);
        h = MixHash(MixHash(h, static_cast<std::uint32_t>(r.x)), static_cast<std::uint32_t>(r.y));
        h = MixHash(MixHash(h, static_cast<std::uint32_t>(r.w)), static_cast<std::uint32_t>(r.h));
    }
    auto truncated = [](float a, float k) { return static_cast<std::uint32_t>(static_cast<int>(a * k)); };
    for (const SDL_Vertex& k : m_keyScratch)
    {
        // Far off screen the rasterisers refuse or clamp; there the exact value stands in.
        const bool nearby = std::fabs(k.position.x * scale) < 1e6f && std::fabs(k.position.y * scale) < 1e6f;
        h = nearby ? MixHash(MixHash(h, truncated(k.position.x, scale)), truncated(k.position.y, scale))
                   : MixFloat(MixFloat(h, k.position.x), k.position.y);
        h = MixHash(h, static_cast<std::uint32_t>(k.color.r) | static_cast<std::uint32_t>(k.color.g) << 8 |
                           static_cast<std::uint32_t>(k.color.b) << 16 | static_cast<std::uint32_t>(k.color.a) << 24);
        const bool inside =
            k.tex_coord.x >= 0.0f && k.tex_coord.x <= 1.0f && k.tex_coord.y >= 0.0f && k.tex_coord.y <= 1.0f;
        h = c.texture != 0 && inside
                ? MixHash(MixHash(h, truncated(k.tex_coord.x, texels.x)), truncated(k.tex_coord.y, texels.y))
                : MixFloat(MixFloat(h, k.tex_coord.x), k.tex_coord.y);
    }
    for (std::uint32_t i = 0; i < c.indexCount; ++i)
        h = MixHash(h, static_cast<std::uint32_t>(idx[i]));
    return h;
}

namespace
{

std::uint64_t MaskKey(const DrawMask& m)
{
    std::uint64_t h = MixHash(static_cast<std::uint64_t>(m.space), 17);
    h = MixFloat(MixFloat(h, m.rect.x), m.rect.y);
    h = MixFloat(MixFloat(h, m.rect.w), m.rect.h);
    return MixFloat(h, m.z);
}

// Whether two commands draw the same pixels because they are the same, field by field and byte by byte (the
// tag and the place in their lists aside): what was worked out for one then holds for the other.
bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb)
{
    if (ca.texture != cb.texture || ca.space != cb.space || ca.masked != cb.masked || ca.hasClip != cb.hasClip ||
        ca.vertexCount != cb.vertexCount || ca.indexCount != cb.indexCount ||
        std::bit_cast<std::uint32_t>(ca.z) != std::bit_cast<std::uint32_t>(cb.z))
        return false;
    if (ca.hasClip && std::memcmp(&ca.clip, &cb.clip, sizeof(Rect)) != 0) return false;
    const auto inside = [](const DrawList& l, const DrawCommand& c)
    {
        return static_cast<std::size_t>(c.firstVertex) + c.vertexCount <= l.Vertices().size() &&
               static_cast<std::size_t>(c.firstIndex) + c.indexCount <= l.Indices().size();
    };
    if (!inside(a, ca) || !inside(b, cb)) return false;
    return std::memcmp(a.Vertices().data() + ca.firstVertex, b.Vertices().data() + cb.firstVertex,
                       sizeof(Vertex) * ca.vertexCount) == 0 &&
           std::memcmp(a.Indices().data() + ca.firstIndex, b.Indices().data() + cb.firstIndex,
                       sizeof(int) * ca.indexCount) == 0;
}

// Whether the two lists hold commands of the same depths and submission order, index for index.
bool SameDepths(const DrawList& a, const DrawList& b)
{
    const std::vector<DrawCommand>& ca = a.Commands();
    const std::vector<DrawCommand>& cb = b.Commands();
    if (ca.size() != cb.size()) return false;
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (std::bit_cast<std::uint32_t>(ca[i].z) != std::bit_cast<std::uint32_t>(cb[i].z) ||
            ca[i].order != cb[i].order)
            return false;
    return true;
}

bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

std::int64_t Area(const SDL_Rect& r) { return IsEmpty(r) ? 0 : static_cast<std::int64_t>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The whole logical pixels a rectangle of screen space covers completely (for what hides the draws beneath).
SDL_Rect InnerRect(const Rect& s) { return WholePixels(s, Up, Down); }

// Sorted (key, index) pairs of old and new: walks both and reports each new index with its match (or -1), and
// each old index that nothing matched.
template <class OnNew, class OnLostOld>
void MatchKeys(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& olds,
               const std::vector<std::pair<std::uint64_t, std::uint32_t>>& news, OnNew onNew, OnLostOld onLost)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < olds.size() || j < news.size())
    {
        if (j == news.size() || (i < olds.size() && olds[i].first < news[j].first))
            onLost(olds[i++].second);
        else if (i == olds.size() || news[j].first < olds[i].first)
            onNew(news[j++].second, -1);
        else
            onNew(news[j++].second, static_cast<std::int64_t>(olds[i++].second));
    }
}

} // namespace

void SdlRenderer::Describe(const DrawList& list, const Camera2D& world, const Camera2D& ui, bool sameAsLast,
                           std::vector<CommandInfo>& out) const
{
    const std::vector<DrawCommand>& cmds = list.Commands();
    const std::vector<Vertex>& verts = list.Vertices();
    out.resize(cmds.size());
    // An idle screen sends the same commands frame after frame, mostly at the same places in the list: what the
    // kept frame worked out for a command at the same index holds when the two are equal byte for byte, under
    // the same cameras, output size and textures. Comparing costs a fraction of hashing and measuring anew.
    const std::size_t reusable = sameAsLast ? std::min(cmds.size(), m_last.Commands().size()) : 0;
    const SDL_Rect screen{0, 0, kCanvasW, kCanvasH};
    // Room for hairlines widened to one output pixel and for filtered edges.
    const int pad = std::max(2, static_cast<int>(std::ceil(2.0f / PixelScale())));
    int outW = 0;
    int outH = 0;
    OutputSize(outW, outH);
    const float pixels = soft::LogicalMapping(outW, outH, kCanvasW, kCanvasH).scaleX; // SDL's scale, exactly
    for (std::uint32_t i = 0; i < cmds.size(); ++i)
    {
        const DrawCommand& c = cmds[i];
        CommandInfo& info = out[i];
        if (i < reusable && SameCommand(list, c, m_last, m_last.Commands()[i]))
        {
            info = m_lastInfo[i];
            info.age = 0; // FindDamage counts it on
            continue;
        }
        info = {};
        if (c.indexCount == 0 || !IsCommandValid(list, i)) continue;
        info.masked = c.masked;
        const Camera2D& cam = c.space == DrawSpace::World ? world : ui;
        // HoldTextures found each command's texture record, by index, just before.
        const Texture* held = i < m_held.size() ? m_held[i] : nullptr;
        info.key = m_isSoftware ? PixelKey(list, c, held, cam, pixels) : CommandKey(list, c);
        const Rect bounds = CommandBounds(list, c);
        const Rect s = ScreenSpace(cam, bounds);
        SDL_Rect box = ScreenRect(cam, bounds);
        box = {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad};
        SDL_Rect clip = screen;
        if (c.hasClip)
        {
            const SDL_Rect r = ScreenRect(cam, c.clip);
            if (!SDL_IntersectRect(&r, &screen, &clip)) continue; // an empty clip shows nothing
        }
        if (!SDL_IntersectRect(&box, &clip, &info.box)) continue;
        info.drawable = true;

        // An axis-aligned, unmasked quad of an opaque texture (or none) at full alpha hides what lies beneath it.
        if (c.masked || c.vertexCount != 4 || c.indexCount != 6) continue;
        bool opaque = c.texture == 0;
        Vec2 inset;
        if (!opaque)
        {
            const auto it = m_textures.find(c.texture);
            opaque = it != m_textures.end() && it->second.opaque && it->second.texture != nullptr;
            if (opaque) inset = it->second.opaqueInset;
        }
        const Vertex* v = verts.data() + c.firstVertex;
        for (int k = 0; k < 4 && opaque; ++k)
        {
            // The whole texture on the quad, so that its opaque inside lands where the inset says.
            const bool wholeUv = (v[k].uv.x == 0.0f || v[k].uv.x == 1.0f) && (v[k].uv.y == 0.0f || v[k].uv.y == 1.0f);
            opaque = ToByte(v[k].color.a) == 255 && (c.texture == 0 || wholeUv);
        }
        if (!opaque) continue;
        int onEdge = 0;
        for (int k = 0; k < 4; ++k)
        {
            const Vec2 p = cam.ToScreen(v[k].pos);
            const bool onX = std::fabs(p.x - s.x) < 1e-3f || std::fabs(p.x - (s.x + s.w)) < 1e-3f;
            const bool onY = std::fabs(p.y - s.y) < 1e-3f || std::fabs(p.y - (s.y + s.h)) < 1e-3f;
            onEdge += onX && onY ? 1 : 0;
        }
        if (onEdge != 4) continue; // rotated or sheared
        const float ix = inset.x * s.w;
        const float iy = inset.y * s.h;
        SDL_Rect inner = InnerRect({s.x + ix, s.y + iy, s.w - 2.0f * ix, s.h - 2.0f * iy});
        if (c.hasClip)
        {
            const SDL_Rect innerClip = InnerRect(ScreenSpace(cam, c.clip));
            if (!SDL_IntersectRect(&inner, &innerClip, &inner)) continue;
        }
        info.cover = inner;
    }
}

void SdlRenderer::AddDamage(const SDL_Rect& r)
{
    const SDL_Rect screen{0, 0, kCanvasW, kCanvasH};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&r, &screen, &clipped)) return;
    m_damage.push_back(clipped);
}

void SdlRenderer::FindDamage(const DrawList& list, const Camera2D& world, const Camera2D& ui)
{
    // Commands whose content is new or gone damage where they are or were. Most of a frame sits where it sat in
    // the last one: those pair up by index, and only the rest is sorted by key to find its match. Commands with
    // equal keys draw the same pixels, so which of them pairs with which changes nothing drawn.
    m_newKeys.clear();
    m_oldKeys.clear();
    m_matchOld.assign(m_info.size(), -1);
    m_oldMatched.assign(m_lastInfo.size(), 0);
    const std::size_t common = std::min(m_info.size(), m_lastInfo.size());
    for (std::uint32_t i = 0; i < common; ++i)
        if (m_info[i].drawable && m_lastInfo[i].drawable && m_info[i].key == m_lastInfo[i].key)
        {
            m_matchOld[i] = i;
            m_info[i].age = m_lastInfo[i].age + m_drawSpan;
            m_oldMatched[i] = 1;
        }
    for (std::uint32_t i = 0; i < m_info.size(); ++i)
        if (m_info[i].drawable && m_matchOld[i] < 0) m_newKeys.emplace_back(m_info[i].key, i);
    for (std::uint32_t i = 0; i < m_lastInfo.size(); ++i)
        if (m_lastInfo[i].drawable && m_oldMatched[i] == 0) m_oldKeys.emplace_back(m_lastInfo[i].key, i);
    std::sort(m_newKeys.begin(), m_newKeys.end());
    std::sort(m_oldKeys.begin(), m_oldKeys.end());
    MatchKeys(
        m_oldKeys, m_newKeys,
        [&](std::uint32_t n, std::int64_t o)
        {
            m_matchOld[n] = o;
            if (o < 0)
                AddDamage(m_info[n].box);
            else
                m_info[n].age = m_lastInfo[static_cast<std::size_t>(o)].age + m_drawSpan;
        },
        [&](std::uint32_t o) { AddDamage(m_lastInfo[o].box); });

    // Commands kept but drawn in another order relative to each other: each one that now comes before something
    // it used to follow is drawn again where it lies, which redraws every pair whose order changed.
    std::int64_t latest = -1;
    for (const std::uint32_t n : m_order)
    {
        const std::int64_t o = m_matchOld[n];
        if (o < 0) continue;
        const std::int64_t rank = m_lastInfo[static_cast<std::size_t>(o)].rank;
        if (rank < latest)
            AddDamage(m_info[n].box);
        else
            latest = rank;
    }

    // A mask that moved, came or went changes what the masked draws show only inside its rectangles.
    const std::vector<DrawMask>& masks = list.Masks();
    const std::vector<DrawMask>& lastMasks = m_last.Masks();
    bool sameMasks = masks.size() == lastMasks.size();
    for (std::size_t i = 0; i < masks.size() && sameMasks; ++i)
        sameMasks = MaskKey(masks[i]) == MaskKey(lastMasks[i]);
    if (sameMasks) return;
    m_newKeys.clear();
    m_oldKeys.clear();
    for (std::uint32_t i = 0; i < list.Masks().size(); ++i)
        m_newKeys.emplace_back(MaskKey(list.Masks()[i]), i);
    for (std::uint32_t i = 0; i < m_last.Masks().size(); ++i)
        m_oldKeys.emplace_back(MaskKey(m_last.Masks()[i]), i);
    std::sort(m_newKeys.begin(), m_newKeys.end());
    std::sort(m_oldKeys.begin(), m_oldKeys.end());
    auto maskRect = [](const Camera2D& w, const Camera2D& u, const DrawMask& m)
    {
        const SDL_Rect r = ScreenRect(m.space == DrawSpace::World ? w : u, m.rect);
        return SDL_Rect{r.x - 2, r.y - 2, r.w + 4, r.h + 4};
    };
    MatchKeys(
        m_oldKeys, m_newKeys,
        [&](std::uint32_t n, std::int64_t o)
        {
            if (o < 0) AddDamage(maskRect(world, ui, list.Masks()[n]));
        },
        [&](std::uint32_t o) { AddDamage(maskRect(m_lastWorld, m_lastUi, m_last.Masks()[o])); });
}

void SdlRenderer::MergeDamage()
{
    // Rectangles that overlap, or lie so close that one draw over both costs little more, become one, in a few
    // greedy passes (a frame of play brings hundreds). More than a handful left are joined with their neighbour in
    // reading order, cheapest first, since every rectangle costs a pass over the draw list.
    constexpr std::size_t kMaxRects = 12;
    constexpr std::int64_t kSlack = 256;
    for (int pass = 0; pass < 4; ++pass)
    {
        m_merged.clear();
        for (const SDL_Rect& r : m_damage)
        {
            bool joined = false;
            for (SDL_Rect& kept : m_merged)
            {
                const SDL_Rect u = Union(kept, r);
                if (Area(u) <= Area(kept) + Area(r) + kSlack)
                {
                    kept = u;
                    joined = true;
                    break;
                }
            }
            if (!joined) m_merged.push_back(r);
        }
        const bool settled = m_merged.size() == m_damage.size();
        m_damage.swap(m_merged);
        if (settled) break;
    }
    if (m_damage.size() <= kMaxRects) return;
    std::sort(m_damage.begin(), m_damage.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    while (m_damage.size() > kMaxRects)
    {
        std::size_t best = 0;
        std::int64_t bestExtra = -1;
        for (std::size_t i = 0; i + 1 < m_damage.size(); ++i)
        {
            const std::int64_t extra =
                Area(Union(m_damage[i], m_damage[i + 1])) - Area(m_damage[i]) - Area(m_damage[i + 1]);
            if (bestExtra < 0 || extra < bestExtra)
            {
                bestExtra = extra;
                best = i;
            }
        }
        m_damage[best] = Union(m_damage[best], m_damage[best + 1]);
        m_damage.erase(m_damage.begin() + static_cast<std::ptrdiff_t>(best + 1));
    }
}

void SdlRenderer::Draw(const DrawList& list, const Camera2D& world, const Camera2D& ui)
{
    int w = 0;
    int h = 0;
    OutputSize(w, h);
    const bool whole = m_mustRedraw || !m_hasFrame || w != m_lastW || h != m_lastH || m_clearColor != m_lastClear ||
                       !SameCamera(world, m_lastWorld) || !SameCamera(ui, m_lastUi);
    ++m_draws;
    HoldTextures(list);
    ReleaseIdleSprites();
    if (SameDepths(list, m_last))
        m_order = m_lastOrder; // the same depths in the same submission order sort the same
    else
        DrawOrder(list, m_order);
    Describe(list, world, ui, !whole && m_describedTextures == m_textureChanges, m_info);
    m_describedTextures = m_textureChanges;
    for (std::uint32_t k = 0; k < m_order.size(); ++k)
        m_info[m_order[k]].rank = k;
    m_damage.clear();
    if (!whole) FindDamage(list, world, ui);
    const bool still = !whole && m_damage.empty();
    TrackLayer(whole);

    // The kept frame follows the list even when the picture is the same: its commands may sit at other indices.
    m_last = list;
    m_lastWorld = world;
    m_lastUi = ui;
    m_lastClear = m_clearColor;
    m_lastW = w;
    m_lastH = h;
    std::swap(m_order, m_lastOrder);
    std::swap(m_info, m_lastInfo);
    if (m_pendingLayer > 0)
    {
        BuildLayer(m_pendingLayer);
        m_pendingLayer = 0;
    }
    if (still) return; // the window already shows exactly this: neither rasterise nor present

    MergeDamage();
    std::int64_t damaged = 0;
    for (const SDL_Rect& r : m_damage)
        damaged += Area(r);
    // Past about half the screen one pass over it all is cheaper than several over its parts.
    const bool partial = !whole && m_keepsFrame && damaged * 2 < static_cast<std::int64_t>(kCanvasW) * kCanvasH;
    m_mustRedraw = false;
    if (partial)
        RasteriseRegions();
    else
        RasteriseLast();
    if (m_window != nullptr)
    {
        if (partial && m_isSoftware)
            PresentRegions();
        else
            SDL_RenderPresent(m_renderer);
        ++m_presented;
    }
    m_hasFrame = true;
}

namespace
{

// The parts of `open` that `cut` leaves, into `out` (disjoint pieces stay disjoint). False, and `out` unusable,
// when that would take more than `limit` pieces: the caller then keeps `open` as it was, which only draws more.
bool Subtract(const std::vector<SDL_Rect>& open, const SDL_Rect& cut, std::vector<SDL_Rect>& out, std::size_t limit)
{
    out.clear();
    for (const SDL_Rect& p : open)
    {
        SDL_Rect in;
        if (!SDL_IntersectRect(&p, &cut, &in))
        {
            out.push_back(p);
        }
        else
        {
            const int pr = p.x + p.w;
            const int pb = p.y + p.h;
            const int ir = in.x + in.w;
            const int ib = in.y + in.h;
            if (in.y > p.y) out.push_back({p.x, p.y, p.w, in.y - p.y});
            if (ib < pb) out.push_back({p.x, ib, p.w, pb - ib});
            if (in.x > p.x) out.push_back({p.x, in.y, in.x - p.x, in.h});
            if (ir < pr) out.push_back({ir, in.y, pr - ir, in.h});
        }
        if (out.size() > limit) return false;
    }
    return true;
}

} // namespace

std::size_t SdlRenderer::OpenParts(const SDL_Rect& area)
{
    // From the nearest draw down: each opaque cover takes its rectangle out of what is still open in the area, and
    // each draw is clipped to the open part above it (skipped where none is left). Several opaque quads that tile
    // the area between them (the map's ground pieces) hide what lies beneath them as one would.
    constexpr std::size_t kMaxParts = 16;
    const std::size_t n = m_lastOrder.size();
    m_drawClips.resize(n);
    m_open.assign(1, area);
    m_layerOpen.clear();
    for (std::size_t k = n; k-- > 0;)
    {
        if (k + 1 == m_layerLength)
        {
            // The layer stands for the clear and every draw from here down, where anything of them still shows.
            m_layerOpen = m_open;
            return m_layerLength;
        }
        const CommandInfo& info = m_lastInfo[m_lastOrder[k]];
        SDL_Rect& clip = m_drawClips[k];
        clip = {};
        if (!info.drawable) continue;
        for (const SDL_Rect& p : m_open)
        {
            SDL_Rect part;
            if (SDL_IntersectRect(&p, &info.box, &part)) clip = IsEmpty(clip) ? part : Union(clip, part);
        }
        if (IsEmpty(clip) || IsEmpty(info.cover)) continue;
        if (Subtract(m_open, info.cover, m_openNext, kMaxParts)) m_open.swap(m_openNext);
        if (m_open.empty()) return k; // nothing beneath shows, not even the clear
    }
    return 0; // m_open: where the clear shows
}

void SdlRenderer::RasteriseArea(const SDL_Rect& area)
{
    const float pixelScale = PixelScale();
    const double pixelsPerLogical = static_cast<double>(pixelScale) * pixelScale;
    const std::size_t first = OpenParts(area);
    if (m_layerLength > 0 && first == m_layerLength)
    {
        // The layer holds the clear and every draw up to m_layerLength exactly as they would be drawn here.
        const float k = pixelScale;
        if (m_layerIsOwn) SDL_RenderFlush(m_renderer); // what SDL still holds goes first, in drawing order
        for (const SDL_Rect& part : m_layerOpen)
        {
            if (m_layerIsOwn)
            {
                CopyFromOwnLayer(part, k);
                ++m_stats.drawCalls;
                m_stats.pixels += static_cast<std::uint64_t>(static_cast<double>(Area(part)) * pixelsPerLogical);
                continue;
            }
            const SDL_Rect src{static_cast<int>(std::lround(static_cast<float>(part.x) * k)),
                               static_cast<int>(std::lround(static_cast<float>(part.y) * k)),
                               static_cast<int>(std::lround(static_cast<float>(part.w) * k)),
                               static_cast<int>(std::lround(static_cast<float>(part.h) * k))};
            SDL_RenderSetClipRect(m_renderer, &part);
            SDL_RenderCopy(m_renderer, m_layer, &src, &part);
            ++m_stats.drawCalls;
            m_stats.pixels += static_cast<std::uint64_t>(static_cast<double>(Area(part)) * pixelsPerLogical);
        }
    }
    else if (first == 0 && !m_open.empty())
    {
        const SDL_Color clear = ToSdl(m_lastClear);
        SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        for (const SDL_Rect& part : m_open)
        {
            SDL_RenderSetClipRect(m_renderer, &part);
            SDL_RenderFillRect(m_renderer, &part);
            ++m_stats.drawCalls;
            m_stats.pixels += static_cast<std::uint64_t>(static_cast<double>(Area(part)) * pixelsPerLogical);
        }
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    m_stats.damagedPixels += static_cast<std::uint64_t>(static_cast<double>(Area(area)) * pixelsPerLogical);
    for (std::size_t k = first; k < m_lastOrder.size(); ++k)
        if (!IsEmpty(m_drawClips[k])) DrawCommandIn(m_lastOrder[k], m_drawClips[k], pixelScale);
}

void SdlRenderer::DrawCommandIn(std::uint32_t index, const SDL_Rect& clip, float pixelScale)
{
    const DrawList& list = m_last;
    const DrawCommand& c = list.Commands()[index];
    SDL_Texture* tex = nullptr;
    const Texture* held = nullptr;
    if (c.texture != 0)
    {
        const auto it = m_textures.find(c.texture);
        if (it == m_textures.end())
        {
            if (!m_warnedUnknownTexture)
                LogWarn(kTag, "draw with unknown texture " + std::to_string(c.texture) + " skipped");
            m_warnedUnknownTexture = true;
            return;
        }
        held = &it->second;
        tex = held->texture;
        if (tex == nullptr) return; // a sprite that could not be made again: nothing, not a plain quad
    }
    const Camera2D& cam = c.space == DrawSpace::World ? m_lastWorld : m_lastUi;
    ScreenVertices(list, c, cam, pixelScale, m_scratch);

    // A masked draw goes out once per part that the masks in front of it leave open, each clipped to it.
    m_clips.clear();
    const Rect bounds = CommandBounds(list, c);
    CoveringMasks(list, c, bounds, m_covers);
    if (m_covers.empty())
        m_clips.push_back(clip);
    else
    {
        m_screenCovers.clear();
        for (const Rect& r : m_covers)
            m_screenCovers.push_back(ScreenSpace(cam, r));
        const Rect b = ScreenSpace(cam, bounds);
        // One pixel of slack round the draw, so that rounding never trims its own edge.
        VisibleParts({b.x - 1.0f, b.y - 1.0f, b.w + 2.0f, b.h + 2.0f}, m_screenCovers, m_parts, m_cuts);
        for (const Rect& part : m_parts)
        {
            SDL_Rect r = RoundedRect(part);
            if (SDL_IntersectRect(&r, &clip, &r)) m_clips.push_back(r);
        }
    }
    const double pixelsPerLogical = static_cast<double>(pixelScale) * pixelScale;
    const bool mayUseRaster =
        !m_buildingLayer && tex != nullptr && m_direct.surface != nullptr && c.vertexCount == 4 && c.indexCount == 6;
    // Then ours, where it draws what SDL would: textures and plain draws blended as SDL blends them.
    std::optional<soft::Texels> texels;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool own = m_direct.surface != nullptr;
    if (own && held != nullptr)
    {
        const std::optional<soft::Layout> layout = soft::LayoutOf(held->texelFormat);
        own = held->texels != nullptr && layout && SDL_GetTextureBlendMode(tex, &blend) == 0 &&
              blend == SDL_BLENDMODE_BLEND;
        if (own)
            texels = soft::Texels{held->texels,
                                  held->texelPitch,
                                  static_cast<int>(held->size.x),
                                  static_cast<int>(held->size.y),
                                  *layout,
                                  held->spans.size() == static_cast<std::size_t>(held->size.y) ? held->spans.data()
                                                                                               : nullptr};
    }
    else if (own)
        own = SDL_GetRenderDrawBlendMode(m_renderer, &blend) == 0 && blend == SDL_BLENDMODE_BLEND;
    for (const SDL_Rect& r : m_clips)
    {
        ++m_stats.drawCalls;
        m_stats.pixels += static_cast<std::uint64_t>(static_cast<double>(Area(r)) * pixelsPerLogical);
        if (mayUseRaster && DrawQuadFromRaster(tex, c.texture, list.Indices().data() + c.firstIndex, r)) continue;
        if (own && DrawOwn(c, tex, held, texels ? &*texels : nullptr, r)) continue;
        if (m_buildingLayer)
        {
            // SDL draws into our layer through a renderer of its own; the layer ends before what it cannot.
            if (!LayerGeometry(c, held, list.Indices().data() + c.firstIndex, static_cast<int>(c.indexCount), r))
            {
                m_layerRefused = true;
                return;
            }
            continue;
        }
        SdlGeometry(c, tex, list.Indices().data() + c.firstIndex, static_cast<int>(c.indexCount), r);
    }
}

void SdlRenderer::SdlGeometry(const DrawCommand& c, SDL_Texture* tex, const int* indices, int count,
                              const SDL_Rect& clip)
{
    ++m_stats.sdlGeometry;
    SDL_RenderSetClipRect(m_renderer, &clip);
    if (SDL_RenderGeometry(m_renderer, tex, m_scratch.data(), static_cast<int>(c.vertexCount), indices, count) != 0 &&
        !m_warnedInvalidCommand)
    {
        LogWarn(kTag, "geometry refused by SDL: " + SdlError());
        m_warnedInvalidCommand = true;
    }
}

bool SdlRenderer::DrawOwn(const DrawCommand& c, SDL_Texture* tex, const Texture* held, const soft::Texels* texels,
                          const SDL_Rect& clip)
{
    SDL_Surface* surface = m_direct.surface;
    const soft::Canvas canvas{static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                              *soft::LayoutOf(surface->format->format)};
    soft::Mapping mapping;
    mapping.scaleX = m_direct.scaleX;
    mapping.scaleY = m_direct.scaleY;
    mapping.viewport = {m_direct.viewportX, m_direct.viewportY, m_direct.viewportW, m_direct.viewportH};
    SDL_RenderFlush(m_renderer); // what SDL still holds goes first, in drawing order
    const SDL_Rect out = soft::OutputClip(&clip, mapping, canvas.w, canvas.h);
    const int* indices = m_last.Indices().data() + c.firstIndex;
    const int count = static_cast<int>(c.indexCount);
    const int vertices = static_cast<int>(c.vertexCount);
    if (!soft::BecomesRectangle(m_scratch.data(), indices, count))
        return soft::DrawGeometry(canvas, out, mapping, texels, m_scratch.data(), vertices, indices, count);
    // A mesh that SDL draws in part as rectangle copies (a stretched panel): ours draws its triangles and SDL its
    // rectangles, in SDL's order.
    soft::SdlPieces(m_scratch.data(), indices, count, m_pieces);
    for (const soft::Piece& p : m_pieces)
    {
        if (!p.rectangle &&
            soft::DrawGeometry(canvas, out, mapping, texels, m_scratch.data(), vertices, indices + p.first, p.count))
            continue;
        if (m_buildingLayer)
        {
            if (!LayerGeometry(c, held, indices + p.first, p.count, clip)) return false;
            continue;
        }
        SdlGeometry(c, tex, indices + p.first, p.count, clip);
        SDL_RenderFlush(m_renderer);
    }
    return true;
}

bool SdlRenderer::LayerGeometry(const DrawCommand& c, const Texture* held, const int* indices, int count,
                                const SDL_Rect& clip)
{
    // The same SDL code as the window's renderer, on a software renderer over our layer at the same scale, with a
    // copy of the texture in the same format and modes: the pixels SDL would have drawn into the window, shifted
    // only by the window's whole-pixel viewport. Made once; the texture copies live for one build.
    if (m_layerRenderer == nullptr) return false;
    SDL_Texture* copy = nullptr;
    if (held != nullptr)
    {
        if (held->texels == nullptr || held->texture == nullptr) return false;
        auto& slot = m_layerTextures[c.texture];
        if (slot == nullptr)
        {
            SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
            SDL_ScaleMode scale = SDL_ScaleModeNearest;
            if (SDL_GetTextureBlendMode(held->texture, &blend) != 0 ||
                SDL_GetTextureScaleMode(held->texture, &scale) != 0)
                return false;
            slot = SDL_CreateTexture(m_layerRenderer, held->texelFormat, SDL_TEXTUREACCESS_STATIC,
                                     static_cast<int>(held->size.x), static_cast<int>(held->size.y));
            if (slot == nullptr || SDL_UpdateTexture(slot, nullptr, held->texels, held->texelPitch) != 0) return false;
            SDL_SetTextureBlendMode(slot, blend);
            SDL_SetTextureScaleMode(slot, scale);
        }
        copy = slot;
    }
    SDL_RenderSetClipRect(m_layerRenderer, &clip);
    const bool drawn = SDL_RenderGeometry(m_layerRenderer, copy, m_scratch.data(), static_cast<int>(c.vertexCount),
                                          indices, count) == 0;
    SDL_RenderFlush(m_layerRenderer);
    ++m_stats.sdlGeometry;
    return drawn;
}

void SdlRenderer::FindDirectTarget()
{
    // SDL's software renderer maps the logical screen onto the output through its scale and viewport; the rasters
    // are blended at the pixels SDL would touch, so both are worked out as SDL does and checked against what it
    // reports. Anything unexpected (another target, an odd pixel layout, a scale policy set from outside) leaves
    // every draw to SDL.
    m_direct = {};
    if (!m_isSoftware || m_sdlRasteriser || SDL_GetRenderTarget(m_renderer) != nullptr ||
        SDL_RenderGetIntegerScale(m_renderer) == SDL_TRUE)
        return;
    const char* mode = SDL_GetHint(SDL_HINT_RENDER_LOGICAL_SIZE_MODE); // "1" or "overscan" crops instead
    if (mode != nullptr && (*mode == '1' || SDL_strcasecmp(mode, "overscan") == 0)) return;
    SDL_Surface* surface = m_surface != nullptr ? m_surface : SDL_GetWindowSurface(m_window);
    int w = 0;
    int h = 0;
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->pixels == nullptr ||
        !soft::LayoutOf(surface->format->format) || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 ||
        w != surface->w || h != surface->h || h <= 0)
        return;
    const soft::Mapping mapping = soft::LogicalMapping(w, h, kCanvasW, kCanvasH);
    const float scale = mapping.scaleX;
    const SDL_Rect vp = mapping.viewport;
    float sx = 0.0f;
    float sy = 0.0f;
    SDL_RenderGetScale(m_renderer, &sx, &sy);
    SDL_Rect reported;
    SDL_RenderGetViewport(m_renderer, &reported);
    auto logical = [&](int v) { return static_cast<int>(std::floor(static_cast<double>(v) / scale)); };
    if (sx != scale || sy != scale || reported.x != logical(vp.x) || reported.y != logical(vp.y) ||
        reported.w != logical(vp.w) || reported.h != logical(vp.h))
        return;
    m_direct = {surface, sx, sy, vp.x, vp.y, vp.w, vp.h};
}

void SdlRenderer::PrepareDirectDraws()
{
    FindDirectTarget();
    // Our layer is copied into the output's pixels: without them (another target, an odd layout) it is not used.
    if (m_layerIsOwn && (m_direct.surface == nullptr || m_ownLayer == nullptr ||
                         m_direct.surface->format->format != m_ownLayer->format->format))
        DropLayer();
}

bool SdlRenderer::DrawQuadFromRaster(SDL_Texture* tex, TextureId id, const int* indices, const SDL_Rect& clip)
{
    const SDL_Vertex* v = m_scratch.data();
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false; // tints blend per pixel
    for (int i = 0; i < 4; ++i)
        if (v[i].tex_coord.x < 0.0f || v[i].tex_coord.y < 0.0f || v[i].tex_coord.x > 1.0f || v[i].tex_coord.y > 1.0f)
            return false; // SDL refuses it
    for (int i = 0; i < 6; ++i)
        if (indices[i] < 0 || indices[i] > 3) return false;
    if (soft::BecomesRectangle(v, indices, 6)) return false;
    Uint32 format = 0;
    int texW = 0;
    int texH = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &texW, &texH) != 0) return false;
    const std::optional<soft::Layout> src = soft::LayoutOf(format);
    const std::optional<soft::Layout> out = soft::LayoutOf(m_direct.surface->format->format);
    if (!src || !out) return false;

    // The quad as SDL's software renderer takes it: each vertex truncated to a whole output pixel (then moved by the
    // viewport), each texture coordinate to a whole texel. Only these integers decide its pixels.
    int px[4];
    int py[4];
    QuadRasterCache::Shape shape;
    shape.texture = id;
    for (int i = 0; i < 4; ++i)
    {
        px[i] = static_cast<int>(v[i].position.x * m_direct.scaleX) + m_direct.viewportX;
        py[i] = static_cast<int>(v[i].position.y * m_direct.scaleY) + m_direct.viewportY;
        shape.corners[4 * i + 2] = static_cast<int>(v[i].tex_coord.x * static_cast<float>(texW));
        shape.corners[4 * i + 3] = static_cast<int>(v[i].tex_coord.y * static_cast<float>(texH));
    }
    const int x0 = *std::min_element(px, px + 4);
    const int y0 = *std::min_element(py, py + 4);
    shape.w = *std::max_element(px, px + 4) - x0;
    shape.h = *std::max_element(py, py + 4) - y0;
    // Small quads (sparks, particles) cost SDL little and rarely come back in the same shape, and turning ones (a
    // spinning shine) take a new shape every few frames: rasters of them would only churn the cache. Every shape
    // would be drawn exactly; these are left to SDL for the cache's sake.
    constexpr int kLeastPixels = 32 * 32;
    if (shape.w <= 0 || shape.h <= 0 || shape.w * shape.h < kLeastPixels) return false;
    for (int i = 0; i < 4; ++i)
    {
        shape.corners[4 * i] = px[i] - x0;
        shape.corners[4 * i + 1] = py[i] - y0;
        const bool onX = shape.corners[4 * i] == 0 || shape.corners[4 * i] == shape.w;
        const bool onY = shape.corners[4 * i + 1] == 0 || shape.corners[4 * i + 1] == shape.h;
        if (!onX || !onY) return false;
    }
    std::copy(indices, indices + 6, shape.indices.begin());

    const QuadRasterCache::Raster* raster = m_quads.Find(shape, m_draws);
    if (raster == nullptr)
    {
        if (!m_quads.MissedBefore(shape, m_draws)) return false;
        QuadRasterCache::Raster* made = m_quads.Make(shape, m_draws);
        if (made == nullptr) return false;
        if (!CaptureQuad(tex, shape, made->texels))
        {
            m_quads.Drop(shape);
            return false;
        }
        raster = made;
    }

    // The pixels SDL would let the draw touch: the clip rectangle scaled and floored as SDL does, moved by the
    // viewport and kept inside it and the surface, then the box the triangles are walked in.
    SDL_Surface* surface = m_direct.surface;
    const SDL_Rect viewport{m_direct.viewportX, m_direct.viewportY, m_direct.viewportW, m_direct.viewportH};
    SDL_Rect area{static_cast<int>(std::floor(static_cast<double>(clip.x) * m_direct.scaleX)) + viewport.x,
                  static_cast<int>(std::floor(static_cast<double>(clip.y) * m_direct.scaleY)) + viewport.y,
                  static_cast<int>(std::floor(static_cast<double>(clip.w) * m_direct.scaleX)),
                  static_cast<int>(std::floor(static_cast<double>(clip.h) * m_direct.scaleY))};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    const SDL_Rect box{x0, y0, shape.w, shape.h};
    if (!SDL_IntersectRect(&area, &viewport, &area) || !SDL_IntersectRect(&area, &whole, &area) ||
        !SDL_IntersectRect(&area, &box, &area))
        return true;             // SDL would draw nothing here either
    SDL_RenderFlush(m_renderer); // what SDL still holds lies beneath
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    BlendRaster(raster->texels.data(), shape.w, *src, surface, *out, x0, y0, area, v[0].color);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool SdlRenderer::CaptureQuad(SDL_Texture* tex, const QuadRasterCache::Shape& shape, std::vector<std::uint32_t>& texels)
{
    // SDL draws the quad once into a cleared texture of the sprite's pixel format, unblended and untinted: that
    // copies, for each pixel it covers, the very texel a blended draw picks. Vertices go in at whole pixels, which
    // SDL's truncation keeps as they are.
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return false;
    m_captureVerts.assign(m_scratch.begin(), m_scratch.end());
    for (int i = 0; i < 4; ++i)
    {
        m_captureVerts[i].position = {static_cast<float>(shape.corners[4 * i]),
                                      static_cast<float>(shape.corners[4 * i + 1])};
        m_captureVerts[i].color = {255, 255, 255, 255};
    }
    if (soft::BecomesRectangle(m_captureVerts.data(), shape.indices.data(), 6))
        return false; // SDL would copy it instead
    // Our rasteriser copies the same texels without a target texture, where it can read the sprite's pixels.
    const auto held = m_textures.find(shape.texture);
    const std::optional<soft::Layout> layout = soft::LayoutOf(format);
    if (held != m_textures.end() && held->second.texels != nullptr && layout)
    {
        texels.assign(static_cast<std::size_t>(shape.w) * static_cast<std::size_t>(shape.h), 0u);
        const soft::Canvas canvas{reinterpret_cast<std::uint8_t*>(texels.data()), shape.w * 4, shape.w, shape.h,
                                  *layout};
        const Texture& t = held->second;
        const soft::Texels source{t.texels, t.texelPitch, static_cast<int>(t.size.x), static_cast<int>(t.size.y),
                                  *layout};
        soft::Mapping unscaled;
        unscaled.viewport = {0, 0, shape.w, shape.h};
        if (soft::DrawGeometry(canvas, unscaled.viewport, unscaled, &source, m_captureVerts.data(), 4,
                               shape.indices.data(), 6, soft::Blend::Copy))
            return true;
    }
    // One target serves every capture of a format while it is small; a large one goes after use.
    constexpr int kKeptTargetPixels = 512 * 512;
    if (m_captureTarget != nullptr && (m_captureFormat != format || m_captureW < shape.w || m_captureH < shape.h))
    {
        SDL_DestroyTexture(m_captureTarget);
        m_captureTarget = nullptr;
    }
    if (m_captureTarget == nullptr)
    {
        m_captureW = std::max(shape.w, m_captureFormat == format ? m_captureW : 0);
        m_captureH = std::max(shape.h, m_captureFormat == format ? m_captureH : 0);
        m_captureFormat = format;
        m_captureTarget = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, m_captureW, m_captureH);
        if (m_captureTarget == nullptr) return false;
    }
    SDL_Texture* target = m_captureTarget;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(m_renderer, &drawBlend);
    Uint8 colour[4] = {};
    SDL_GetRenderDrawColor(m_renderer, &colour[0], &colour[1], &colour[2], &colour[3]);
    bool ok = SDL_SetRenderTarget(m_renderer, target) == 0;
    if (ok)
    {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        const SDL_Rect all{0, 0, shape.w, shape.h};
        SDL_RenderFillRect(m_renderer, &all);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        ok = SDL_RenderGeometry(m_renderer, tex, m_captureVerts.data(), 4, shape.indices.data(), 6) == 0;
        ok = ok && SDL_RenderReadPixels(m_renderer, &all, format, texels.data(), shape.w * 4) == 0;
        SDL_SetTextureBlendMode(tex, blend);
    }
    SDL_SetRenderTarget(m_renderer, nullptr); // gives back the frame's viewport, scale and clip
    SDL_SetRenderDrawBlendMode(m_renderer, drawBlend);
    SDL_SetRenderDrawColor(m_renderer, colour[0], colour[1], colour[2], colour[3]);
    if (m_captureW * m_captureH > kKeptTargetPixels)
    {
        SDL_DestroyTexture(m_captureTarget);
        m_captureTarget = nullptr;
        m_captureW = 0;
        m_captureH = 0;
    }
    return ok;
}

void SdlRenderer::TrackLayer(bool whole)
{
    // How much of the start of the frame, in drawing order, is the same as last frame's: the layer holds while
    // that covers it. It holds no masked draw, so masks that move leave it be.
    // A command that draws nothing in either frame (scrolled out of view, clipped away) changes nothing in it.
    std::size_t same = 0;
    if (!whole)
        while (same < m_order.size() && same < m_lastOrder.size())
        {
            const CommandInfo& now = m_info[m_order[same]];
            const CommandInfo& before = m_lastInfo[m_lastOrder[same]];
            if (now.key != before.key && (now.drawable || before.drawable)) break;
            ++same;
        }
    if (same < m_layerLength) DropLayer();
    if (same <= m_layerEnd) m_layerEnd = kNoLayerEnd; // the draw that ended the layer (or one before it) changed
    // A layer is made of draws that stayed as they are for two seconds (the backdrop, the board, pieces at rest),
    // so that a stage has one soon after it starts. Drawn by our rasteriser it costs about one frame, so one made
    // again for something that changes every few seconds (blinking eyes) costs little. It grows at most once a
    // second.
    constexpr std::uint32_t kSteadyFrames = 120;
    constexpr std::size_t kWorthwhile = 3;
    m_layerFrames += static_cast<int>(m_drawSpan);
    if (m_layerFrames < 60) return;
    m_layerFrames = 0;
    std::size_t steady = 0;
    while (steady < m_order.size())
    {
        const CommandInfo& info = m_info[m_order[steady]];
        if (info.drawable && (info.age < kSteadyFrames || info.masked)) break;
        ++steady;
    }
    steady = std::min(steady, m_layerEnd);
    if (m_keepsFrame && steady >= kWorthwhile && steady > m_layerLength) m_pendingLayer = steady;
}

void SdlRenderer::BuildLayer(std::size_t length)
{
    // Only where the logical screen maps to whole output pixels, so that a copy of the layer lands texel on
    // pixel and shows exactly what drawing would.
    const float k = PixelScale();
    if (m_noLayer || std::fabs(k - std::round(k)) > 1e-4f) return;
    const int w = static_cast<int>(std::lround(static_cast<float>(kCanvasW) * k));
    const int h = static_cast<int>(std::lround(static_cast<float>(kCanvasH) * k));
    PrepareDirectDraws();
    ++m_stats.layersBuilt;
    if (m_direct.surface != nullptr && BuildOwnLayer(length, k, w, h)) return;
    m_layerIsOwn = false;
    if (m_layer == nullptr || m_layerW != w || m_layerH != h)
    {
        if (m_layer != nullptr) SDL_DestroyTexture(m_layer);
        const Uint32 format = m_surface != nullptr ? m_surface->format->format : SDL_GetWindowPixelFormat(m_window);
        m_layer = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
        m_layerW = w;
        m_layerH = h;
        if (m_layer == nullptr)
        {
            LogWarn(kTag, "no layer texture (" + SdlError() + "); every damaged area is drawn from its clear");
            m_noLayer = true;
            return;
        }
        SDL_SetTextureBlendMode(m_layer, SDL_BLENDMODE_NONE);
    }
    m_direct = {}; // the layer's pixels are SDL's own: every draw into it goes through SDL
    if (SDL_SetRenderTarget(m_renderer, m_layer) != 0) return;
    SDL_RenderSetScale(m_renderer, k, k);
    const SDL_Rect screen{0, 0, kCanvasW, kCanvasH};
    const SDL_Color clear = ToSdl(m_lastClear);
    SDL_RenderSetClipRect(m_renderer, &screen);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m_renderer, &screen);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < length && i < m_lastOrder.size(); ++i)
    {
        const CommandInfo& info = m_lastInfo[m_lastOrder[i]];
        if (info.drawable) DrawCommandIn(m_lastOrder[i], info.box, k);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    m_layerLength = length;
}

bool SdlRenderer::BuildOwnLayer(std::size_t length, float scale, int w, int h)
{
    // SDL draws into a render target with its own triangle code, many times slower than ours: a layer made again
    // at every stage start would cost whole frames of it. Ours draws the same bytes into a surface of the output's
    // format, and what only SDL draws goes in through m_layerRenderer. A draw neither can make ends the layer
    // before it (made again without it, since it may have been drawn in part).
    SDL_Surface* out = m_direct.surface;
    if (m_ownLayer == nullptr || m_ownLayer->w != w || m_ownLayer->h != h ||
        m_ownLayer->format->format != out->format->format)
    {
        if (m_layerRenderer != nullptr) SDL_DestroyRenderer(m_layerRenderer);
        m_layerRenderer = nullptr;
        if (m_ownLayer != nullptr) SDL_FreeSurface(m_ownLayer);
        m_ownLayer = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, out->format->format);
        if (m_ownLayer == nullptr)
        {
            LogWarn(kTag, "no layer surface (" + SdlError() + "); SDL draws the layer");
            return false;
        }
        // For what only SDL draws (rectangles it copies out of a mesh); without it the layer ends before those.
        m_layerRenderer = SDL_CreateSoftwareRenderer(m_ownLayer);
        if (m_layerRenderer != nullptr)
        {
            SDL_SetRenderDrawBlendMode(m_layerRenderer, SDL_BLENDMODE_BLEND);
            SDL_RenderSetScale(m_layerRenderer, scale, scale);
        }
    }
    const DirectTarget output = m_direct;
    const SDL_Color clear = ToSdl(m_lastClear);
    std::size_t upTo = std::min(length, m_lastOrder.size());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        m_direct = {m_ownLayer, scale, scale, 0, 0, w, h};
        SDL_FillRect(m_ownLayer, nullptr, SDL_MapRGBA(m_ownLayer->format, clear.r, clear.g, clear.b, clear.a));
        m_buildingLayer = true;
        m_layerRefused = false;
        std::size_t drawn = 0;
        for (; drawn < upTo; ++drawn)
        {
            const CommandInfo& info = m_lastInfo[m_lastOrder[drawn]];
            if (info.drawable) DrawCommandIn(m_lastOrder[drawn], info.box, scale);
            if (m_layerRefused) break;
        }
        m_buildingLayer = false;
        upTo = drawn;
        if (!m_layerRefused) break;
    }
    m_direct = output;
    for (auto& [id, t] : m_layerTextures)
        if (t != nullptr) SDL_DestroyTexture(t);
    m_layerTextures.clear();
    // Two refusals in a row cannot happen (the second pass stops short of the first refusal); if SDL's state ever
    // made one, the layer is not used.
    if (upTo < std::min(length, m_lastOrder.size())) m_layerEnd = upTo; // not asked again past it while it stays
    m_layerIsOwn = !m_layerRefused && upTo > 0;
    m_layerLength = m_layerIsOwn ? upTo : 0;
    return true;
}

void SdlRenderer::CopyFromOwnLayer(const SDL_Rect& part, float scale)
{
    // The layer maps the logical screen from its corner; the output from its viewport's. Both share the scale, so
    // a copy lands texel on pixel.
    SDL_Surface* out = m_direct.surface;
    if (out == nullptr || m_ownLayer == nullptr) return;
    auto px = [&](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
    SDL_Rect src{px(part.x), px(part.y), px(part.w), px(part.h)};
    const SDL_Rect layer{0, 0, m_ownLayer->w, m_ownLayer->h};
    if (!SDL_IntersectRect(&src, &layer, &src)) return;
    SDL_Rect dst{src.x + m_direct.viewportX, src.y + m_direct.viewportY, src.w, src.h};
    const SDL_Rect whole{0, 0, out->w, out->h};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&dst, &whole, &shown)) return;
    const int sx = src.x + (shown.x - dst.x);
    const int sy = src.y + (shown.y - dst.y);
    const auto* from = static_cast<const std::uint8_t*>(m_ownLayer->pixels);
    auto* to = static_cast<std::uint8_t*>(out->pixels);
    for (int row = 0; row < shown.h; ++row)
        std::memcpy(to + static_cast<std::ptrdiff_t>(shown.y + row) * out->pitch + shown.x * 4,
                    from + static_cast<std::ptrdiff_t>(sy + row) * m_ownLayer->pitch + sx * 4,
                    static_cast<std::size_t>(shown.w) * 4);
}

void SdlRenderer::RasteriseRegions()
{
    PrepareDirectDraws();
    for (const SDL_Rect& area : m_damage)
        RasteriseArea(area);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    ++m_rasterised;
}

void SdlRenderer::RasteriseLast()
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255); // the bars beside the logical screen
    SDL_RenderClear(m_renderer);
    PrepareDirectDraws();
    const SDL_Rect screen{0, 0, kCanvasW, kCanvasH};
    m_damage.assign(1, screen);
    RasteriseArea(screen);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    ++m_rasterised;
}

void SdlRenderer::PresentRegions()
{
    // The software renderer drew into the window's own surface: push only the damaged rectangles to the window,
    // in window pixels, one pixel wider all round for the rounding of the scaled clip rectangles.
    int w = 0;
    int h = 0;
    OutputSize(w, h);
    Letterbox box;
    box.windowSize = {static_cast<float>(w), static_cast<float>(h)};
    const Rect vp = box.Viewport();
    const float k = box.Scale();
    const SDL_Rect window{0, 0, w, h};
    m_windowRects.clear();
    for (const SDL_Rect& r : m_damage)
    {
        const int x0 = static_cast<int>(std::floor(vp.x + static_cast<float>(r.x) * k)) - 1;
        const int y0 = static_cast<int>(std::floor(vp.y + static_cast<float>(r.y) * k)) - 1;
        const int x1 = static_cast<int>(std::ceil(vp.x + static_cast<float>(r.x + r.w) * k)) + 1;
        const int y1 = static_cast<int>(std::ceil(vp.y + static_cast<float>(r.y + r.h) * k)) + 1;
        const SDL_Rect out{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect clipped;
        if (SDL_IntersectRect(&out, &window, &clipped)) m_windowRects.push_back(clipped);
    }
    if (m_windowRects.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(m_window, m_windowRects.data(), static_cast<int>(m_windowRects.size())) != 0)
        SDL_RenderPresent(m_renderer); // fall back to the whole window
}

// ---------------------------------------------------------------------------------------------------------------
// screenshots and window queries

bool SdlRenderer::Screenshot(const std::filesystem::path& png)
{
    if (!m_hasFrame)
    {
        LogWarn(kTag, "no frame drawn yet; screenshot not written: " + png.string());
        return false;
    }
    int w = 0;
    int h = 0;
    OutputSize(w, h);
    // Without a window the surface still holds the last frame and can be read directly. It is only
    // borrowed here; what gets freed at the end is the separate copy made for a window.
    SDL_Surface* whole = m_surface;
    SDL_Surface* owned = nullptr;
    if (m_window != nullptr)
    {
        // A presented back buffer holds nothing certain: draw the kept frame again and read it before any present.
        RasteriseLast();
        // At least 1 x 1, so that an output of unknown or zero size still gives a surface.
        owned = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
        if (owned == nullptr)
        {
            LogWarn(kTag, "screenshot surface failed: " + SdlError());
            return false;
        }
        SDL_RenderSetLogicalSize(m_renderer, 0, 0); // read the output's own pixels, bars included
        const int read = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch);
        // Restored before the result is looked at, so a failed read does not leave later frames
        // unscaled.
        SDL_RenderSetLogicalSize(m_renderer, kCanvasW, kCanvasH);
        m_mustRedraw = true; // the back buffer now holds an unpresented frame
        if (read != 0)
        {
            LogWarn(kTag, "reading the frame failed: " + SdlError());
            SDL_FreeSurface(owned);
            return false;
        }
        whole = owned;
    }
    // Only the logical screen's area, at the output's pixel size.
    Letterbox box;
    // Uses the output's pixels rather than the window size, since the two can differ on a
    // high-density display and the surface was read in output pixels.
    box.windowSize = {static_cast<float>(w), static_cast<float>(h)};
    const Rect vp = box.Viewport();
    SDL_Rect area{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                  static_cast<int>(std::lround(vp.w)), static_cast<int>(std::lround(vp.h))};
    // Position and size are rounded separately, so together they can pass the edge by a pixel. The
    // inner maximum keeps the upper limit at 1 or more, as std::clamp needs a range that is not
    // reversed.
    area.w = std::clamp(area.w, 1, std::max(1, whole->w - area.x));
    area.h = std::clamp(area.h, 1, std::max(1, whole->h - area.y));
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot != nullptr;
    if (ok)
    {
        // Copies the pixels with their alpha as they are, instead of blending them onto the empty
        // target.
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        // Each step runs only if the one before it worked, so no file is written from a failed
        // copy.
        ok = SDL_BlitSurface(whole, &area, shot, nullptr) == 0;
        ok = ok && IMG_SavePNG(shot, png.string().c_str()) == 0;
    }
    if (!ok) LogWarn(kTag, "screenshot not written to " + png.string() + ": " + SdlError());
    if (shot != nullptr) SDL_FreeSurface(shot);
    if (owned != nullptr) SDL_FreeSurface(owned);
    return ok;
}

Letterbox SdlRenderer::CurrentLetterbox() const
{
    Letterbox box;
    // Without a window the box keeps its default size.
    if (m_window != nullptr)
    {
        int w = 0;
        int h = 0;
        // The window's own size, not the output's, because mouse positions are measured in the
        // same units.
        SDL_GetWindowSize(m_window, &w, &h);
        box.windowSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    return box;
}

Vec2 SdlRenderer::MouseLogical() const
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y); // window pixels: unlike events, SDL leaves these unscaled
    return CurrentLetterbox().WindowToLogical({static_cast<float>(x), static_cast<float>(y)});
}

} // namespace eng
