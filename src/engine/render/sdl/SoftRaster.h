#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

// A rasteriser for the triangles the software renderer draws, writing the very pixels SDL's own triangle code
// writes (same vertex snapping, edge functions, fill rule, texel rounding and blend arithmetic) at a fraction of
// its cost: SDL divides twice per pixel for the texel and decodes every pixel through its format; this steps the
// quotients along each row and fills only each row's covered span.
// [x] textured triangles, blend mode BLEND, uniform or per-vertex colour and alpha; untinted copies (NONE)
// [x] plain triangles blended over the frame as SDL blends them (x86-64 only, where SDL's blitter is known)
// [x] 32-bit pixels of 8-bit channels, alpha or none, for the frame and the texels
// [x] the logical screen's scale and letterbox offset, and clip rectangles, as SDL maps them
// [ ] other formats, other blend modes, draws SDL would turn into rectangle copies, coordinates far off screen and
//     sums SDL would overflow: DrawGeometry refuses them and the caller hands them to SDL
// [x] one departure, on purpose: texel sums SDL wraps in 32 bits are kept whole (see SetSdlTexelWrap)
namespace eng::soft
{

// Where the channels of a 32-bit pixel with 8 bits each sit (bit shifts); without alpha its byte is written 0.
struct Layout
{
    std::uint8_t r = 16;
    std::uint8_t g = 8;
    std::uint8_t b = 0;
    std::uint8_t a = 24;
    bool hasAlpha = true;
    friend constexpr bool operator==(const Layout&, const Layout&) = default;
};
[[nodiscard]] std::optional<Layout> LayoutOf(Uint32 sdlFormat); // nullopt for pixels this cannot draw

struct Canvas // the frame drawn into
{
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int w = 0;
    int h = 0;
    Layout layout;
};

// The texels of one texture row that are not fully clear: [first, end), empty when the whole row is clear.
struct TexelSpan
{
    std::uint16_t first = 0;
    std::uint16_t end = 0;
};

struct Texels // a texture's pixels, read only
{
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int w = 0;
    int h = 0;
    Layout layout;
    // One span per row (h of them), or null. Sprites are mostly clear round their shape (eyes, sparkles, the
    // corners of a piece): where a row's texels are known clear, they are not fetched.
    const TexelSpan* spans = nullptr;
};

// Each row's span of texels that are not fully clear; empty for texels without alpha or too wide to say.
void FindTexelSpans(const Texels& tex, std::vector<TexelSpan>& spans);

// How the renderer maps logical coordinates onto the output: scale, then offset by the viewport's corner.
struct Mapping
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_Rect viewport{};
};

// SDL's letterboxed logical size on an output of outW x outH pixels.
[[nodiscard]] Mapping LogicalMapping(int outW, int outH, int logicalW, int logicalH);
// The output pixels a clip rectangle in logical pixels (null = none) leaves to draws on a canvas of w x h.
[[nodiscard]] SDL_Rect OutputClip(const SDL_Rect* logicalClip, const Mapping& m, int w, int h);

// True when SDL's software renderer would take two of these triangles for one upright rectangle of one colour and
// copy or fill it as a rectangle instead, with other rounding (the same tests as SDL's, in the same order).
[[nodiscard]] bool BecomesRectangle(const SDL_Vertex* vertices, const int* indices, int indexCount);

// How SDL's software renderer takes a list of triangles apart: runs of triangles it rasterises, and pairs it copies
// or fills as one rectangle, in drawing order (indices into the index list).
struct Piece
{
    int first = 0;
    int count = 0;
    bool rectangle = false;
};
void SdlPieces(const SDL_Vertex* vertices, const int* indices, int indexCount, std::vector<Piece>& out);

// Rows are drawn eight pixels at a time where the CPU can (AVX2), one at a time otherwise; both write the same
// bytes. SetVectorRows(false) draws one at a time, to compare; it returns whether they were on before.
[[nodiscard]] bool VectorRowsAvailable();
bool SetVectorRows(bool on);

// SDL's 32-bit texel sums wrap on large triangles of wide textures and read the wrong texels (a seam down a
// backdrop at 1080 x 1920); ours draws the texels meant. SetSdlTexelWrap(true) wraps as SDL does, to compare
// byte for byte with it; it returns whether it was on before.
bool SetSdlTexelWrap(bool on);

enum class Blend
{
    Alpha, // SDL_BLENDMODE_BLEND on the texture, or on the renderer for plain draws
    Copy,  // SDL_BLENDMODE_NONE on an untinted texture of the canvas's own format: texels copied as they are
};

// Draws indexed triangles as SDL_RenderGeometry would on a software renderer. False, and nothing drawn, for
// anything it does not draw exactly as SDL would: the caller then hands the same call to SDL.
[[nodiscard]] bool DrawGeometry(const Canvas& canvas, const SDL_Rect& clip, const Mapping& mapping,
                                const Texels* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, Blend blend = Blend::Alpha);

} // namespace eng::soft
