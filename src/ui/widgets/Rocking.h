#pragma once
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "ui/widgets/WorldObjectAnimation.h"

namespace m3
{

// A swing about z: after DelayTime and RepeatTime it turns to RotateZ_Min in RepeatTime, then to RotateZ_Max in
// RepeatTime, and while IsLoop it starts over (one cycle: DelayTime + 2 x RepeatTime). Hiding it stops it and
// puts the position back.
class Rocking final : public eng::ComponentT<Rocking, WorldObjectAnimation>
{
public:
    eng::ObjectHandle Terget; // what turns; this object when unset
    int RotateZ_Max = 0;      // degrees
    int RotateZ_Min = 0;      // degrees
    float DelayTime = 0.0f;   // seconds before each swing
    float RepeatTime = 0.0f;  // seconds of each half swing

    [[nodiscard]] bool IsPlay() const override { return m_IsPlay; }
    void Actor() override;
    void Init();

    void OnCreated() override { m_StartPos = GetObject().LocalPosition(); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    eng::Routine RotateRight();
    eng::Routine RotateLeft();
    void RotateTargetTo(int z);

    eng::Vec3 m_StartPos;
    bool m_init = false;
};

} // namespace m3
