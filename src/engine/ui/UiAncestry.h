#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng
{

class Canvas;
class CanvasGroup;
class Component;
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

// ResolveUiAncestry for one element, asked again and again (every draw): while the tree keeps its shape the
// same few components (the groups and masks above it, its canvas) decide it, so the walk up is made again only
// when the shape changed, and otherwise only their values are read, in the order the walk met them.
class UiAncestryCache
{
public:
    [[nodiscard]] UiAncestry Resolve(const Object& o);

private:
    enum class Kind : std::uint8_t
    {
        Group,
        RectMask,
        SpriteMask,
    };
    struct Source
    {
        const Component* component = nullptr;
        Kind kind = Kind::Group;
    };
    static constexpr int kMaxSources = 6; // more above one element than this: walked every time
    const Object* m_of = nullptr;         // null: nothing kept
    std::uint64_t m_shape = 0;
    Canvas* m_canvas = nullptr;
    int m_count = 0;
    Source m_sources[kMaxSources];
};
// The canvas groups on o and above it, up to its canvas, nearest first (the ones ResolveUiAncestry combines).
void CanvasGroupsAbove(const Object& o, std::vector<const CanvasGroup*>& out);
[[nodiscard]] Rect IntersectRects(const Rect& a, const Rect& b); // empty (w = h = 0) when they do not meet
[[nodiscard]] bool RectContains(const Rect& r, Vec2 p);

} // namespace eng
