#pragma once
#include <cstdint>

namespace m3
{

// Which of the default sparkle's four particle systems play; a set of flag bits (core/Extensions.h helpers).
enum class ItemEffectType : std::uint8_t
{
    None = 0,
    Shine = 1,
    Ring = 2,
    Powder = 4,
    Flash = 8,
};

} // namespace m3
