#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Letterbox.h"
#include "engine/render/MaskClip.h"
#include "engine/render/SpriteTextureCache.h"
#include "engine/render/sdl/QuadRasterCache.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
union SDL_Event;

namespace eng
{
namespace soft
{
struct Texels;
struct Piece;
struct TexelSpan;
} // namespace soft

struct SdlRendererOptions
{
    bool headless = false;      // no window: a software renderer on a surface (540 x 960 unless sized below)
    bool forceSoftware = false; // software renderer in a window too (screenshots that match run to run)
    std::string title = "m3";
    int width = 0; // pixels of the headless surface or of the window at start; 0 = the default size
    int height = 0;
    // A sprite's texture that no frame drew for this many draws gives its pixels back; the next draw that names
    // it rasterises it again under the same id.
    int spriteIdleDraws = 3600;
    // Bytes of quad rasters kept for the software renderer; 0, the default, keeps none. Our own rasteriser draws
    // within 10-20 % of what the rasters save, while a cache that fills allocates on each capture and holds
    // 10-25 MiB more, so a game frame is better off without it. M3_QUAD_CACHE=1 turns it on with 24 MiB
    // (M3_QUAD_CACHE=0 turns it off whatever this says), to compare.
    std::size_t quadCacheBytes = 0;
    // Every triangle through SDL's own software rasteriser, neither ours nor kept rasters, which draw the same
    // bytes faster (for comparing; no effect on a GPU). M3_SDL_RASTERISER=1 asks the same.
    bool sdlRasteriser = false;
};

// Draws through SDL2's renderer straight into the window at its own pixel size: layout and input keep the
// 540 x 960 logical screen, which SDL letterboxes, but every triangle is rasterised at the real resolution.
// [x] textured and plain meshes (SDL_RenderGeometry), vertex tint and alpha, clip rectangles
// [x] SVG sprites at a pixel size and PNG sprites, cached by name and size; textures from RGBA images
// [x] a frame equal to the last one (same list, cameras, clear colour and window size, window not exposed) is
//     neither rasterised nor presented
// [x] damage: only the rectangles whose draws changed are drawn again into the kept frame (software renderer,
//     headless or windowed, where only those rectangles go to the window); on a GPU a changed frame is drawn whole
// [x] draws under opaque axis-aligned quads are skipped or clipped to what shows, the clear fill and the layer
//     copy included; several quads that tile an area between them hide it as one would
// [x] quads thinner than one window pixel are widened to one, so hairlines survive a small window
// [x] screenshot of the last frame at the window's pixel size, headless or windowed
// [x] software renderer when headless, when asked, or when M3_SOFTWARE_RENDER=1 (vsync only on the GPU path)
// [x] depth-style masks: a masked draw is not drawn where a mask rectangle lies nearer (drawn in clipped parts)
// [x] sprite textures no frame drew for a while are released and made again, under the same id, when drawn again
// [x] software renderer: a textured quad drawn again in the same shape blends the texels SDL picked for it the
//     first time, straight into the frame, instead of rasterising two triangles (same pixels, see QuadRasterCache)
// [x] software renderer: other triangles are rasterised by SoftRaster straight into the frame, byte for byte as
//     SDL would; what neither draws (the layer texture as a target, odd formats, rectangles SDL copies) stays SDL's
// [ ] alpha masks (a sprite mask is its rectangle); textures sample clamped (repeat by splitting quads)
// Decodes a sprite file into a new surface: an SVG drawn at the pixel size (0 = its own size; one side 0 keeps the
// aspect), a PNG as it is. Null and one log line when the bytes are no usable sprite; the caller frees the surface.
// Other SDL renderers (the editor's window) draw the game's sprites through this too.
[[nodiscard]] SDL_Surface* DecodeSpriteSurface(const SpriteFile& file, std::string_view spriteName, int pixelWidth,
                                               int pixelHeight);

class SdlRenderer final : public IRenderer
{
public:
    // Initialises SDL video; nullptr and a log line when no renderer can be made.
    [[nodiscard]] static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete; // owns SDL objects
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetSpriteLookup(SpriteLookup lookup) override { m_lookup = std::move(lookup); }
    [[nodiscard]] TextureId TextureFromImage(const Image& image) override;
    [[nodiscard]] TextureId LoadTexture(std::string_view spriteName, int pixelWidth = 0, int pixelHeight = 0) override;
    void ReleaseTexture(TextureId id) override;
    [[nodiscard]] Vec2 TextureSize(TextureId id) const override;
    void SetClearColor(Color color) override { m_clearColor = color; }
    void Draw(const DrawList& list, const Camera2D& world, const Camera2D& ui) override;
    [[nodiscard]] bool Screenshot(const std::filesystem::path& png) override;
    [[nodiscard]] float PixelScale() const override; // output pixels per logical pixel; 1 for an empty window

    // What drawing cost since the renderer was made.
    struct Stats
    {
        std::uint64_t drawCalls = 0;     // geometry and fill calls handed to SDL
        std::uint64_t pixels = 0;        // output pixels those calls were clipped to (overdraw counted)
        std::uint64_t damagedPixels = 0; // output pixels drawn again (each once)
        std::uint64_t sdlGeometry = 0;   // of the draw calls, geometry SDL rasterised (the rest was ours)
        std::uint64_t layersBuilt = 0;   // times the layer of what stayed put was drawn
    };

    void Invalidate() { m_mustRedraw = true; } // the next Draw rasterises whatever it gets
    // The game frames each Draw stands for from now on (1 by default): a window that rests draws one frame in a
    // few. How long the far part of the picture has stayed put is counted in frames, so that a layer forms
    // after the same time whatever the drawing rate.
    void SetDrawSpan(int frames) { m_drawSpan = static_cast<std::uint32_t>(std::max(1, frames)); }
    [[nodiscard]] int RasterisedFrames() const { return m_rasterised; } // Draw calls that drew pixels
    [[nodiscard]] int PresentedFrames() const { return m_presented; }   // of those, shown in the window
    [[nodiscard]] const Stats& DrawStats() const { return m_stats; }
    [[nodiscard]] bool KeepsFrame() const { return m_keepsFrame; }         // draws only the damage into the kept frame
    [[nodiscard]] std::size_t LayerDraws() const { return m_layerLength; } // draws held in the layer; 0 = none
    [[nodiscard]] std::size_t TexturesHeld() const;                        // textures whose pixels are in memory now
    // Quads drawn from kept rasters (hits) and left to SDL (misses), rasters made, bytes held.
    [[nodiscard]] const QuadRasterCache::Stats& QuadCacheStats() const { return m_quads.CacheStats(); }

    [[nodiscard]] bool IsHeadless() const { return m_window == nullptr; }
    [[nodiscard]] bool IsSoftware() const { return m_isSoftware; }
    [[nodiscard]] Letterbox CurrentLetterbox() const; // the window's size now (the canvas size headless)
    [[nodiscard]] Vec2 MouseLogical() const;          // the mouse in logical screen pixels (may be in a bar)
    [[nodiscard]] SDL_Window* NativeWindow() const { return m_window; }       // borrowed; null headless
    [[nodiscard]] SDL_Renderer* NativeRenderer() const { return m_renderer; } // borrowed

private:
    SdlRenderer();
    struct Texture
    {
        SDL_Texture* texture = nullptr; // null while released (a sprite no frame drew for a while) or broken
        Vec2 size;
        bool opaque = false; // every texel at full alpha inside the inset
        Vec2 opaqueInset;    // share of the width and height along each edge that may be transparent
        // A sprite's name and pixel size, to rasterise it again once released; empty for textures from images,
        // which only their owner releases.
        std::string sprite;
        int pixelW = 0;
        int pixelH = 0;
        std::uint64_t lastDraw = 0; // the draw that last used it
        // The texture's own pixels (software renderer only; null elsewhere), which our rasteriser reads.
        const std::uint8_t* texels = nullptr;
        int texelPitch = 0;
        std::uint32_t texelFormat = 0;
        std::vector<soft::TexelSpan> spans; // each texel row's part that is not clear, for our rasteriser
    };
    struct CommandInfo; // one command of a frame: its key, where it draws, what it hides
    TextureId AddTexture(SDL_Surface* surface, std::string_view what); // takes the surface
    // Takes the surface; t.texture stays null on failure.
    void MakeTexture(SDL_Surface* surface, std::string_view what, Texture& t);
    [[nodiscard]] SDL_Surface* DecodeSprite(std::string_view name, int pixelW, int pixelH) const; // null, logged
    void HoldTextures(const DrawList& list); // the list's sprites in memory again, and marked as drawn now
    void ReleaseIdleSprites();
    void OutputSize(int& w, int& h) const; // pixels of the window or the surface
    // sameAsLast: the cameras, the output size and every texture are as the kept frame had them, so what it worked
    // out for an equal command at the same index still holds.
    void Describe(const DrawList& list, const Camera2D& world, const Camera2D& ui, bool sameAsLast,
                  std::vector<CommandInfo>& out) const;
    // A command's key from what decides its pixels in software: corners in whole output pixels at `scale`.
    [[nodiscard]] std::uint64_t PixelKey(const DrawList& list, const DrawCommand& c, const Texture* held,
                                         const Camera2D& cam, float scale) const;
    void FindDamage(const DrawList& list, const Camera2D& world, const Camera2D& ui); // against the kept frame
    void AddDamage(const SDL_Rect& r);
    void MergeDamage();
    // The first draw, in drawing order, that shows in the area; fills m_drawClips from there up, and m_open
    // (what the clear shows through) or m_layerOpen (what the layer shows through).
    std::size_t OpenParts(const SDL_Rect& area);
    void DrawCommandIn(std::uint32_t index, const SDL_Rect& clip, float pixelScale);
    // Where draws may go straight into the frame's pixels (software renderer drawing into the window or the
    // headless surface): the surface, SDL's scale and viewport. Checked before each pass over the frame.
    struct DirectTarget
    {
        SDL_Surface* surface = nullptr; // null = every draw goes through SDL
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        int viewportX = 0;
        int viewportY = 0;
        int viewportW = 0;
        int viewportH = 0;
    };
    void PrepareDirectDraws(); // FindDirectTarget, and our layer dropped when it cannot be copied there
    void FindDirectTarget();
    // Draws m_scratch (command c of the kept frame) with our rasteriser, clipped to `clip`; false when SDL must.
    bool DrawOwn(const DrawCommand& c, SDL_Texture* tex, const Texture* held, const soft::Texels* texels,
                 const SDL_Rect& clip);
    // While our layer is built: hands indices of m_scratch to SDL drawing into it; false when it cannot.
    bool LayerGeometry(const DrawCommand& c, const Texture* held, const int* indices, int count, const SDL_Rect& clip);
    // Hands indices of m_scratch (command c of the kept frame) to SDL, clipped to `clip`.
    void SdlGeometry(const DrawCommand& c, SDL_Texture* tex, const int* indices, int count, const SDL_Rect& clip);
    // Draws m_scratch (a textured quad) from a kept raster, clipped to `clip`; false when SDL must draw it.
    bool DrawQuadFromRaster(SDL_Texture* tex, TextureId id, const int* indices, const SDL_Rect& clip);
    // Fills `texels` (w x h of `shape`) with what SDL picks for the quad, drawn by SDL itself into a texture; false
    // when it cannot.
    bool CaptureQuad(SDL_Texture* tex, const QuadRasterCache::Shape& shape, std::vector<std::uint32_t>& texels);
    void RasteriseArea(const SDL_Rect& area); // the kept frame's draws inside one area, from its clear up
    void RasteriseRegions();                  // the damaged areas of the kept frame (not presented)
    void RasteriseLast();                     // the whole kept frame into the back buffer (not presented)
    void PresentRegions();                    // pushes the damaged areas to the window
    void TrackLayer(bool whole);              // before the swap: how long the far part of the frame stayed the same
    void BuildLayer(std::size_t length);      // the kept frame's clear and first `length` draws into m_layer
    bool BuildOwnLayer(std::size_t length, float scale, int w, int h); // the same into m_ownLayer, by our rasteriser
    void CopyFromOwnLayer(const SDL_Rect& part, float scale);          // the layer's pixels under `part`
    void DropLayer() { m_layerLength = 0; }
    static int WatchWindowEvents(void* self, SDL_Event* event);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // headless frame
    bool m_isSoftware = false;
    bool m_hasFrame = false;
    bool m_warnedUnknownTexture = false;
    bool m_warnedInvalidCommand = false;
    Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    SpriteLookup m_lookup;
    std::map<TextureId, Texture> m_textures;
    SpriteTextureCache m_cache;
    TextureId m_nextId = 1;
    std::uint64_t m_draws = 0;
    std::uint64_t m_spriteIdleDraws = 3600;
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_lastOrder;
    std::vector<CommandInfo> m_info;
    std::vector<CommandInfo> m_lastInfo;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_newKeys;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_oldKeys;
    std::vector<std::int64_t> m_matchOld;
    std::vector<std::uint8_t> m_oldMatched; // scratch of FindDamage: the kept frame's commands matched already
    std::uint64_t m_textureChanges = 0;     // raised whenever a texture is made, released, broken or dropped
    std::uint64_t m_describedTextures = 0;  // its value when the kept frame was described
    std::uint64_t m_textureErasures = 0;    // raised whenever a texture's record leaves m_textures
    // HoldTextures: the record of each command's texture in the kept frame (null: none), valid while no record
    // was erased since.
    std::vector<Texture*> m_held;
    std::vector<Texture*> m_heldNext;
    std::uint64_t m_heldErasures = 0;
    std::vector<SDL_Rect> m_damage;      // logical pixels
    std::vector<SDL_Rect> m_merged;      // scratch of MergeDamage
    std::vector<SDL_Rect> m_windowRects; // the same in window pixels
    VisiblePartsScratch m_cuts;
    Stats m_stats;
    // The far part of the frame that has not changed for a while (backdrop, board, whatever stays put), kept in a
    // texture of the output's pixels: a damaged area then starts from one copy of it instead of drawing it again.
    SDL_Texture* m_layer = nullptr;
    int m_layerW = 0;
    int m_layerH = 0;
    std::size_t m_layerLength = 0;  // the kept frame's first draws that the layer holds; 0 = no layer
    int m_layerFrames = 0;          // frames since the layer was last considered
    std::uint32_t m_drawSpan = 1;   // SetDrawSpan()
    std::size_t m_pendingLayer = 0; // a layer to build from the frame about to be kept
    bool m_noLayer = false;         // the renderer could not make one
    // On the software renderer the layer is a surface of ours in the output's format, drawn by our rasteriser.
    SDL_Surface* m_ownLayer = nullptr;
    SDL_Renderer* m_layerRenderer = nullptr;           // SDL's software renderer over m_ownLayer
    std::map<TextureId, SDL_Texture*> m_layerTextures; // its copies of textures, for one build
    bool m_layerIsOwn = false;                         // the layer in use is m_ownLayer, not m_layer
    bool m_buildingLayer = false;                      // draws go into m_ownLayer: none may be handed to SDL
    bool m_layerRefused = false;                       // a draw while building was one only SDL draws
    static constexpr std::size_t kNoLayerEnd = static_cast<std::size_t>(-1);
    std::size_t m_layerEnd = kNoLayerEnd; // the draw that ended our layer short, while it stays the same
    bool m_keepsFrame = false;            // the output keeps its pixels between frames and the renderer is the CPU's
    bool m_sdlRasteriser = false;         // options.sdlRasteriser
    std::vector<SDL_Vertex> m_scratch;
    std::vector<SDL_Vertex> m_captureVerts;
    SDL_Texture* m_captureTarget = nullptr; // where SDL draws a quad to capture its raster
    std::uint32_t m_captureFormat = 0;
    int m_captureW = 0;
    int m_captureH = 0;
    QuadRasterCache m_quads{0};
    DirectTarget m_direct;
    std::vector<Rect> m_covers;       // per command: masks in front of it, its space
    std::vector<Rect> m_screenCovers; // the same in screen pixels
    std::vector<Rect> m_parts;
    std::vector<SDL_Rect> m_clips;
    std::vector<SDL_Rect> m_drawClips; // per place in drawing order: where it is drawn in the area; empty = hidden
    std::vector<SDL_Rect> m_open;      // scratch of OpenParts: what no cover hides yet
    std::vector<SDL_Rect> m_openNext;
    std::vector<SDL_Rect> m_layerOpen;
    std::vector<soft::Piece> m_pieces;            // a mesh taken apart as SDL takes it
    mutable std::vector<SDL_Vertex> m_keyScratch; // a command's corners as drawn, for its PixelKey

    // The last frame drawn, kept to tell a still frame and to draw it again for a screenshot. Copies reuse
    // their capacity, so a steady frame allocates nothing.
    DrawList m_last;
    Camera2D m_lastWorld;
    Camera2D m_lastUi;
    Color m_lastClear;
    int m_lastW = 0;
    int m_lastH = 0;
    bool m_mustRedraw = true; // nothing drawn yet, or the window was exposed or resized
    int m_rasterised = 0;
    int m_presented = 0;
};

} // namespace eng
