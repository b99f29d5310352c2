/*
 * Rotates the creation-time offset by the negated z angle of the target on every late update,
 * leaving the current z position alone.
 */
#include "pieces/ShadowPos.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Object.h"

namespace m3
{

void ShadowPos::OnCreated() { pos = GetObject().LocalPosition(); }

void ShadowPos::LateUpdate(const eng::FrameTime&)
{
    const eng::Object* target = m_target ? m_target : GetObject().Parent();
    if (!target) return;
    // With the target at 90 degrees, an offset of (1, 0) becomes (0, -1), which the target's
    // rotation turns back to (1, 0).
    const float a = -target->LocalEuler().z * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    eng::Object& o = GetObject();
    o.SetLocalPosition({pos.x * c - pos.y * s, pos.x * s + pos.y * c, o.LocalPosition().z});
}

} // namespace m3
