/*
 * Computes a rectangle's size and local position from its anchors, pivot and offsets. Size is
 * pulled upwards, each rectangle asking its parent's, while positions are pushed downwards by
 * ApplyTree. Setters store their values, drop sizes remembered for the draw when the size may
 * change, and then lay out again. Apply remembers the position it wrote, so that a later move made
 * by other code can be told apart and kept.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace eng
{

namespace
{

Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

} // namespace

// A RectTransform takes precedence over a Canvas on the same object. With neither, the empty
// rectangle leaves a child's size as its size delta alone.
Rect RectTransform::ParentRectOf(const Object* o)
{
    if (!o) return {};
    if (const RectTransform* rt = o->Get<RectTransform>()) return rt->GetRect();
    if (const Canvas* c = o->Get<Canvas>()) return c->GetRect();
    return {};
}

RectTransform& RectTransform::Ensure(Object& o)
{
    if (RectTransform* rt = o.Get<RectTransform>()) return *rt;
    return o.Add<RectTransform>();
}

Vec2 RectTransform::AnchoredPosition() const
{
    // Whatever the local position has moved since the last write counts as part of the anchored
    // position: anchored 10, written 110 and a local x of 115 now give 15.
    if (!m_hasWritten) return m_anchored;
    const Vec3 local = GetObject().LocalPosition();
    return {m_anchored.x + (local.x - m_written.x), m_anchored.y + (local.y - m_written.y)};
}

Vec2 RectTransform::OffsetMin() const { return Sub(AnchoredPosition(), Mul(m_sizeDelta, m_pivot)); }

Vec2 RectTransform::OffsetMax() const
{
    return Add(AnchoredPosition(), Mul(m_sizeDelta, {1.0f - m_pivot.x, 1.0f - m_pivot.y}));
}

void RectTransform::SetAnchorMin(Vec2 v)
{
    m_anchorMin = v;
    // Old sizes must be forgotten before the layout, because Apply on the children reads this
    // rectangle's Size.
    Resized();
    ApplyTree();
}

void RectTransform::SetAnchorMax(Vec2 v)
{
    m_anchorMax = v;
    Resized();
    ApplyTree();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max)
{
    m_anchorMin = min;
    m_anchorMax = max;
    Resized();
    ApplyTree();
}

void RectTransform::SetPivot(Vec2 v)
{
    m_pivot = v;
    Resized();
    ApplyTree(); // children hang off the rectangle's corner, which moved
}

void RectTransform::SetSizeDelta(Vec2 v)
{
    m_sizeDelta = v;
    Resized();
    ApplyTree();
}

void RectTransform::SetAnchoredPosition(Vec2 v)
{
    m_anchored = v;
    // This must precede Apply, which would otherwise add the outside move to the new value. The
    // size does not change, so the rectangles below keep their local places and need no layout.
    m_hasWritten = false; // the new value replaces any move made elsewhere
    Apply();
}

void RectTransform::SetOffsetMin(Vec2 v)
{
    const Vec2 anchored = AnchoredPosition();
    // How far the corner has to move. With size delta 100, pivot 0.5 and anchored 0 the lower
    // corner is at -50; setting -30 gives a shift of 20, size delta 80 and anchored 10, so the
    // upper corner stays at 50.
    const Vec2 shift = Sub(v, Sub(anchored, Mul(m_sizeDelta, m_pivot)));
    m_sizeDelta = Sub(m_sizeDelta, shift);
    m_anchored = Add(anchored, Mul(shift, {1.0f - m_pivot.x, 1.0f - m_pivot.y}));
    m_hasWritten = false;
    Resized();
    ApplyTree();
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    const Vec2 anchored = AnchoredPosition();
    const Vec2 shift = Sub(v, Add(anchored, Mul(m_sizeDelta, {1.0f - m_pivot.x, 1.0f - m_pivot.y})));
    m_sizeDelta = Add(m_sizeDelta, shift);
    // Growth is shared by the pivot here: in the same layout, moving the upper corner from 50 to
    // 70 gives size delta 120 and anchored 10, and the lower corner stays at -50.
    m_anchored = Add(anchored, Mul(shift, m_pivot));
    m_hasWritten = false;
    Resized();
    ApplyTree();
}

void RectTransform::SetSize(Vec2 size)
{
    const Rect parent = ParentRectOf(GetObject().Parent());
    // The reverse of Size: for a width of 300 in a parent 400 wide with anchors 0 and 1, the delta
    // is -100. With anchors apart, the size still follows later changes of the parent.
    m_sizeDelta = {size.x - parent.w * (m_anchorMax.x - m_anchorMin.x),
                   size.y - parent.h * (m_anchorMax.y - m_anchorMin.y)};
    Resized();
    ApplyTree();
}

void RectTransform::Stretch()
{
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_sizeDelta = {};
    m_anchored = {};
    m_hasWritten = false;
    Resized();
    ApplyTree();
}

Vec2 RectTransform::Size() const
{
    const std::uint64_t key = GetObject().GetScene().DrawKey();
    if (m_size.Holds(key)) return m_size.value;
    // This climbs the chain, as the parent's GetRect calls its own Size, until it meets a Canvas
    // or a parent without a rectangle.
    const Rect parent = ParentRectOf(GetObject().Parent());
    const Vec2 size{parent.w * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                    parent.h * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    if (key != 0) m_size.Keep(key, size);
    return size;
}

void RectTransform::Resized() { GetScene().ForgetDrawMemos(); }

Rect RectTransform::GetRect() const
{
    const Vec2 size = Size();
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const
{
    // The point between the two anchors that the pivot picks, in the parent's local space.
    const float ax = m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x;
    const float ay = m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y;
    // The parent's x and y are relative to its own pivot: for x = -200, w = 400 and anchors 0.2
    // and 0.8 with pivot 0.5, ax is 0.5 and the reference is 0.
    return {parent.x + parent.w * ax, parent.y + parent.h * ay};
}

void RectTransform::Apply()
{
    Object& o = GetObject();
    // Takes in a move made elsewhere before m_written is replaced below; afterwards the difference
    // would be lost. Repeating Apply with nothing changed therefore leaves the object where it is.
    m_anchored = AnchoredPosition();
    const Vec2 ref = AnchorReference(ParentRectOf(o.Parent()));
    Vec3 local = o.LocalPosition();
    local.x = ref.x + m_anchored.x;
    local.y = ref.y + m_anchored.y;
    o.SetLocalPosition(local);
    m_written = {local.x, local.y};
    m_hasWritten = true;
}

void RectTransform::ApplyBelow(Object& o)
{
    for (Object* child : o.Children())
    {
        // A hidden branch (a closed window, a recycled row) is laid out when it shows again: every way back to the
        // screen (the next draw, the next press) lays the canvas out first, and the map keeps hundreds hidden.
        if (child->Destroyed() || !child->ActiveSelf()) continue;
        // A child without a rectangle is passed through, and the ones below it are still laid out.
        if (RectTransform* rt = child->Get<RectTransform>()) rt->Apply();
        ApplyBelow(*child);
    }
}

void RectTransform::ApplyTree()
{
    Apply();
    ApplyBelow(GetObject());
}

void RectTransform::GetCanvasCorners(Vec3 (&corners)[4]) const
{
    const Affine m = GetObject().WorldMatrix();
    const Rect r = GetRect();
    corners[0] = m.Apply({r.x, r.y, 0.0f});
    corners[1] = m.Apply({r.x + r.w, r.y, 0.0f});
    corners[2] = m.Apply({r.x + r.w, r.y + r.h, 0.0f});
    corners[3] = m.Apply({r.x, r.y + r.h, 0.0f});
}

} // namespace eng
