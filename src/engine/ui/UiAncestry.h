#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng
{

class Canvas;
class CanvasGroup;
class Object;

// What a UI element inherits from the objects above it.
struct UiAncestry
{
    Canvas* canvas = nullptr; // null: the element is not under a canvas and is neither drawn nor hit
    float alpha = 1.0f;       // product of the canvas groups' alphas
    bool interactable = true; // every canvas group above allows it
    bool blocksRaycasts = true;
    bool hasClip = false; // masks above clip it to `clip`, in the canvas's space
    Rect clip;
};

// Walks from o up to its canvas. Masks clip what lies below them, not themselves; groups act on their own object.
[[nodiscard]] UiAncestry ResolveUiAncestry(const Object& o);
// The canvas groups on o and above it, up to its canvas, nearest first (the ones ResolveUiAncestry combines).
void CanvasGroupsAbove(const Object& o, std::vector<const CanvasGroup*>& out);
[[nodiscard]] Rect IntersectRects(const Rect& a, const Rect& b); // empty (w = h = 0) when they do not meet
[[nodiscard]] bool RectContains(const Rect& r, Vec2 p);

} // namespace eng
