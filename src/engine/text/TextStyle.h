#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/text/FontRef.h"

namespace eng
{

enum class HAlign : std::uint8_t
{
    Left,
    Center,
    Right,
};

enum class VAlign : std::uint8_t
{
    Top,
    Middle,
    Bottom,
};

// Paragraph direction; Auto takes it from the first letter with a direction (left to right when there is none).
// Text is expected in logical (typed) order. DisplayOrder is for text some other code already reordered for a
// left-to-right component: it is drawn as given, left to right (wrapped lines then read in the wrong order).
enum class TextDirection : std::uint8_t
{
    Auto,
    LeftToRight,
    RightToLeft,
    DisplayOrder,
};

// Which regional glyph forms a CJK font collection shows for Han characters (its face index).
enum class CjkVariant : std::uint8_t
{
    Japanese,
    Korean,
    SimplifiedChinese,
    TraditionalChinese,
};

// How to lay a text out. Sizes are pixels; the box is where the label sits (0 = unbounded on that axis).
struct TextStyle
{
    int sizePx = 24;   // font size (em height at 72 dpi)
    Color color;       // base colour; markup colours replace it
    int outlinePx = 0; // outline width around every glyph, 0 = none
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool bold = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    int boxWidth = 0; // wraps to this width when wrap is set
    int boxHeight = 0;
    bool wrap = true;
    bool bestFit = false; // shrink from maxSizePx down to minSizePx until the text fits the box
    int minSizePx = 8;
    int maxSizePx = 0;        // 0 = sizePx
    float lineSpacing = 1.0f; // multiple of the line height
    bool markup = true;       // resolve [..] tags
    TextDirection direction = TextDirection::Auto;
    CjkVariant cjk = CjkVariant::Japanese;
    FontRef font; // tried first for every character it has a glyph for; the script chains draw the rest
};

} // namespace eng
