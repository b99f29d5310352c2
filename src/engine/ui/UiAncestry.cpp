/*
 * Works out what a UI element inherits by climbing from it to the nearest canvas, multiplying
 * alphas, combining flags and intersecting mask rectangles on the way. ResolveUiAncestry does the
 * whole climb on each call. UiAncestryCache splits it in two: the climb records which components
 * matter, and a second step reads their current values. Both must apply the same rules, so a
 * change to one belongs in the other too.
 */
#include "engine/ui/UiAncestry.h"

#include <algorithm>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteMask.h"

namespace eng
{

// An exact tag compare followed by static_cast is right only for a final class with its own tag: a
// subclass would carry another tag and be passed over. A kind added to the walks belongs in this
// assertion too.
template <class T> constexpr bool kTaggedExactly = std::is_final_v<T>&& HasOwnTypeTag<T>::value;
static_assert(kTaggedExactly<CanvasGroup> && kTaggedExactly<RectMask> && kTaggedExactly<SpriteMask> &&
              kTaggedExactly<Canvas>);

// {0, 0, 10, 10} and {5, 5, 10, 10} give {5, 5, 5, 5}. Rectangles that share only an edge count as
// not meeting.
Rect IntersectRects(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Points on any of the four edges count as inside.
bool RectContains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

UiAncestry ResolveUiAncestry(const Object& o)
{
    UiAncestry a;
    auto clipTo = [&a](const Rect& r)
    {
        // The first mask's rectangle is taken as it is, because intersecting with the default clip
        // would not describe any mask. Later ones can only shrink it.
        a.clip = a.hasClip ? IntersectRects(a.clip, r) : r;
        a.hasClip = true;
    };
    // Run for every element drawn and every button each frame: the four kinds looked for are final classes, so
    // their type tags tell them apart by a pointer compare, where dynamic_casts compared type names, and most
    // objects on the way up are passed by their tag bits alone.
    static const std::uint64_t kLookedFor =
        Object::TagBit(&kComponentTypeTag<CanvasGroup>) | Object::TagBit(&kComponentTypeTag<RectMask>) |
        Object::TagBit(&kComponentTypeTag<SpriteMask>) | Object::TagBit(&kComponentTypeTag<Canvas>);
    for (const Object* p = &o; p; p = p->Parent())
    {
        // The tag bits can only rule an object out; one that passes may still hold none of the
        // four, so its components are compared one by one.
        if (!p->MayHaveTags(kLookedFor)) continue;
        for (const auto& c : p->Components())
        {
            Component* comp = c.get();
            const void* tag = comp->TypeTag();
            if (tag == &kComponentTypeTag<CanvasGroup>)
            {
                const auto* g = static_cast<const CanvasGroup*>(comp);
                // Groups multiply: 0.5 on the element and 0.5 on a parent give 0.25. For the two
                // flags, a single false anywhere on the way up wins.
                a.alpha *= g->alpha;
                a.interactable = a.interactable && g->interactable;
                a.blocksRaycasts = a.blocksRaycasts && g->blocksRaycasts;
            }
            else if (tag == &kComponentTypeTag<RectMask>)
            {
                const auto* m = static_cast<const RectMask*>(comp);
                // A mask on the starting object is skipped, since it clips only what lies below
                // it.
                if (p != &o && m->enabled) clipTo(m->CanvasRect());
            }
            else if (tag == &kComponentTypeTag<SpriteMask>)
            {
                const auto* s = static_cast<const SpriteMask*>(comp);
                if (p != &o && s->enabled) clipTo(s->SpaceRect());
            }
            else if (tag == &kComponentTypeTag<Canvas>)
                a.canvas = static_cast<Canvas*>(comp); // the tree is the caller's; only the lookup is const
        }
        // Tested after the component loop, so groups and masks on the canvas object count whatever
        // their order beside the canvas.
        if (a.canvas) return a;
    }
    // No canvas was found up to the root: canvas stays null, though alpha, flags and clip hold
    // what was met.
    return a;
}

UiAncestry UiAncestryCache::Resolve(const Object& o)
{
    const std::uint64_t shape = o.GetScene().ShapeVersion();
    // The kept sources are raw pointers, so they may be read only while both the element and the
    // scene's shape version match.
    if (m_of != &o || m_shape != shape)
    {
        // The walk of ResolveUiAncestry, noting what it meets.
        m_of = nullptr;
        // m_of was cleared first and is set again only once the walk has fitted, so a partial list
        // is never taken for a valid one.
        m_canvas = nullptr;
        m_count = 0;
        static const std::uint64_t kLookedFor =
            Object::TagBit(&kComponentTypeTag<CanvasGroup>) | Object::TagBit(&kComponentTypeTag<RectMask>) |
            Object::TagBit(&kComponentTypeTag<SpriteMask>) | Object::TagBit(&kComponentTypeTag<Canvas>);
        bool fits = true;
        const auto note = [&](const Component* c, Kind kind)
        {
            // Six sources fit; a seventh is dropped and marks the list as unusable.
            if (m_count == kMaxSources)
            {
                fits = false;
                return;
            }
            m_sources[m_count++] = {c, kind};
        };
        for (const Object* p = &o; p && !m_canvas; p = p->Parent())
        {
            if (!p->MayHaveTags(kLookedFor)) continue;
            for (const auto& c : p->Components())
            {
                // Masks are noted even when disabled, because enabled is read on each call:
                // switching one on needs no new walk.
                Component* comp = c.get();
                const void* tag = comp->TypeTag();
                if (tag == &kComponentTypeTag<CanvasGroup>)
                    note(comp, Kind::Group);
                else if (tag == &kComponentTypeTag<RectMask> && p != &o)
                    note(comp, Kind::RectMask);
                else if (tag == &kComponentTypeTag<SpriteMask> && p != &o)
                    note(comp, Kind::SpriteMask);
                else if (tag == &kComponentTypeTag<Canvas>)
                    m_canvas = static_cast<Canvas*>(comp);
            }
        }
        // m_of is still null here, so the next call walks again as well.
        if (!fits) return ResolveUiAncestry(o);
        m_of = &o;
        m_shape = shape;
    }
    UiAncestry a;
    a.canvas = m_canvas;
    auto clipTo = [&a](const Rect& r)
    {
        a.clip = a.hasClip ? IntersectRects(a.clip, r) : r;
        a.hasClip = true;
    };
    // Values are read afresh each time, so a fading group or a moving mask shows at once without a
    // change of shape.
    for (int i = 0; i < m_count; ++i)
    {
        const Source& s = m_sources[i];
        switch (s.kind)
        {
        case Kind::Group:
        {
            const auto* g = static_cast<const CanvasGroup*>(s.component);
            a.alpha *= g->alpha;
            a.interactable = a.interactable && g->interactable;
            a.blocksRaycasts = a.blocksRaycasts && g->blocksRaycasts;
            break;
        }
        case Kind::RectMask:
            if (const auto* m = static_cast<const RectMask*>(s.component); m->enabled) clipTo(m->CanvasRect());
            break;
        case Kind::SpriteMask:
            if (const auto* m = static_cast<const SpriteMask*>(s.component); m->enabled) clipTo(m->SpaceRect());
            break;
        }
    }
    return a;
}

void CanvasGroupsAbove(const Object& o, std::vector<const CanvasGroup*>& out)
{
    // Earlier contents are dropped, so a caller can pass the same vector again and reuse its
    // storage.
    out.clear();
    static const std::uint64_t kLookedFor =
        Object::TagBit(&kComponentTypeTag<CanvasGroup>) | Object::TagBit(&kComponentTypeTag<Canvas>);
    for (const Object* p = &o; p; p = p->Parent())
    {
        if (!p->MayHaveTags(kLookedFor)) continue;
        bool canvas = false;
        for (const auto& c : p->Components())
        {
            const void* tag = c->TypeTag();
            if (tag == &kComponentTypeTag<CanvasGroup>) out.push_back(static_cast<const CanvasGroup*>(c.get()));
            // Only noted here and acted on after the loop, so a group listed after the canvas on
            // the same object is still collected.
            canvas = canvas || tag == &kComponentTypeTag<Canvas>;
        }
        if (canvas) return;
    }
}

} // namespace eng
