// Sections: creation and teardown | textures | drawing | screenshots and window queries
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Image.h"
#include "engine/render/MaskClip.h"

#if !SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
// Exported by SDL2_image but missing from older headers.
extern "C" SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height);
#endif

namespace eng
{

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

bool SameCommand(const DrawCommand& a, const DrawCommand& b)
{
    // The clip rectangle matters only when clipping is on, so leftover values in an unused one do
    // not force a redraw. The tag is not compared at all, since drawing does not use it.
    const bool sameClip =
        a.hasClip == b.hasClip &&
        (!a.hasClip || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h));
    return a.texture == b.texture && a.space == b.space && a.z == b.z && a.order == b.order &&
           a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.masked == b.masked && sameClip;
}

bool SameMask(const DrawMask& a, const DrawMask& b)
{
    // Exact comparison: even the smallest move of a mask counts as a change.
    return a.space == b.space && a.z == b.z && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
           a.rect.h == b.rect.h;
}

bool SameVertex(const Vertex& a, const Vertex& b) { return a.pos == b.pos && a.color == b.color && a.uv == b.uv; }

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

// A rectangle of a camera's space in logical screen pixels (y down), as floats.
Rect ScreenSpace(const Camera2D& cam, const Rect& r)
{
    // Either corner may end up on top, depending on which way the camera's y axis runs; the
    // minimum and the absolute values below give a positive size in both cases.
    const Vec2 a = cam.ToScreen({r.x, r.y});
    const Vec2 b = cam.ToScreen({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Edges shared by two parts round to the same pixel, so masked parts neither overlap nor leave a seam.
SDL_Rect RoundedRect(const Rect& r)
{
    // The edges are rounded, not the width. A part from 0.4 to 1.6 becomes 0 to 2, and its
    // neighbour starting at 1.6 also begins at 2; rounding the width of 1.2 to 1 would leave a
    // gap.
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A clip rectangle of a camera's space in whole logical pixels, widened outwards to cover every touched pixel.
SDL_Rect ScreenRect(const Camera2D& cam, const Rect& r)
{
    const Rect s = ScreenSpace(cam, r);
    // A clip from 10.3 to 20.1 becomes 10 to 21, so pixels it only partly covers are kept.
    const int x0 = static_cast<int>(std::floor(s.x));
    const int y0 = static_cast<int>(std::floor(s.y));
    const int x1 = static_cast<int>(std::ceil(s.x + s.w));
    const int y1 = static_cast<int>(std::ceil(s.y + s.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// creation and teardown

SdlRenderer::SdlRenderer() = default;

// Builds either an offscreen software renderer on a surface or a window with a renderer. The
// object is held by a unique_ptr from early on, so each later failure can just return: the
// destructor frees whatever exists by then.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options)
{
    // A driver named in the environment, or a video subsystem that is already running, is left as
    // it is.
    if (options.headless && std::getenv("SDL_VIDEODRIVER") == nullptr && SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); // headless runs need no display server
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        LogError(kTag, "SDL video init failed: " + SdlError());
        return nullptr;
    }
    // Made only after the video subsystem is up, because the destructor gives back one
    // initialisation every time.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer()); // private constructor
    IMG_Init(IMG_INIT_PNG);

    if (options.headless)
    {
        // Each side falls back on its own here, whereas the window below uses a requested size
        // only when both sides are given.
        const int w = options.width > 0 ? options.width : kCanvasW;
        const int h = options.height > 0 ? options.height : kCanvasH;
        r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // The renderer pointer stays null if the surface failed, so the one test below covers both
        // failures.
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
        if (options.width > 0 && options.height > 0)
        {
            w = options.width;
            h = options.height;
        }
        else if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40)
        {
            // On a display with 800 usable rows the height becomes 760, and the width 760 * 540 /
            // 960 = 427 in whole numbers, which keeps the proportions. The height does not go
            // below 240.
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
        const bool software = options.forceSoftware || EnvSaysSoftware();
        if (!software)
            r->m_renderer = SDL_CreateRenderer(
                r->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        // Reached both when software was asked for and when the accelerated renderer failed; only
        // the second case is worth a warning.
        if (r->m_renderer == nullptr)
        {
            if (!software) LogWarn(kTag, "no accelerated renderer (" + SdlError() + "); using software");
            r->m_renderer = SDL_CreateRenderer(r->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            r->m_isSoftware = true;
        }
        if (r->m_renderer == nullptr)
        {
            LogError(kTag, "renderer creation failed: " + SdlError());
            return nullptr;
        }
        // SDL keeps this raw pointer. The object stays at its heap address when the unique_ptr is
        // moved, and the destructor takes the watch away again.
        SDL_AddEventWatch(&SdlRenderer::WatchWindowEvents, r.get());
    }
    // SDL scales every vertex and clip rectangle from the logical screen to the output's pixels (and mouse
    // events back), so geometry is rasterised at the real resolution while the layout stays 540 x 960.
    SDL_RenderSetLogicalSize(r->m_renderer, kCanvasW, kCanvasH);
    SDL_SetRenderDrawBlendMode(r->m_renderer, SDL_BLENDMODE_BLEND);
    return r;
}

// The order matters: the watch goes first so that no event reaches an object being torn down,
// textures go before the renderer that owns them, and the renderer before the surface or window it
// draws to. Removing a watch that was not yet added, after a failed creation, does nothing.
SdlRenderer::~SdlRenderer()
{
    if (m_window != nullptr) SDL_DelEventWatch(&SdlRenderer::WatchWindowEvents, this);
    for (auto& [id, t] : m_textures)
        SDL_DestroyTexture(t.texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr) SDL_FreeSurface(m_surface);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---------------------------------------------------------------------------------------------------------------
// textures

TextureId SdlRenderer::AddTexture(SDL_Surface* surface, std::string_view what)
{
    // Takes over the surface and frees it whether or not the texture could be made, so callers
    // must not touch it afterwards. The size has to be read before that.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, surface);
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (tex == nullptr)
    {
        LogWarn(kTag, "texture creation failed for " + std::string(what) + ": " + SdlError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // 0 is kept out of the map: it is the result of a failed load, and in a draw command it means
    // no texture.
    const TextureId id = m_nextId++;
    m_textures[id] = {tex, size};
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

TextureId SdlRenderer::LoadTexture(std::string_view spriteName, int pixelWidth, int pixelHeight)
{
    // Negative sizes become 0, which lets the SVG decoder choose that side itself. A PNG keeps its
    // own size whatever is asked, yet is still cached per requested size, so two requested sizes
    // give two textures.
    pixelWidth = std::max(0, pixelWidth);
    pixelHeight = std::max(0, pixelHeight);
    if (const std::optional<TextureId> known = m_cache.Find(spriteName, pixelWidth, pixelHeight)) return *known;

    const std::string name(spriteName);
    // Stored before the attempt so that each early return below leaves the failure remembered; a
    // success overwrites it at the end. A sprite that failed once is therefore not tried again at
    // this size.
    m_cache.Store(spriteName, pixelWidth, pixelHeight, 0); // a miss is logged once, not every frame
    // With no lookup set nothing can be loaded here, unlike in the null renderer, where each name
    // then succeeds.
    std::optional<SpriteFile> file = m_lookup ? m_lookup(spriteName) : std::nullopt;
    if (!file)
    {
        LogWarn(kTag, "sprite not found: '" + name + "'");
        return 0;
    }
    // The SVG decoder leaks a little on input that is no SVG at all; such bytes never reach it.
    if (file->extension == "svg" && file->bytes.find("<svg") == std::string::npos)
    {
        LogWarn(kTag, "sprite '" + name + "' is not an SVG document");
        return 0;
    }
    // The stream only points into the file's bytes, so the file must stay alive and unchanged
    // until decoding is done.
    SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
    if (rw == nullptr)
    {
        LogWarn(kTag, "sprite '" + name + "' unreadable: " + SdlError());
        return 0;
    }
    SDL_Surface* s = nullptr;
    if (file->extension == "svg")
    {
        s = IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight);
        // The SVG loader leaves the stream open, while the PNG call below closes it itself through
        // its second argument.
        SDL_RWclose(rw);
    }
    else if (file->extension == "png")
    {
        s = IMG_LoadTyped_RW(rw, 1, "PNG");
    }
    else
    {
        SDL_RWclose(rw);
        LogWarn(kTag, "sprite '" + name + "' has an unsupported kind '" + file->extension + "'");
        return 0;
    }
    if (s == nullptr || s->w <= 0 || s->h <= 0)
    {
        LogWarn(kTag, "sprite '" + name + "' could not be decoded: " + SdlError());
        // A decoded surface with an empty side still has to be freed, as it does not reach
        // AddTexture.
        if (s != nullptr) SDL_FreeSurface(s);
        return 0;
    }
    const TextureId id = AddTexture(s, "sprite '" + name + "'");
    m_cache.Store(spriteName, pixelWidth, pixelHeight, id);
    return id;
}

void SdlRenderer::ReleaseTexture(TextureId id)
{
    const auto it = m_textures.find(id);
    // Unknown ids, 0 and ids already released are ignored, so releasing twice does no harm.
    if (it == m_textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    // Makes the next LoadTexture of this sprite decode it again instead of returning an id with no
    // texture behind it.
    m_cache.Forget(id);
    m_textures.erase(it);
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

bool SdlRenderer::IsSameAsLast(const DrawList& list, const Camera2D& world, const Camera2D& ui) const
{
    int w = 0;
    int h = 0;
    OutputSize(w, h);
    // Cheap tests come first and the first difference ends the comparison. The calls to std::equal
    // get both ends of both ranges, so lists of different length count as different.
    return w == m_lastW && h == m_lastH && m_clearColor == m_lastClear && SameCamera(world, m_lastWorld) &&
           SameCamera(ui, m_lastUi) &&
           std::equal(list.Commands().begin(), list.Commands().end(), m_last.Commands().begin(),
                      m_last.Commands().end(), SameCommand) &&
           std::equal(list.Vertices().begin(), list.Vertices().end(), m_last.Vertices().begin(),
                      m_last.Vertices().end(), SameVertex) &&
           list.Indices() == m_last.Indices() &&
           std::equal(list.Masks().begin(), list.Masks().end(), m_last.Masks().begin(), m_last.Masks().end(), SameMask);
}

void SdlRenderer::Draw(const DrawList& list, const Camera2D& world, const Camera2D& ui)
{
    // A still frame: the window already shows exactly this, so neither rasterise nor present.
    if (!m_mustRedraw && m_hasFrame && IsSameAsLast(list, world, ui)) return;
    // A full copy, because the caller may reuse its list: the next comparison and a screenshot
    // both work from this one.
    m_last = list;
    m_lastWorld = world;
    m_lastUi = ui;
    m_lastClear = m_clearColor;
    OutputSize(m_lastW, m_lastH);
    // Lowered before the drawing, so an event that raises it meanwhile still forces the next
    // frame.
    m_mustRedraw = false;
    RasteriseLast();
    // Without a window there is nothing to present; the surface already holds the pixels.
    if (m_window != nullptr)
    {
        SDL_RenderPresent(m_renderer);
        ++m_presented;
    }
    m_hasFrame = true;
}

void SdlRenderer::RasteriseLast()
{
    // Works only from the kept frame and cameras, which is what lets Screenshot draw the same
    // picture again.
    const DrawList& list = m_last;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255); // the bars beside the logical screen
    SDL_RenderClear(m_renderer);
    const SDL_Color clear = ToSdl(m_lastClear);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    // The clear colour must replace the black beneath it; with blending on, one with an alpha
    // below 1 would come out darkened.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect screen{0, 0, kCanvasW, kCanvasH};
    SDL_RenderFillRect(m_renderer, &screen);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    const float pixelScale = PixelScale();
    DrawOrder(list, m_order);
    const std::vector<DrawCommand>& cmds = list.Commands();
    const std::vector<Vertex>& verts = list.Vertices();
    for (const std::uint32_t i : m_order)
    {
        const DrawCommand& c = cmds[i];
        // Tested before validity, so an empty command is passed over without a warning.
        if (c.indexCount == 0) continue;
        if (!IsCommandValid(list, i))
        {
            // The flag keeps a bad command that comes back each frame from filling the log. It is
            // shared with the geometry warning below, so whichever comes first silences the other.
            if (!m_warnedInvalidCommand) LogWarn(kTag, "draw command with indices out of range skipped");
            m_warnedInvalidCommand = true;
            continue;
        }
        // Left null for texture 0, which makes SDL fill the triangles with the vertex colours
        // alone.
        SDL_Texture* tex = nullptr;
        if (c.texture != 0)
        {
            const auto it = m_textures.find(c.texture);
            if (it == m_textures.end())
            {
                if (!m_warnedUnknownTexture)
                    LogWarn(kTag, "draw with unknown texture " + std::to_string(c.texture) + " skipped");
                m_warnedUnknownTexture = true;
                continue;
            }
            tex = it->second.texture;
        }
        const Camera2D& cam = c.space == DrawSpace::World ? m_lastWorld : m_lastUi;
        SDL_Rect clip = screen; // nothing spills into the bars
        if (c.hasClip)
        {
            clip = ScreenRect(cam, c.clip);
            if (!SDL_IntersectRect(&clip, &screen, &clip)) continue; // an empty clip shows nothing: skip the draw
        }
        // Only this command's vertices are copied. Its indices count from its own first vertex, so
        // they fit the scratch array unchanged.
        m_scratch.resize(c.vertexCount);
        for (std::uint32_t v = 0; v < c.vertexCount; ++v)
        {
            const Vertex& src = verts[c.firstVertex + v];
            const Vec2 p = cam.ToScreen(src.pos);
            m_scratch[v] = {{p.x, p.y}, ToSdl(src.color), {src.uv.x, src.uv.y}};
        }
        // Works on the scratch copy after the move to screen units; the kept list stays as given,
        // which the next comparison relies on.
        WidenHairline(m_scratch.data(), static_cast<int>(c.vertexCount), pixelScale);

        // A masked draw goes out once per part that the masks in front of it leave open, each clipped to it.
        m_clips.clear();
        // Bounds and covers are in the command's own space, so both go through the same camera
        // below.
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
            VisibleParts({b.x - 1.0f, b.y - 1.0f, b.w + 2.0f, b.h + 2.0f}, m_screenCovers, m_parts);
            for (const Rect& part : m_parts)
            {
                SDL_Rect r = RoundedRect(part);
                // Parts outside the clip are dropped. A draw that is wholly hidden ends up with no
                // clips and reaches SDL not even once.
                if (SDL_IntersectRect(&r, &clip, &r)) m_clips.push_back(r);
            }
        }
        // The same triangles are sent for each clip. The clips must not overlap, or translucent
        // pixels would be blended twice.
        for (const SDL_Rect& r : m_clips)
        {
            SDL_RenderSetClipRect(m_renderer, &r);
            // The draw call has to stay first in the condition: with the flag tested before it,
            // one earlier warning would stop all later geometry from being drawn.
            if (SDL_RenderGeometry(m_renderer, tex, m_scratch.data(), static_cast<int>(c.vertexCount),
                                   list.Indices().data() + c.firstIndex, static_cast<int>(c.indexCount)) != 0 &&
                !m_warnedInvalidCommand)
            {
                LogWarn(kTag, "geometry refused by SDL: " + SdlError());
                m_warnedInvalidCommand = true;
            }
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // SDL may queue its draw calls. Flushing makes the surface hold the finished picture even when
    // no present follows.
    SDL_RenderFlush(m_renderer);
    ++m_rasterised;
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
