#pragma once
#include <cstdint>

namespace m3
{

// Kinds whose active objects the scene counts (`m_Count` of their class, see LiveCounted).
enum class LiveKind : std::uint8_t
{
    Chameleon,
    Donut,
    Food,
    JellyBear,
    Key,
    Mystery,
    Spiral,
    TimeBomb,
    IceCreamCreator,
    IceCream,
    Count
};

} // namespace m3
