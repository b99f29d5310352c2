#pragma once
#include <cstdint>
#include <vector>

namespace eng
{

// Rasterised text: RGBA, 8 bits per channel, straight (not premultiplied) alpha, top row first.
struct TextImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint8_t AlphaAt(int x, int y) const // 0 outside the image
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                    3];
    }
};

} // namespace eng
