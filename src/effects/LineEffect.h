#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace m3
{

// An earlier line shot kept for old content; no ability plays it (the twin line shot replaced it). A coloured
// line sprite stretches along its y axis and fades over the second half; it returns to the pool after 1 s.
class LineEffect final : public eng::ComponentT<LineEffect>
{
public:
    enum class LineType : int
    {
        LineX = 0,
        LineY = 1,
        CrossLT = 2,
        CrossRT = 3,
    };
    static constexpr float kDepth = -1.5f;
    static constexpr float kDiagonalStretch = 1.4f;
    static constexpr float kLifetime = 1.0f;

    float scale_y = 30.0f;
    float scale_time = 1.2f;

    void Play(eng::Vec3 pos, LineType type, eng::Color color);
};

} // namespace m3
