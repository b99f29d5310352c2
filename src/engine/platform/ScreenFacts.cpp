#include "engine/platform/ScreenFacts.h"

#include <algorithm>
#include <cmath>

namespace eng
{

ScreenFacts ScreenFacts::Letterboxed(int outputWidth, int outputHeight, float logicalWidth, float logicalHeight)
{
    ScreenFacts f;
    f.resolutionWidth = std::max(0, outputWidth);
    f.resolutionHeight = std::max(0, outputHeight);
    if (f.resolutionWidth == 0 || f.resolutionHeight == 0 || logicalWidth <= 0.0f || logicalHeight <= 0.0f) return f;
    const float scale = std::min(static_cast<float>(f.resolutionWidth) / logicalWidth,
                                 static_cast<float>(f.resolutionHeight) / logicalHeight);
    // Never wider or taller than the output: rounding must not invent a pixel the window lacks.
    f.screenWidth = std::min(f.resolutionWidth, static_cast<int>(std::lround(logicalWidth * scale)));
    f.screenHeight = std::min(f.resolutionHeight, static_cast<int>(std::lround(logicalHeight * scale)));
    return f;
}

} // namespace eng
