// Sections: attachment | raycast | dispatch
#include "engine/ui/UiInput.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiAncestry.h"

namespace eng
{

// ---------------------------------------------------------------------------------------------------------------
// attachment

UiInput::~UiInput() { Detach(); }

void UiInput::Attach(Engine& engine)
{
    // A second Attach without this would save this object's own hook as the previous one, and the
    // hook would then call itself without end.
    Detach();
    m_engine = &engine;
    engine.Pointer().SetUiTest([this](Vec2 screen) { return m_engine && IsOverUi(m_engine->GetScene(), screen); });
    m_previousBeforeInput = engine.beforeInput;
    engine.beforeInput = [this]
    {
        // The earlier hook runs first, so pointer events it queues here still go out in this
        // frame's dispatch.
        if (m_previousBeforeInput) m_previousBeforeInput();
        if (m_engine) Dispatch(m_engine->GetScene());
    };
}

void UiInput::Detach()
{
    if (!m_engine) return;
    m_engine->Pointer().SetUiTest({});
    // Puts back the hook saved by Attach; one set on the engine in between is dropped. The
    // moved-from function has an unspecified value, so it is cleared explicitly.
    m_engine->beforeInput = std::move(m_previousBeforeInput);
    m_previousBeforeInput = nullptr;
    m_engine = nullptr;
}

void UiInput::QueuePointer(PointerPhase phase, PointerInfo info) { m_queue.push_back({false, phase, info, {}}); }

void UiInput::QueueWheel(Vec2 screen, Vec2 delta)
{
    m_queue.push_back({true, PointerPhase::Move, {{}, screen}, delta});
}

// ---------------------------------------------------------------------------------------------------------------
// raycast

struct UiInput::Walk
{
    Vec2 screen;
    Object* best = nullptr;
    float bestZ = 0.0f;
};

struct UiInput::Inherited
{
    const Canvas* canvas = nullptr;
    Vec2 point; // the screen point in the canvas's space
    bool blocks = true;
    bool hasClip = false;
    Rect clip;
};

// Depth-first walk in drawing order. `w` is shared by the whole walk and collects the best hit,
// while `in` is a copy: what an object adds to it holds for its own subtree and never leaks to its
// siblings.
void UiInput::Visit(Object& o, Walk& w, Inherited in)
{
    if (!o.ActiveInHierarchy()) return;
    if (Canvas* c = o.Get<Canvas>())
    {
        c->Layout(); // hits must see this frame's layout, not the last drawn one
        in.canvas = c;
        in.point = c->ScreenToCanvas(w.screen);
        // The clip gathered so far is in the outer canvas's space and cannot be compared with the
        // new point. A blocked state is kept across the nested canvas.
        in.hasClip = false;
    }
    // Nothing below sets this back to true, so a group deeper down cannot make its part of a
    // click-through subtree hittable again.
    if (const CanvasGroup* g = o.Get<CanvasGroup>(); g && !g->blocksRaycasts) in.blocks = false;
    // The clip tested here comes from the ancestors alone. The object's own masks are added
    // further down, so they limit its children but not its own graphics.
    if (in.canvas && in.blocks && (!in.hasClip || RectContains(in.clip, in.point)))
    {
        for (const auto& comp : o.Components())
        {
            const auto* g = dynamic_cast<const Graphic*>(comp.get());
            if (!g || !g->raycastTarget) continue;
            const Affine m = o.WorldMatrix();
            // The point is put on the object's own z plane, so the depth cancels out: an unrotated
            // object at z 5 gets a local z of 0, and only x and y decide the hit.
            const Vec3 local = m.Inverse().Apply({in.point.x, in.point.y, m.t.z});
            if (!g->HitsLocal({local.x, local.y})) continue;
            // The renderer draws far to near, then in submission order: the nearest, latest element is on top.
            if (!w.best || m.t.z <= w.bestZ)
            {
                // With z values of 2, 2 and 5 in visiting order, the second element wins: it ties
                // with the first and replaces it, and 5 is farther away.
                w.best = &o;
                w.bestZ = m.t.z;
            }
        }
    }
    if (in.canvas)
    {
        auto clipTo = [&in](const Rect& r)
        {
            in.clip = in.hasClip ? IntersectRects(in.clip, r) : r;
            in.hasClip = true;
        };
        if (const RectMask* m = o.Get<RectMask>(); m && m->enabled) clipTo(m->CanvasRect());
        if (const SpriteMask* s = o.Get<SpriteMask>(); s && s->enabled) clipTo(s->SpaceRect());
    }
    for (std::size_t i = 0; i < o.Children().size(); ++i)
        Visit(*o.Children()[i], w, in);
}

Object* UiInput::Raycast(Scene& scene, Vec2 screen)
{
    Walk w;
    w.screen = screen;
    for (std::size_t i = 0; i < scene.Roots().size(); ++i)
        Visit(*scene.Roots()[i], w, {});
    return w.best;
}

bool UiInput::IsOverUi(Scene& scene, Vec2 screen) { return Raycast(scene, screen) != nullptr; }

Object* UiInput::FrameRaycast(Scene& scene, Vec2 screen)
{
    // A miss is remembered too, which is why `valid` marks a usable entry and a null hit does not.
    for (const Remembered& r : m_remembered)
        if (r.valid && r.scene == scene.Id() && r.version == scene.Version() && r.screen == screen) return r.hit;
    Object* hit = Raycast(scene, screen); // lays the canvases out first, which may raise the version
    // The version is read after the raycast. The one from before would not match again if the
    // layout raised it, and every repeat would walk the scene anew.
    m_remembered[m_nextRemembered] = {true, scene.Id(), scene.Version(), screen, hit};
    // Slots are reused in a ring: with four entries, the fifth new point overwrites the first.
    m_nextRemembered = (m_nextRemembered + 1) % m_remembered.size();
    return hit;
}

void UiInput::Forget()
{
    for (Remembered& r : m_remembered)
        r.valid = false;
}

// ---------------------------------------------------------------------------------------------------------------
// dispatch

namespace
{

// The numbers follow the order of UiInput::Kind, which is private and so arrives as an int.
// Reordering that enum without this switch would send events to the wrong handlers.
bool Wants(const UiPointerHandler& h, int kind)
{
    switch (kind)
    {
    case 0:
        return h.WantsHover();
    case 1:
        return h.WantsPress();
    case 2:
        return h.WantsDrag();
    default:
        return h.WantsScroll();
    }
}

} // namespace

// Each kind climbs on its own, so one hit can have several targets: a button inside a scrolling
// list may take the press while the list takes the drag.
Object* UiInput::TargetFor(Object* hit, Kind kind)
{
    for (Object* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* h = dynamic_cast<const UiPointerHandler*>(c.get()); h && Wants(*h, static_cast<int>(kind)))
                return o;
    return nullptr;
}

void UiInput::Send(Object* target, Kind kind, const std::function<void(UiPointerHandler&)>& fn)
{
    if (!target) return;
    Forget(); // a handler may change what lies under the pointer in ways no object change shows
    const auto& comps = target->Components();
    // Size and active state are read again each round because a handler may add components or
    // deactivate the target; once it is inactive, its remaining handlers get nothing.
    for (std::size_t i = 0; i < comps.size() && target->ActiveInHierarchy(); ++i)
        if (auto* h = dynamic_cast<UiPointerHandler*>(comps[i].get()); h && Wants(*h, static_cast<int>(kind))) fn(*h);
}

void UiInput::Hover(Scene& scene, Object* hit, const UiPointerEvent& e)
{
    Object* now = TargetFor(hit, Kind::Hover);
    // The hovered object is kept as a handle, so one that has gone resolves to null here and
    // simply gets no exit event.
    Object* before = scene.Get(m_hover);
    if (now == before) return;
    m_hover = now ? now->GetHandle() : ObjectHandle{};
    Send(before, Kind::Hover, [&](UiPointerHandler& h) { h.OnUiPointerExit(e); });
    Send(now, Kind::Hover, [&](UiPointerHandler& h) { h.OnUiPointerEnter(e); });
}

void UiInput::Handle(Scene& scene, const Queued& q)
{
    const Vec2 screen = q.info.screen;
    UiPointerEvent e{screen, m_pressScreen, {screen.x - m_lastScreen.x, screen.y - m_lastScreen.y}, q.wheel};
    if (q.isWheel)
    {
        // A wheel event carries no movement. It also returns before m_lastScreen is updated, so
        // the next move's delta still counts from the last pointer event.
        e.delta = {};
        Send(TargetFor(FrameRaycast(scene, screen), Kind::Scroll), Kind::Scroll,
             [&](UiPointerHandler& h) { h.OnUiScroll(e); });
        return;
    }
    m_lastScreen = screen;
    bool forward = false;
    Object* under = nullptr; // what the UI found under the event: the world's over-UI answer for it
    switch (q.phase)
    {
    case PointerPhase::Down:
    {
        Object* hit = FrameRaycast(scene, screen);
        under = hit;
        Hover(scene, hit, e);
        m_pressScreen = screen;
        e.pressScreen = screen;
        e.delta = {};
        m_dragging = false;
        // The hit decides, not a handler: a plain raycast target keeps the press from the world
        // even if no object above it wants presses.
        m_uiPress = hit != nullptr;
        m_worldPress = !m_uiPress;
        forward = m_worldPress;
        Object* press = TargetFor(hit, Kind::Press);
        Object* drag = TargetFor(hit, Kind::Drag);
        // Both targets are stored before the down handler runs, so changes it makes to the
        // hierarchy cannot redirect the rest of this press.
        m_pressTarget = press ? press->GetHandle() : ObjectHandle{};
        m_dragTarget = drag ? drag->GetHandle() : ObjectHandle{};
        Send(press, Kind::Press, [&](UiPointerHandler& h) { h.OnUiPointerDown(e); });
        break;
    }
    case PointerPhase::Move:
    {
        under = FrameRaycast(scene, screen);
        Hover(scene, under, e);
        forward = !m_uiPress;
        if (!m_uiPress) break;
        Object* drag = scene.Get(m_dragTarget);
        if (!m_dragging && drag)
        {
            const float dx = screen.x - m_pressScreen.x, dy = screen.y - m_pressScreen.y;
            // This is the straight distance from the press point, not the path length: from (100,
            // 100) to (106, 108) it is 10, which starts a drag at the default threshold. Without a
            // drag target no drag starts, and a click stays possible however far the pointer
            // strays.
            if (std::sqrt(dx * dx + dy * dy) >= dragThresholdPx)
            {
                m_dragging = true;
                // A drag taken by another element cancels the press: no click follows.
                Object* press = scene.Get(m_pressTarget);
                if (press && press != drag)
                {
                    Send(press, Kind::Press, [&](UiPointerHandler& h) { h.OnUiPointerUp(e); });
                    m_pressTarget = {};
                }
                Send(drag, Kind::Drag, [&](UiPointerHandler& h) { h.OnUiBeginDrag(e); });
            }
        }
        // The move that crosses the threshold sends both the begin and the first drag event.
        if (m_dragging) Send(drag, Kind::Drag, [&](UiPointerHandler& h) { h.OnUiDrag(e); });
        break;
    }
    case PointerPhase::Up:
    {
        // Must be read before the flags are cleared below. An up without a known down leaves both
        // flags false and also goes to the world.
        forward = m_worldPress || !m_uiPress;
        Object* hit = FrameRaycast(scene, screen);
        under = hit;
        if (m_uiPress)
        {
            Object* press = scene.Get(m_pressTarget);
            Send(press, Kind::Press, [&](UiPointerHandler& h) { h.OnUiPointerUp(e); });
            // Targets are compared, not hits, so pressing a button's label and releasing on its
            // icon still clicks. When one object takes both press and drag, it gets the up but no
            // click after a drag.
            if (press && !m_dragging && TargetFor(hit, Kind::Press) == press)
                Send(press, Kind::Press, [&](UiPointerHandler& h) { h.OnUiPointerClick(e); });
            if (m_dragging) Send(scene.Get(m_dragTarget), Kind::Drag, [&](UiPointerHandler& h) { h.OnUiEndDrag(e); });
        }
        m_uiPress = false;
        m_worldPress = false;
        m_dragging = false;
        m_pressTarget = {};
        m_dragTarget = {};
        Hover(scene, hit, e);
        break;
    }
    }
    if (!forward || !m_engine) return;
    // The world gets the answer of the moment the event reached the UI, not one asked again after later events'
    // handlers ran (a shade a later click opens does not block an earlier press).
    PointerInfo info = q.info;
    info.overUi = under != nullptr;
    info.uiAnswered = true;
    m_engine->QueuePointer(q.phase, info);
}

void UiInput::Dispatch(Scene& scene)
{
    if (m_sceneId != scene.Id())
    {
        // A new scene (perhaps at the old one's address): the hover and a press begun before it end nowhere.
        m_sceneId = scene.Id();
        m_hover = m_pressTarget = m_dragTarget = {};
        m_uiPress = m_worldPress = m_dragging = false;
    }
    Forget(); // what the frame's updates changed since the last dispatch is seen again
    // Handlers may queue events while the loop runs. Those land in m_queue for the next dispatch
    // and do not disturb the vector being iterated.
    m_dispatching.swap(m_queue);
    for (const Queued& q : m_dispatching)
        Handle(scene, q);
    m_dispatching.clear();
}

} // namespace eng
