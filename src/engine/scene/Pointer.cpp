/*
 * Finds the collider under a world point and sends the press hooks to its object's components.
 * Press, Move and HitTest share a cached list of active colliders with their inverse matrices,
 * rebuilt when the scene or its version changes. Press remembers its receiver by handle, Move
 * reports each change of the collider under the pointer, and Release goes back to the object where
 * the press began.
 */
#include "engine/scene/Pointer.h"

#include <cmath>

#include "engine/scene/Scene.h"

namespace eng
{

bool Collider::Contains(Vec2 world) const
{
    const Affine m = GetObject().WorldMatrix();
    const Vec3 local = m.Inverse().Apply({world.x, world.y, m.t.z});
    return ContainsLocal({local.x, local.y});
}

bool Collider::ContainsLocal(Vec2 local) const
{
    const float dx = local.x - offset.x;
    const float dy = local.y - offset.y;
    // A positive radius wins over size, and edges count as inside. With size (2, 1) and offset
    // (0.5, 0), the point (1.5, 0.5) gives dx 1 and dy 0.5, just a hit.
    if (radius > 0.0f) return dx * dx + dy * dy <= radius * radius;
    return std::fabs(dx) <= size.x * 0.5f && std::fabs(dy) <= size.y * 0.5f;
}

void PointerDispatcher::RefreshTargets(Scene& scene) const
{
    // Scene ids start at 1, so the initial 0 matches no scene and the first call builds the list.
    if (m_targetsScene == scene.Id() && m_targetsVersion == scene.Version()) return;
    m_targets.clear();
    for (Object* o : scene.Objects())
    {
        if (!o || !o->ActiveInHierarchy()) continue;
        const Collider* c = o->Get<Collider>();
        if (!c) continue;
        const Affine m = o->WorldMatrix();
        m_targets.push_back({o, c, m.Inverse(), m.t.z});
    }
    m_targetsScene = scene.Id();
    m_targetsVersion = scene.Version();
}

Object* PointerDispatcher::HitTest(Scene& scene, Vec2 world) const
{
    RefreshTargets(scene);
    Object* best = nullptr;
    float bestZ = 0.0f;
    for (const Target& t : m_targets)
    {
        if (!t.collider->enabled) continue;
        const Vec3 local = t.inverse.Apply({world.x, world.y, t.z});
        if (!t.collider->ContainsLocal({local.x, local.y})) continue;
        // On equal z the earlier object in creation order stays: depths 2, -1, -1 pick the second.
        if (!best || t.z < bestZ)
        {
            best = t.object;
            bestZ = t.z;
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
    // Size and activity are read again at each step, since a hook may add components or turn the
    // object off.
    for (std::size_t i = 0; i < comps.size() && o->ActiveInHierarchy(); ++i)
        fn(*comps[i]);
}
} // namespace

PointerInfo PointerDispatcher::Answered(const PointerInfo& p) const
{
    PointerInfo info = p;
    if (!info.uiAnswered) info.overUi = IsOverUi(p.screen);
    info.uiAnswered = true;
    return info;
}

void PointerDispatcher::Press(Scene& scene, const PointerInfo& p)
{
    m_isPressed = true;
    ++m_pressCount;
    m_pressed = {};
    m_over = {};
    const PointerInfo info = Answered(p);
    if (info.overUi) return;
    Object* hit = HitTest(scene, p.world);
    if (!hit) return;
    m_pressed = hit->GetHandle();
    // Set before the hooks run, so a Move on the same collider sends no OnPressEnter.
    m_over = m_pressed;
    Send(hit, [&](Component& c) { c.OnPressBegin(info); });
}

void PointerDispatcher::Move(Scene& scene, const PointerInfo& p)
{
    if (!m_isPressed) return;
    Object* hit = HitTest(scene, p.world);
    const ObjectHandle now = hit ? hit->GetHandle() : ObjectHandle{};
    if (now == m_over) return;
    // Leaving to empty space clears this too, so coming back to the same collider enters it again.
    m_over = now;
    if (!hit) return;
    const PointerInfo info = Answered(p);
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
    const PointerInfo info = Answered(p);
    Send(began, [&](Component& c) { c.OnPressEnd(info); });
}

void PointerDispatcher::Reset()
{
    m_pressed = {};
    m_over = {};
    m_isPressed = false;
}

} // namespace eng
