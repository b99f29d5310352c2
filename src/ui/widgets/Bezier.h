#pragma once
#include "engine/core/Math.h"

namespace m3
{

// The quadratic Bezier point (1 - t)^2 S + 2t(1 - t) C + t^2 E; t is not clamped.
struct Bezier
{
    [[nodiscard]] static eng::Vec2 Bezier2(eng::Vec2 s, eng::Vec2 c, eng::Vec2 e, float t)
    {
        const float u = 1.0f - t;
        return {u * u * s.x + 2.0f * t * u * c.x + t * t * e.x, u * u * s.y + 2.0f * t * u * c.y + t * t * e.y};
    }
    [[nodiscard]] static eng::Vec3 Bezier2(eng::Vec3 s, eng::Vec3 c, eng::Vec3 e, float t)
    {
        const float u = 1.0f - t;
        return {u * u * s.x + 2.0f * t * u * c.x + t * t * e.x, u * u * s.y + 2.0f * t * u * c.y + t * t * e.y,
                u * u * s.z + 2.0f * t * u * c.z + t * t * e.z};
    }
};

} // namespace m3
