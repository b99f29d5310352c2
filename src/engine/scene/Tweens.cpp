#include "engine/scene/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"

namespace eng
{
namespace
{

// Resolves the object each time: a tween may outlive it.
struct Ref
{
    Scene* scene;
    ObjectHandle handle;
    [[nodiscard]] Object* Get() const { return scene->Get(handle); }
};

Ref RefOf(Object& o) { return {&o.GetScene(), o.GetHandle()}; }

Tween Targeted(Object& o, Tween t) { return std::move(t.SetTarget(o.Key())); }

IColorTarget* ColorTargetOf(Object* o)
{
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (auto* t = dynamic_cast<IColorTarget*>(c.get())) return t;
    return nullptr;
}

// A vector property of an object from where it is when reached to an end: one node, no functions on the heap.
class VecNode final : public TweenNode
{
public:
    using Get = Vec3 (*)(const Object&);
    using Set = void (*)(Object&, Vec3);
    VecNode(Ref ref, float duration, Vec3 end, Get get, Set set)
        : m_ref(ref), m_duration(duration), m_end(end), m_get(get), m_set(set)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        if (Object* p = m_ref.Get()) m_from = m_get(*p);
    }
    void Apply(float eased, float) override
    {
        if (Object* p = m_ref.Get()) m_set(*p, Lerp(m_from, m_end, eased));
    }

private:
    Ref m_ref;
    float m_duration;
    Vec3 m_end;
    Vec3 m_from;
    Get m_get;
    Set m_set;
};

Tween VecTween(Object& o, float duration, Vec3 end, Vec3 (*get)(const Object&), void (*set)(Object&, Vec3))
{
    return Targeted(o, Tween(std::make_unique<VecNode>(RefOf(o), std::max(duration, 0.0f), end, get, set)));
}

// The colour of an object's first colour target from what it is when reached to an end. A node of its own so a
// blink that loops for seconds costs no function objects on the heap.
class ColorNode final : public TweenNode
{
public:
    ColorNode(Ref ref, float duration, Color end) : m_ref(ref), m_duration(duration), m_end(end) {}

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        if (IColorTarget* t = ColorTargetOf(m_ref.Get())) m_from = t->GetColor();
    }
    void Apply(float e, float) override
    {
        if (IColorTarget* t = ColorTargetOf(m_ref.Get()))
            t->SetColor({m_from.r + (m_end.r - m_from.r) * e, m_from.g + (m_end.g - m_from.g) * e,
                         m_from.b + (m_end.b - m_from.b) * e, m_from.a + (m_end.a - m_from.a) * e});
    }

private:
    Ref m_ref;
    float m_duration;
    Color m_end;
    Color m_from;
};

} // namespace

Tween MoveTo(Object& o, Vec3 worldEnd, float duration)
{
    return VecTween(
        o, duration, worldEnd, [](const Object& p) { return p.WorldPosition(); },
        [](Object& p, Vec3 v) { p.SetWorldPosition(v); });
}

Tween LocalMoveTo(Object& o, Vec3 localEnd, float duration)
{
    return VecTween(
        o, duration, localEnd, [](const Object& p) { return p.LocalPosition(); },
        [](Object& p, Vec3 v) { p.SetLocalPosition(v); });
}

Tween MoveToAtSpeed(Object& o, Vec3 worldEnd, float unitsPerSecond)
{
    Ref ref = RefOf(o);
    auto from = std::make_shared<Vec3>();
    return Targeted(o, Leaf(
                           0.0f,
                           [ref, from, worldEnd, unitsPerSecond]
                           {
                               Object* p = ref.Get();
                               if (!p) return 0.0f;
                               *from = p->WorldPosition();
                               return unitsPerSecond > 0.0f ? Distance(*from, worldEnd) / unitsPerSecond : 0.0f;
                           },
                           [ref, from, worldEnd](float e)
                           {
                               if (Object* p = ref.Get()) p->SetWorldPosition(Lerp(*from, worldEnd, e));
                           }));
}

Tween JumpTo(Object& o, Vec3 worldEnd, float jumpPower, int jumps, float duration)
{
    Ref ref = RefOf(o);
    auto from = std::make_shared<Vec3>();
    jumps = std::max(jumps, 1);
    return Targeted(o, Leaf(
                           duration,
                           [ref, from]
                           {
                               if (Object* p = ref.Get()) *from = p->WorldPosition();
                               return -1.0f;
                           },
                           [ref, from, worldEnd, jumpPower, jumps](float e)
                           {
                               Object* p = ref.Get();
                               if (!p) return;
                               Vec3 v = Lerp(*from, worldEnd, e);
                               v.y += jumpPower * std::fabs(std::sin(3.14159265f * static_cast<float>(jumps) * e));
                               p->SetWorldPosition(v);
                           }));
}

Tween ScaleTo(Object& o, Vec3 end, float duration)
{
    return VecTween(
        o, duration, end, [](const Object& p) { return p.LocalScale(); },
        [](Object& p, Vec3 v) { p.SetLocalScale(v); });
}

Tween ScaleTo(Object& o, float end, float duration) { return ScaleTo(o, Vec3{end, end, end}, duration); }

Tween ScaleAxisTo(Object& o, Axis axis, float end, float duration)
{
    Ref ref = RefOf(o);
    auto pick = [axis](Vec3& v) -> float& {
        return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
    };
    return Targeted(o, FloatTo(
                           [ref, pick]
                           {
                               Object* p = ref.Get();
                               Vec3 s = p ? p->LocalScale() : Vec3{};
                               return pick(s);
                           },
                           [ref, pick](float v)
                           {
                               if (Object* p = ref.Get())
                               {
                                   Vec3 s = p->LocalScale();
                                   pick(s) = v;
                                   p->SetLocalScale(s);
                               }
                           },
                           end, duration));
}

Tween LocalRotateTo(Object& o, Vec3 eulerEnd, float duration)
{
    return VecTween(
        o, duration, eulerEnd, [](const Object& p) { return p.LocalEuler(); },
        [](Object& p, Vec3 v) { p.SetLocalEuler(v); });
}

namespace
{
// A fixed pattern of directions, so a shake looks lively but every run is the same.
Vec3 ShakeDirection(int step)
{
    const float a = static_cast<float>(step) * 2.39996323f; // golden angle
    return {std::cos(a), std::sin(a), std::sin(a * 0.5f)};
}

Tween Shake(Object& o, float duration, Vec3 strength, int vibrato, bool rotation)
{
    Ref ref = RefOf(o);
    auto origin = std::make_shared<Vec3>();
    const int steps = std::max(1, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.01f)));
    return Targeted(o, Leaf(
                           duration,
                           [ref, origin, rotation]
                           {
                               if (Object* p = ref.Get()) *origin = rotation ? p->LocalEuler() : p->LocalPosition();
                               return -1.0f;
                           },
                           [ref, origin, strength, steps, rotation](float e)
                           {
                               Object* p = ref.Get();
                               if (!p) return;
                               Vec3 v = *origin;
                               if (e < 1.0f)
                               {
                                   const int step = static_cast<int>(e * static_cast<float>(steps));
                                   const Vec3 d = ShakeDirection(step);
                                   const float fade = 1.0f - e;
                                   v += Vec3{d.x * strength.x, d.y * strength.y, d.z * strength.z} * fade;
                               }
                               if (rotation)
                                   p->SetLocalEuler(v);
                               else
                                   p->SetLocalPosition(v);
                           }));
}
} // namespace

Tween ShakePosition(Object& o, float duration, Vec3 strength, int vibrato)
{
    return Shake(o, duration, strength, vibrato, false);
}

Tween ShakeRotation(Object& o, float duration, Vec3 strength, int vibrato)
{
    return Shake(o, duration, strength, vibrato, true);
}

Tween ColorTo(Object& o, Color end, float duration)
{
    return Targeted(o, Tween(std::make_unique<ColorNode>(RefOf(o), std::max(duration, 0.0f), end)));
}

Tween AlphaTo(Object& o, float end, float duration)
{
    Ref ref = RefOf(o);
    return Targeted(o, FloatTo(
                           [ref]
                           {
                               IColorTarget* t = ColorTargetOf(ref.Get());
                               return t ? t->GetColor().a : 0.0f;
                           },
                           [ref](float a)
                           {
                               if (IColorTarget* t = ColorTargetOf(ref.Get()))
                               {
                                   Color c = t->GetColor();
                                   c.a = a;
                                   t->SetColor(c);
                               }
                           },
                           end, duration));
}

} // namespace eng
