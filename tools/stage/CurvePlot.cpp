/*
 * Draws a difficulty curve into an in-memory SDL surface and saves it as a PNG. Lines and digits
 * are all built from filled rectangles, so no font is needed. Stage numbers map linearly to x and
 * attempts logarithmically to y. Painting runs from back to front (bands, grid, axes, curve),
 * because later fills cover earlier ones.
 */
#include "CurvePlot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace m3
{

namespace
{

constexpr int kLeft = 56;
constexpr int kRight = 16;
constexpr int kTop = 16;
constexpr int kBottom = 36;
constexpr int kPlotHeight = 360;
constexpr double kMaxAttempts = 40.0;

// Digits 0-9 as 3×5 bitmaps, one row per three bits, top row first.
constexpr unsigned short kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// Borrows the surface: the unique_ptr in WriteCurvePng owns it and must outlive the canvas.
struct Canvas
{
    SDL_Surface* surface;
    void Fill(int x, int y, int w, int h, Uint32 rgb) const
    {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    void Line(int x0, int y0, int x1, int y1, Uint32 rgb) const
    {
        // The longer axis sets the step count, so the pixels leave no gap; the minimum of 1 avoids
        // dividing by zero when both ends coincide.
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int k = 0; k <= steps; ++k)
            Fill(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, 1, 1, rgb);
    }
    void Number(int x, int y, int value, Uint32 rgb) const // x is the right edge
    {
        // The value must not be negative, as the table holds digits only. A digit is 6 pixels wide
        // in an 8 pixel cell, so 40 with x = 50 starts at 34.
        const std::string text = std::to_string(value);
        int at = x - static_cast<int>(text.size()) * 8;
        for (char c : text)
        {
            const unsigned short bits = kDigits[c - '0'];
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (bits & (1u << (14 - (row * 3 + col)))) Fill(at + col * 2, y + row * 2, 2, 2, rgb);
            at += 8;
        }
    }
};

int YOf(double attempts)
{
    // The clamp keeps the logarithm at 0 or above and brings infinity down to the top line. 1
    // lands at y = 376, 10 at 16 + 135 = 151 and 40 at 16.
    const double a = std::clamp(attempts, 1.0, kMaxAttempts);
    return kTop + static_cast<int>((1.0 - std::log(a) / std::log(kMaxAttempts)) * kPlotHeight);
}

} // namespace

bool WriteCurvePng(const std::vector<CurvePoint>& points, const std::filesystem::path& file, std::string& error)
{
    if (points.empty())
    {
        error = "no stages to draw";
        return false;
    }
    // The first and last points give the x range, so the points must come in ascending stage
    // order.
    const int first = points.front().stage;
    const int last = points.back().stage;
    // 300 stages get 4 pixels each; past 600 the minimum of 2 holds and the image grows wider
    // instead.
    const int perStage = std::max(2, 1200 / std::max(1, last - first + 1));
    const int width = kLeft + kRight + perStage * (last - first + 1);
    const int height = kTop + kPlotHeight + kBottom;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
    if (!surface)
    {
        error = SDL_GetError();
        return false;
    }
    const Canvas c{surface.get()};
    auto xOf = [&](int stage) { return kLeft + (stage - first) * perStage + perStage / 2; };
    c.Fill(0, 0, width, height, 0xFFFFFF);
    // The arcs as bands, alternately shaded, each starting on a darker line.
    bool shade = false;
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        if (points[k].arcStart && k > 0) shade = !shade;
        const int x = kLeft + (points[k].stage - first) * perStage;
        c.Fill(x, kTop, perStage, kPlotHeight, shade ? 0xE8EEF6 : 0xF8F8F8);
        if (points[k].arcStart) c.Fill(x, kTop, 1, kPlotHeight, 0x9AA8BC);
    }
    for (const int a : {1, 2, 3, 5, 10, 20, 40})
    {
        const Uint32 colour = a == 3 ? 0xE0A040 : a == 10 ? 0xD05050 : 0xC8C8C8;
        c.Fill(kLeft, YOf(a), width - kLeft - kRight, 1, colour);
        c.Number(kLeft - 6, YOf(a) - 5, a, 0x404040);
    }
    // Starts at the first multiple of 50 in range: first = 1 gives 50, first = 51 gives 100.
    for (int s = (first + 49) / 50 * 50; s <= last; s += 50)
    {
        c.Fill(xOf(s), kTop + kPlotHeight, 1, 6, 0x404040);
        c.Number(xOf(s) + 8, kTop + kPlotHeight + 10, s, 0x404040);
    }
    c.Fill(kLeft, kTop + kPlotHeight, width - kLeft - kRight, 1, 0x404040);
    c.Fill(kLeft, kTop, 1, kPlotHeight, 0x404040);
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const int x = xOf(points[k].stage);
        const int y = YOf(points[k].attempts);
        // The curve breaks where an arc starts, so separate arcs are not joined.
        if (k > 0 && !points[k].arcStart) c.Line(xOf(points[k - 1].stage), YOf(points[k - 1].attempts), x, y, 0x5078B0);
        const Uint32 dot = std::isinf(points[k].attempts) ? 0xC02020 : points[k].arcStart ? 0x30A040 : 0x2050A0;
        c.Fill(x - 2, y - 2, 5, 5, dot);
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0)
    {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace m3
