#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace m3
{

// An earlier rainbow effect kept for old content; no ability plays it (the lightning line replaced it). It moves
// from one object to another, then swells the end object by 1.2 and shakes it sideways every frame.
class RainbowMoveEffect final : public eng::ComponentT<RainbowMoveEffect>
{
public:
    static constexpr float VibrationTime = 0.8f;
    static constexpr float kShake = 0.05f;
    static constexpr float kAfter = 1.4f; // returns this long after its move

    void Play(eng::Object& start, eng::Object& end, float time);
    void Update(const eng::FrameTime& time) override;

private:
    eng::ObjectHandle m_end;
    eng::Vec3 m_endRest{};
    bool m_shaking = false;
    bool m_right = false;
};

} // namespace m3
