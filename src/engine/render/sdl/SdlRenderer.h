#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng
{

struct SdlRendererOptions
{
    bool headless = false;      // no window: a software renderer on a 540 x 960 surface
    bool forceSoftware = false; // software renderer in a window too (screenshots that match run to run)
    std::string title = "m3";
};

// Draws through SDL2's renderer into a 540 x 960 logical canvas; a window shows it letterboxed.
// [x] textured and plain meshes (SDL_RenderGeometry), vertex tint and alpha, clip rectangles
// [x] SVG sprites at a pixel size and PNG sprites, cached by name and size; textures from RGBA images
// [x] screenshot of the last frame, headless or windowed
// [x] software renderer when headless, when asked, or when M3_SOFTWARE_RENDER=1 (vsync only on the GPU path)
// [ ] alpha masks (a mask is a clip rectangle); textures sample clamped (repeat by splitting quads)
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
        SDL_Texture* texture = nullptr;
        Vec2 size;
    };
    TextureId AddTexture(SDL_Surface* surface, std::string_view what); // takes the surface

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // headless frame
    SDL_Texture* m_canvas = nullptr;  // windowed frame, kept for screenshots
    bool m_isSoftware = false;
    bool m_hasFrame = false;
    bool m_warnedUnknownTexture = false;
    bool m_warnedInvalidCommand = false;
    Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    SpriteLookup m_lookup;
    std::map<TextureId, Texture> m_textures;
    std::map<std::string, TextureId> m_cache; // "name@WxH" -> id (0 = known missing or broken)
    TextureId m_nextId = 1;
    std::vector<std::uint32_t> m_order;
    std::vector<SDL_Vertex> m_scratch;
};

} // namespace eng
