/*
 * Builds the tweens that move, scale, rotate, shake and recolour scene objects. Each builder wraps
 * a node or a pair of functions that holds a handle instead of an object pointer, and marks the
 * tween with the object's key. The start value is read when the tween is reached, not when it is
 * built, so chained tweens continue from where the previous one ended. Each step then looks the
 * object up again and writes a blend of start and end; if the object is gone, the step does
 * nothing.
 */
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
    // A plain pointer that Get follows unchecked: the object may die before the tween, but the
    // scene must outlive it.
    Scene* scene;
    ObjectHandle handle;
    [[nodiscard]] Object* Get() const { return scene->Get(handle); }
};

Ref RefOf(Object& o) { return {&o.GetScene(), o.GetHandle()}; }

// Every public builder in this file passes through here, so all their tweens carry the key of the
// object they act on.
Tween Targeted(Object& o, Tween t) { return std::move(t.SetTarget(o.Key())); }

// The first match in component order wins, so on an object with two coloured components only the
// earlier one changes. Null is accepted, which lets callers pass the result of a handle lookup
// straight in.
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
    // The getter and setter are plain function pointers, so only lambdas without captures can be
    // passed; they receive the object as an argument instead.
    VecNode(Ref ref, float duration, Vec3 end, Get get, Set set)
        : m_ref(ref), m_duration(duration), m_end(end), m_get(get), m_set(set)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    // If the object is already gone the start value is not read, which does not matter because
    // Apply then has nothing to write to either.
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
    // A negative duration is treated as zero.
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
    // Writes all four channels, so it also overrides an alpha fade running on the same target;
    // AlphaTo is the one that leaves red, green and blue alone. Going from 0.2 to 1.0, a channel
    // stands at 0.4 when e is 0.25.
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

// A world move along an arc of hops; the hops' height is added to y. Travels and flights of play make one each.
class JumpNode final : public TweenNode
{
public:
    JumpNode(Ref ref, float duration, Vec3 end, float power, int jumps)
        : m_ref(ref), m_duration(duration), m_end(end), m_power(power), m_jumps(jumps)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        if (Object* p = m_ref.Get()) m_from = p->WorldPosition();
    }
    void Apply(float e, float) override
    {
        Object* p = m_ref.Get();
        if (!p) return;
        Vec3 v = Lerp(m_from, m_end, e);
        // The absolute sine gives one arch per jump. With power 3 and 2 jumps the extra height is
        // 3 at e = 0.25, 0 at 0.5, 3 at 0.75 and practically 0 at the end, so the object lands on
        // the target. Since e is the eased value, easing also shifts when the hops happen.
        v.y += m_power * std::fabs(std::sin(3.14159265f * static_cast<float>(m_jumps) * e));
        p->SetWorldPosition(v);
    }

private:
    Ref m_ref;
    float m_duration;
    Vec3 m_end;
    Vec3 m_from;
    float m_power;
    int m_jumps;
};

// One axis of the local scale; the other two are left to whatever else scales the object at the same time.
class ScaleAxisNode final : public TweenNode
{
public:
    ScaleAxisNode(Ref ref, float duration, Axis axis, float end)
        : m_ref(ref), m_duration(duration), m_end(end), m_axis(axis)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        Object* p = m_ref.Get();
        Vec3 s = p ? p->LocalScale() : Vec3{};
        m_from = Pick(s);
    }
    void Apply(float e, float) override
    {
        if (Object* p = m_ref.Get())
        {
            // Read afresh at each step: writing back a scale remembered from Begin would undo what
            // other tweens did to the other two axes.
            Vec3 s = p->LocalScale();
            Pick(s) = m_from + (m_end - m_from) * e;
            p->SetLocalScale(s);
        }
    }

private:
    // Returns a reference, so the same choice of axis serves the read in Begin and the write in
    // Apply.
    [[nodiscard]] float& Pick(Vec3& v) const { return m_axis == Axis::X ? v.x : m_axis == Axis::Y ? v.y : v.z; }
    Ref m_ref;
    float m_duration;
    float m_end;
    float m_from = 0.0f;
    Axis m_axis;
};

} // namespace

// Start and end are world positions, so the path stays put when a parent moves meanwhile.
// LocalMoveTo works in the parent's space and is carried along.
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

// The duration depends on the distance, which is known only once the tween is reached. The first
// function therefore stores the start position and returns the time: 10 units at 5 units per
// second take 2 seconds.
Tween MoveToAtSpeed(Object& o, Vec3 worldEnd, float unitsPerSecond)
{
    Ref ref = RefOf(o);
    // Shared by the two functions below: the first fills it in, the second blends from it.
    auto from = std::make_shared<Vec3>();
    return Targeted(o, Leaf(
                           0.0f,
                           [ref, from, worldEnd, unitsPerSecond]
                           {
                               Object* p = ref.Get();
                               if (!p) return 0.0f;
                               *from = p->WorldPosition();
                               // A speed of zero or less gives a duration of zero, which also
                               // avoids the division.
                               return unitsPerSecond > 0.0f ? Distance(*from, worldEnd) / unitsPerSecond : 0.0f;
                           },
                           [ref, from, worldEnd](float e)
                           {
                               if (Object* p = ref.Get()) p->SetWorldPosition(Lerp(*from, worldEnd, e));
                           }));
}

Tween JumpTo(Object& o, Vec3 worldEnd, float jumpPower, int jumps, float duration)
{
    // At least one jump, because zero would make the sine term vanish and leave a flat slide.
    return Targeted(o, Tween(std::make_unique<JumpNode>(RefOf(o), std::max(duration, 0.0f), worldEnd, jumpPower,
                                                        std::max(jumps, 1))));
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
    return Targeted(o, Tween(std::make_unique<ScaleAxisNode>(RefOf(o), std::max(duration, 0.0f), axis, end)));
}

// The three angles are blended as plain numbers, with no search for the shorter way round: from
// 350 to 10 the angle passes 180 at the halfway point.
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
    // Step 0 gives (1, 0, 0), so a shake starts along x. Every component stays within -1 to 1,
    // which makes the strength the largest offset per axis.
    const float a = static_cast<float>(step) * 2.39996323f; // golden angle
    return {std::cos(a), std::sin(a), std::sin(a * 0.5f)};
}

// Shakes the local position (or the local angles) around where they were when reached, fading out.
class ShakeNode final : public TweenNode
{
public:
    ShakeNode(Ref ref, float duration, Vec3 strength, int steps, bool rotation)
        : m_ref(ref), m_duration(duration), m_strength(strength), m_steps(steps), m_rotation(rotation)
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        if (Object* p = m_ref.Get()) m_origin = m_rotation ? p->LocalEuler() : p->LocalPosition();
    }
    // Sets the stored origin plus an offset rather than adding to the current value, so the
    // offsets do not pile up. A tween of the same property running at the same time would be
    // overwritten, or overwrite this one.
    void Apply(float e, float) override
    {
        Object* p = m_ref.Get();
        if (!p) return;
        Vec3 v = m_origin;
        // At the end the bare origin is written, which returns the object exactly to where it
        // started.
        if (e < 1.0f)
        {
            // The direction holds for a whole step while the fade shrinks continuously. With 10
            // steps, e = 0.35 falls in step 3 with fade 0.65, so a strength of 2 reaches at most
            // 1.3.
            const int step = static_cast<int>(e * static_cast<float>(m_steps));
            const Vec3 d = ShakeDirection(step);
            const float fade = 1.0f - e;
            v += Vec3{d.x * m_strength.x, d.y * m_strength.y, d.z * m_strength.z} * fade;
        }
        if (m_rotation)
            p->SetLocalEuler(v);
        else
            p->SetLocalPosition(v);
    }

private:
    Ref m_ref;
    float m_duration;
    Vec3 m_strength;
    Vec3 m_origin;
    int m_steps;
    bool m_rotation;
};

Tween Shake(Object& o, float duration, Vec3 strength, int vibrato, bool rotation)
{
    // Vibrato counts direction changes per second: 10 over 0.5 seconds makes 5 steps. Very short
    // shakes still get one.
    const int steps = std::max(1, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.01f)));
    return Targeted(o,
                    Tween(std::make_unique<ShakeNode>(RefOf(o), std::max(duration, 0.0f), strength, steps, rotation)));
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
                                   // The colour is read again at each step and only its alpha
                                   // replaced, so a change made to the other channels during the
                                   // fade is kept.
                                   Color c = t->GetColor();
                                   c.a = a;
                                   t->SetColor(c);
                               }
                           },
                           end, duration));
}

} // namespace eng
