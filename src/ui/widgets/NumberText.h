#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace eng
{
class UiText;
}

namespace m3
{

// A label for numbers ("1,620", "+5", "60") drawn character by character from one rasterised strip of the
// characters numbers use, so a count that changes every frame lays nothing out and rasterises nothing. The strip
// is a hidden copy of a text label (font, size, colours and outline come from it) and may be shared by several
// number labels; the label itself keeps an empty text and stays the target of colour fades.
class NumberText final : public eng::ComponentT<NumberText, eng::Graphic>
{
public:
    // The characters numbers use; '\x01' stands for the narrow no-break space some languages group digits with.
    static constexpr std::string_view kCharacters = "0123456789,.+-%x\x01";

    eng::UiText* label = nullptr; // borrowed: its alpha (fades) and alignment apply
    eng::UiText* strip = nullptr; // borrowed: the rasterised characters; null draws nothing
    eng::Vec2 offset;             // local units the characters are drawn away from where the label puts them

    // Turns `label` into a number label: adds a NumberText on its object with a strip of its own (a hidden child).
    static NumberText& On(eng::UiText& label);
    // A hidden copy of `label` below `parent` showing the strip, for number labels that share one look.
    static eng::UiText& MakeStrip(const eng::UiText& label, eng::Object& parent);

    void SetText(std::string_view text);                      // characters outside kCharacters are dropped; 31 at most
    void SetNumber(long long value, bool thousands);          // decimal; grouped as the chosen language groups digits
    void SetNumber(std::string_view prefix, long long value); // "+5", "x3"
    [[nodiscard]] std::string_view Text() const { return {m_text.data(), m_length}; }

protected:
    void DrawGraphic(const DrawArgs& args) override;

private:
    struct Glyph
    {
        eng::Rect local; // the character with its outline, in the strip's local space
        eng::Rect uv;
        float advance = 0.0f;
        bool present = false;
    };
    void Measure();

    std::array<char, 32> m_text{};
    std::size_t m_length = 0;
    std::array<Glyph, kCharacters.size()> m_glyphs{};
    const eng::UiText* m_measured = nullptr;
    std::uint32_t m_measuredVersion = 0;
    float m_outline = 0.0f; // local units
};

} // namespace m3
