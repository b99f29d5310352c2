#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabelCache.h"
#include "engine/ui/UiPointerHandler.h"

namespace eng
{

class IRenderer;

// One character of a laid-out text as a quad in the object's local space, for effects that move characters one
// by one (arched text). Rebuilt flat each time the text is laid out again.
struct GlyphQuad
{
    Vec2 corners[4]; // lower-left, lower-right, upper-right, upper-left
    Rect uv;         // the character's cell in the text texture
    Color color;     // multiplies the text's colour (white = as rendered)
    int index = 0;   // code point index in the plain text
    char32_t codepoint = 0;
    int line = 0;
    float midX = 0.0f;     // local x of the cell's centre
    float baseline = 0.0f; // local y of its baseline
};

// A text label over the element's rectangle, laid out and rasterised by the text engine: a font chain per script,
// size and best fit, wrapping, alignment, outline and markup (colours, strike-through, links). Sizes in `style`
// are canvas units; the rectangle is the box. The texture is made once per change of the text, its style, its
// box or its colour; alpha changes (fades) do not rasterise again.
class UiText final : public ComponentT<UiText, Graphic>, public UiPointerHandler
{
public:
    UiText() = default;
    UiText(const UiText& other); // a copy renders its own texture; link handlers are not copied
    UiText& operator=(const UiText&) = delete;
    ~UiText() override; // releases the texture through the renderer that made it

    TextStyle style;            // colour and box come from the element; sizes are canvas units
    bool useGlyphQuads = false; // draw the quads of GlyphQuads() instead of one quad
    std::function<void(const std::string& linkId)> onLinkClick; // a click on a [url=id] span
    // When set, the rendered text comes from (and goes to) this cache: labels of recycled list items that show a
    // text again share one texture instead of rasterising it anew. Kept by copies.
    std::shared_ptr<TextLabelCache> labels;

    void SetText(std::string_view text);
    [[nodiscard]] const std::string& Text() const { return m_text; }
    // A number or a pattern through the text formatter: "N0" alone formats the first argument with thousands
    // separators; "{0:00}:{1:00}", "x{0}" and "+{0}" are patterns.
    template <class... Args> void SetFormatted(std::string_view pattern, const Args&... args)
    {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        SetFormattedList(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
    }
    void SetFormattedList(std::string_view pattern, std::span<const FormatArg> args);

    // Lays out and rasterises now when anything changed (the element must be under a canvas with a text engine);
    // true when it did.
    bool Rebuild();
    [[nodiscard]] const TextLayout* Layout() const;                         // null before the first layout
    [[nodiscard]] std::uint32_t Version() const { return m_cache.version; } // raised by each new layout
    [[nodiscard]] Rect ImageRect() const;                                   // where the text image lies, local units
    [[nodiscard]] TextureId Texture() const { return m_cache.texture; }
    [[nodiscard]] std::span<GlyphQuad> GlyphQuads() { return m_cache.quads; }
    void ResetGlyphQuads(); // back to the flat layout
    [[nodiscard]] std::optional<std::string> LinkAt(Vec2 local) const;

    [[nodiscard]] bool WantsPress() const override { return onLinkClick && Layout() && !Layout()->links.empty(); }
    void OnUiPointerClick(const UiPointerEvent& e) override;

protected:
    void DrawGraphic(const DrawArgs& args) override;

private:
    // Built state; a copy starts empty, so two labels never share (or free) one texture.
    struct Cache
    {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) = delete;

        IRenderer* renderer = nullptr; // made the texture
        TextureId texture = 0;
        bool built = false;
        std::string text;
        TextStyle style; // as sent to the engine: pixels, box and colour filled in
        Rect rect;
        float ppu = 1.0f;
        TextLayout layout;
        std::vector<GlyphQuad> quads;
        std::vector<GlyphQuad> flat;
        std::shared_ptr<const TextLabelCache::Entry> shared; // layout and texture when they come from `labels`
        std::uint32_t version = 0;
        bool warned = false;
    };
    void Release();
    void BuildQuads();
    [[nodiscard]] const TextLayout& CurrentLayout() const
    {
        return m_cache.shared ? m_cache.shared->layout : m_cache.layout;
    }

    std::string m_text;
    Cache m_cache;
};

} // namespace eng
