#pragma once
#include <cstdint>

namespace m3
{

// Squash-and-stretch strength of falling and landing.
enum class ItemHardness : std::uint8_t
{
    HARD = 0,
    NORMAL = 1,
    SOFT = 2,
};

} // namespace m3
