#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextImage.h"

namespace eng
{

// Coordinates below are pixels in the text image: origin at its top-left corner, y down.

// One visible character (or a character with the marks that sit on it): its cell in the image, for effects
// that move characters one by one (arched text).
struct TextGlyph
{
    int index = 0; // code point index in TextLayout::plainText
    char32_t codepoint = 0;
    int line = 0;
    Rect rect;             // advance width x line height
    float baseline = 0.0f; // y of the baseline
    Color color;
};

// A [url=id] span and the rectangles it covers, one per line it touches.
struct TextLink
{
    std::string id;
    std::vector<Rect> rects;
};

struct TextLine
{
    Rect rect; // ink-free line box: measured width x line height
    float baseline = 0.0f;
    int begin = 0; // code point range in plainText, trailing spaces excluded
    int end = 0;
    bool rtl = false; // paragraph direction of the line
};

struct TextLayout
{
    int sizePx = 0; // size used (after best fit)
    int width = 0;  // measured text block, outline excluded
    int height = 0;
    int outlinePx = 0;
    int imageWidth = 0; // width + 2 * outlinePx (0 for empty text)
    int imageHeight = 0;
    Vec2 offset; // the image's top-left corner relative to the box's (alignment applied; without a box, to the anchor)
    bool fits = true;         // false when the text is larger than the box even at the smallest size
    bool rtl = false;         // direction of the first paragraph
    std::u32string plainText; // the text without markup
    std::vector<TextLine> lines;
    std::vector<TextGlyph> glyphs; // logical order, spaces left out
    std::vector<TextLink> links;
};

struct RenderedText
{
    TextLayout layout;
    TextImage image;
};

} // namespace eng
