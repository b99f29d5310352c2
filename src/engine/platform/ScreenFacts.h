#pragma once

namespace eng
{

// What the game knows of the screen it is shown on, in whole output pixels: the resolution is the whole output
// (the window), the screen is the part of it the game's picture fills. A portrait picture letterboxed into a
// window of another shape fills less than the window; the game sizes its cameras from the screen.
struct ScreenFacts
{
    int resolutionWidth = 0;
    int resolutionHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;

    // An output of the given pixels showing a picture of logicalWidth x logicalHeight scaled to fit, centred.
    // An empty output (a minimised window) has an empty screen.
    [[nodiscard]] static ScreenFacts Letterboxed(int outputWidth, int outputHeight, float logicalWidth,
                                                 float logicalHeight);
    friend bool operator==(const ScreenFacts&, const ScreenFacts&) = default;
};

} // namespace eng
