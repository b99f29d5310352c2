#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace eng
{

class Camera2D;
struct Image;

// The bytes of one sprite file and its kind ("svg" or "png", lower case).
struct SpriteFile
{
    std::string bytes;
    std::string extension;
};

// Finds a sprite by name ("demo/star"); nullopt when there is none. The renderer logs the miss.
using SpriteLookup = std::function<std::optional<SpriteFile>(std::string_view spriteName)>;

// What the game draws through. Texture ids are never reused within one renderer; 0 means "no texture".
class IRenderer
{
public:
    virtual ~IRenderer() = default;

    virtual void SetSpriteLookup(SpriteLookup lookup) = 0;
    // A texture from RGBA pixels (text, generated images); 0 and a log line for an invalid image.
    [[nodiscard]] virtual TextureId TextureFromImage(const Image& image) = 0;
    // A sprite by name: SVG drawn at the given pixel size (0 = its own size; one side 0 keeps the aspect), PNG as
    // it is. Cached by name and size; 0 and one log line when it is missing or broken.
    [[nodiscard]] virtual TextureId LoadTexture(std::string_view spriteName, int pixelWidth = 0,
                                                int pixelHeight = 0) = 0;
    // Frees a texture made by TextureFromImage or LoadTexture (a cached sprite is loaded again when asked for).
    virtual void ReleaseTexture(TextureId id) = 0;
    [[nodiscard]] virtual Vec2 TextureSize(TextureId id) const = 0; // pixels; {0, 0} for an unknown id

    virtual void SetClearColor(Color color) = 0;
    // Draws one frame: commands by z descending, then submission order; World through `world`, Ui through `ui`.
    virtual void Draw(const DrawList& list, const Camera2D& world, const Camera2D& ui) = 0;
    // Writes the last drawn frame as a PNG of the logical screen's area at the output's pixel size; false (logged)
    // when it cannot.
    [[nodiscard]] virtual bool Screenshot(const std::filesystem::path& png) = 0;
    // Output pixels per logical pixel (2 in a 1080 x 1920 window): sprites and text are rasterised this much
    // finer than their logical size so that they are drawn one texel per pixel.
    [[nodiscard]] virtual float PixelScale() const = 0;
};

// Looks sprites up as "<folder>/<name>.svg", then ".png". Names that climb out of the folder are refused.
[[nodiscard]] SpriteLookup FolderSpriteLookup(std::filesystem::path folder);

} // namespace eng
