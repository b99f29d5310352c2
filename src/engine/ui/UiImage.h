#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace eng
{

enum class ImageType : std::uint8_t
{
    Simple,
    Sliced,
    Filled
};
enum class FillMethod : std::uint8_t
{
    Horizontal,
    Vertical
};
enum class FillOrigin : std::uint8_t
{
    Start,
    End
}; // left or bottom / right or top

// Sprite edges that a sliced image keeps unstretched, in sprite pixels (one pixel = one canvas unit).
struct SliceBorder
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// A sprite by name over the element's rectangle: stretched (Simple), 9-sliced (Sliced: corners keep their size,
// edges and centre stretch) or cut to a fill amount (Filled). No sprite draws a plain coloured rectangle.
class UiImage final : public ComponentT<UiImage, Graphic>
{
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    SliceBorder border;
    bool fillCenter = true; // Sliced: false leaves the middle empty
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.0f;     // 0..1, Filled only
    bool preserveAspect = false; // Simple and Filled: fit the sprite inside the rectangle
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};

    // The sprite's own size in pixels (from the canvas context's renderer); {0, 0} when unknown or missing.
    [[nodiscard]] Vec2 NativeSize() const;
    // Sizes the rectangle to the sprite's own size; false (nothing changes) when that size is unknown.
    bool SetNativeSize();
    // Room for names of up to `length` characters in the sprite and in the copies the draw keeps: a pooled image
    // that switches between sprites then never allocates.
    void ReserveSpriteNames(std::size_t length)
    {
        sprite.reserve(length);
        m_cachedSprite.reserve(length);
        m_nativeFor.reserve(length);
    }

protected:
    void DrawGraphic(const DrawArgs& args) override;

private:
    TextureId TextureFor(const DrawArgs& args, int pixelWidth, int pixelHeight);
    void DrawSliced(const DrawArgs& args);

    // The last texture asked for, so a steady frame does not look the sprite up again.
    std::string m_cachedSprite;
    int m_cachedW = -1;
    int m_cachedH = -1;
    TextureId m_cachedTexture = 0;
    mutable std::string m_nativeFor; // the sprite m_native was measured for
    mutable Vec2 m_native;
    mutable bool m_hasNative = false;
};

} // namespace eng
