#include "engine/scene/Pointer.h"

#include <cmath>

#include "engine/scene/Scene.h"

namespace eng
{

bool Collider::Contains(Vec2 world) const
{
    const Affine m = GetObject().WorldMatrix();
    const Vec3 local = m.Inverse().Apply({world.x, world.y, m.t.z});
    const float dx = local.x - offset.x;
    const float dy = local.y - offset.y;
    if (radius > 0.0f) return dx * dx + dy * dy <= radius * radius;
    return std::fabs(dx) <= size.x * 0.5f && std::fabs(dy) <= size.y * 0.5f;
}

Object* PointerDispatcher::HitTest(Scene& scene, Vec2 world) const
{
    Object* best = nullptr;
    float bestZ = 0.0f;
    for (Object* o : scene.Objects())
    {
        if (!o || !o->ActiveInHierarchy()) continue;
        const Collider* c = o->Get<Collider>();
        if (!c || !c->enabled || !c->Contains(world)) continue;
        const float z = o->WorldPosition().z;
        if (!best || z < bestZ)
        {
            best = o;
            bestZ = z;
        }
    }
    return best;
}

namespace
{
template <class Fn> void Send(Object* o, Fn fn)
{
    if (!o) return;
    const auto& comps = o->Components();
    for (std::size_t i = 0; i < comps.size() && o->ActiveInHierarchy(); ++i)
        fn(*comps[i]);
}
} // namespace

void PointerDispatcher::Press(Scene& scene, const PointerInfo& p)
{
    m_isPressed = true;
    m_pressed = {};
    m_over = {};
    PointerInfo info = p;
    info.overUi = IsOverUi(p.screen);
    if (info.overUi) return;
    Object* hit = HitTest(scene, p.world);
    if (!hit) return;
    m_pressed = hit->GetHandle();
    m_over = m_pressed;
    Send(hit, [&](Component& c) { c.OnPressBegin(info); });
}

void PointerDispatcher::Move(Scene& scene, const PointerInfo& p)
{
    if (!m_isPressed) return;
    Object* hit = HitTest(scene, p.world);
    const ObjectHandle now = hit ? hit->GetHandle() : ObjectHandle{};
    if (now == m_over) return;
    m_over = now;
    if (!hit) return;
    PointerInfo info = p;
    info.overUi = IsOverUi(p.screen);
    Send(hit, [&](Component& c) { c.OnPressEnter(info); });
}

void PointerDispatcher::Release(Scene& scene, const PointerInfo& p)
{
    if (!m_isPressed) return;
    m_isPressed = false;
    Object* began = scene.Get(m_pressed);
    m_pressed = {};
    m_over = {};
    if (!began) return;
    PointerInfo info = p;
    info.overUi = IsOverUi(p.screen);
    Send(began, [&](Component& c) { c.OnPressEnd(info); });
}

void PointerDispatcher::Reset()
{
    m_pressed = {};
    m_over = {};
    m_isPressed = false;
}

} // namespace eng
