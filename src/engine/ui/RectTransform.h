#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawMemo.h"

namespace eng
{

class Object;

// The values that place a rectangle, for making one before it is on an object (templates, code).
struct RectLayout
{
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
};

// A rectangle laid out inside its parent's rectangle (a RectTransform's, or the canvas's). It owns the object's
// local x and y: they are computed from the anchors, the pivot and the anchored position. Rotation, scale and z
// stay the object's own. A move of the local position made elsewhere (a tween) is taken into the anchored
// position, so tweens of the transform and of the rectangle work together.
class RectTransform final : public ComponentT<RectTransform>
{
public:
    RectTransform() = default;
    explicit RectTransform(const RectLayout& layout) // laid out once its object is active
        : m_anchorMin(layout.anchorMin), m_anchorMax(layout.anchorMax), m_pivot(layout.pivot),
          m_sizeDelta(layout.sizeDelta), m_anchored(layout.anchoredPosition)
    {
    }

    [[nodiscard]] Vec2 AnchorMin() const { return m_anchorMin; } // 0..1 of the parent's rectangle
    [[nodiscard]] Vec2 AnchorMax() const { return m_anchorMax; }
    [[nodiscard]] Vec2 Pivot() const { return m_pivot; }         // 0..1 of the own rectangle: the local origin
    [[nodiscard]] Vec2 SizeDelta() const { return m_sizeDelta; } // size beyond the anchors' span
    [[nodiscard]] Vec2 AnchoredPosition() const;                 // pivot relative to the anchor reference point
    [[nodiscard]] Vec2 OffsetMin() const;                        // lower-left corner from the lower-left anchor
    [[nodiscard]] Vec2 OffsetMax() const;                        // upper-right corner from the upper-right anchor

    // Each setter lays this rectangle out at once, and the ones that change its size also the rectangles below.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v); // keeps the anchored position, so the rectangle moves around the pivot
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetOffsetMin(Vec2 v); // moves the lower-left corner only
    void SetOffsetMax(Vec2 v); // moves the upper-right corner only
    void SetSize(Vec2 size);   // the size delta that gives this size under the current anchors
    // Anchors at both corners of the parent, no offsets: the rectangle fills its parent.
    void Stretch();

    [[nodiscard]] Vec2 Size() const;    // computed from the parent's rectangle now
    [[nodiscard]] Rect GetRect() const; // in the object's local space: x, y = lower-left corner relative to the pivot
    // Corners lower-left, lower-right, upper-right, upper-left in the canvas's space (through every transform).
    void GetCanvasCorners(Vec3 (&corners)[4]) const;

    void Apply(); // writes the local x, y from the parent's rectangle as it is now
    void OnActivated() override { Apply(); }
    void ApplyTree(); // this rectangle, then every one below it, parents first

    // The rectangle that children of `o` are laid out in (local to `o`): its RectTransform's, its Canvas's, or an
    // empty one at the origin.
    [[nodiscard]] static Rect ParentRectOf(const Object* o);
    [[nodiscard]] static RectTransform& Ensure(Object& o); // the object's, added when missing
    static void ApplyBelow(Object& o);                     // lays out every rectangle under o

private:
    [[nodiscard]] Vec2 AnchorReference(const Rect& parent) const;

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
    Vec2 m_anchored;
    Vec2 m_written; // the local x, y this component wrote last
    bool m_hasWritten = false;
    mutable DrawMemo<Vec2> m_size; // Size() during a draw: every element below asks for it

    void Resized(); // a field the size hangs on changed: what a draw kept is no longer valid
};

} // namespace eng
