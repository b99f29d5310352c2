#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace eng
{

// A stretch of text drawn with one font file.
struct FontRun
{
    int begin = 0; // code point range
    int end = 0;
    TextScript script = TextScript::Latin;
    std::string fontPath; // empty when no font has the glyphs
};

// Lays text out and rasterises it: font per script run, right-to-left paragraphs, wrapping, best fit, outline,
// markup, per-glyph cells. Single-threaded; keeps the fonts it opened until destroyed.
class TextEngine
{
public:
    TextEngine(); // system fonts
    explicit TextEngine(FontSet fonts);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    [[nodiscard]] bool IsReady() const; // the font library runs and some font opens
    [[nodiscard]] TextLayout Layout(std::string_view utf8, const TextStyle& style);
    [[nodiscard]] RenderedText Render(std::string_view utf8, const TextStyle& style);
    // The font runs of a text without markup, in logical order, for a label naming `font` (none = chains only).
    [[nodiscard]] std::vector<FontRun> SplitRuns(std::string_view utf8, CjkVariant cjk = CjkVariant::Japanese,
                                                 FontRef font = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
