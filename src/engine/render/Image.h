#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng
{

// RGBA8 pixels, rows top to bottom, 4 bytes per pixel, straight (not premultiplied) alpha.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    // True when the size is positive and the buffer holds exactly width * height pixels.
    [[nodiscard]] bool IsValid() const
    {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }
};

} // namespace eng
