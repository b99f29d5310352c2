#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/core/SlotList.h"
#include "engine/render/DrawList.h"

namespace eng
{

namespace
{

std::uint64_t NextSceneId()
{
    static std::atomic<std::uint64_t> last{0};
    // The first id is 1. Relaxed order is enough, as only uniqueness matters and no other data is
    // published with the id.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SetBit(std::vector<std::uint64_t>& bits, std::uint32_t i, bool on)
{
    // For i = 70 this is bit 6 of word 1.
    const std::uint64_t mask = std::uint64_t{1} << (i & 63);
    if (on)
        bits[i >> 6] |= mask;
    else
        bits[i >> 6] &= ~mask;
}

// The first set bit at `from` or after, read afresh from the words: a walk sees what the calls before changed.
// n when there is none below n.
std::size_t NextBit(const std::vector<std::uint64_t>& bits, std::size_t from, std::size_t n)
{
    std::size_t w = from >> 6;
    if (from >= n) return n;
    // Drops the bits below `from`: for 70 it clears bits 0 to 5 of word 1. The check above keeps
    // the index inside the vector.
    std::uint64_t word = bits[w] & (~std::uint64_t{0} << (from & 63));
    while (word == 0)
    {
        if (++w << 6 >= n) return n;
        word = bits[w];
    }
    // The last word may hold bits at n or beyond, set for objects made during the walk; min turns
    // those into "none".
    return std::min(n, (w << 6) + static_cast<std::size_t>(std::countr_zero(word)));
}

// What the back key does where no window manager answers it: nothing, as on a screen without windows.
class IgnoredBackKey final : public IBackKeyHandler
{
public:
    void OnBackKey() override {}
};

} // namespace

Scene::Scene() : m_id(NextSceneId()) {}

IBackKeyHandler& Scene::BackKeyHandler() const
{
    static IgnoredBackKey ignored;
    return m_backKey ? *m_backKey : ignored;
}

Scene::~Scene()
{
    // Coroutine frames and tween callbacks may refer to objects: end them while the objects still exist.
    m_routines.StopAll();
    m_tweens.KillAll();
    m_calls.clear();
    // The order goes before the slots, so a RefreshWalks reached while objects are being deleted
    // finds no entry and writes no bit.
    m_roots.clear();
    m_order.clear();
    m_updateBits.clear();
    m_lateBits.clear();
    m_slots.clear();
}

Object& Scene::NewObject(std::string name)
{
    const std::uint32_t index = AcquireSlot(m_slots, m_freeSlots);
    Slot& slot = m_slots[index];
    slot.object.reset(new Object(*this, std::move(name))); // the constructor is private to the scene
    slot.destroyed = false;
    Object& o = *slot.object;
    o.m_handle = {index, slot.gen};
    o.m_sequence = m_nextSequence++;
    o.m_orderIndex = static_cast<std::uint32_t>(m_order.size());
    m_order.push_back(&o);
    if (m_updateBits.size() * 64 < m_order.size())
    {
        m_updateBits.push_back(0);
        m_lateBits.push_back(0);
    }
    ShapeChanged();
    ++m_live;
    return o;
}

void Scene::Attach(Object& child, Object* parent)
{
    ShapeChanged();
    child.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&child);
    if (parent)
    {
        parent->m_shownStale = true;
        // The shown list keeps room for every child, grown here with the children (a load, a pool's new
        // instance), so the draw that lists the shown ones never allocates.
        parent->m_shownChildren.reserve(parent->m_children.capacity());
    }
}

void Scene::Detach(Object& child)
{
    ShapeChanged();
    auto& list = child.m_parent ? child.m_parent->m_children : m_roots;
    std::erase(list, &child);
    if (child.m_parent) child.m_parent->m_shownStale = true;
    child.m_parent = nullptr;
}

Object& Scene::Create(std::string name, Object* parent)
{
    Object& o = NewObject(std::move(name));
    o.m_created = true;
    Attach(o, parent);
    // After Attach, so activation hooks already see the parent. A root counts as having an active
    // parent.
    o.RefreshActivity(parent ? parent->m_activeInHierarchy : true);
    return o;
}

// Copies data and structure only: the copies stay inactive in the hierarchy with m_created false,
// and the top one has no parent. Instantiate does the rest, in order.
Object& Scene::CloneTree(const Object& original)
{
    Object& copy = NewObject(original.m_name);
    copy.m_localPosition = original.m_localPosition;
    copy.m_localEuler = original.m_localEuler;
    copy.m_localScale = original.m_localScale;
    copy.m_activeSelf = original.m_activeSelf;
    copy.m_maskable = original.m_maskable;
    for (const auto& c : original.m_components)
        copy.AddComponent(c->Clone());
    for (const Object* child : original.m_children)
    {
        if (child->m_destroyed) continue;
        Object& cc = CloneTree(*child);
        Attach(cc, &copy);
    }
    return copy;
}

Object& Scene::Instantiate(const Object& original, Object* parent, bool keepWorld)
{
    Object& copy = CloneTree(original);
    // Every copied component is created before any is activated, as a template's parts expect each other.
    std::vector<Object*> stack{&copy};
    while (!stack.empty())
    {
        Object* o = stack.back();
        stack.pop_back();
        o->m_created = true;
        // By index, because OnCreated may add components and move the vector's storage.
        for (std::size_t i = 0; i < o->m_components.size(); ++i)
            o->m_components[i]->OnCreated();
        for (Object* c : o->m_children)
            stack.push_back(c);
    }
    if (keepWorld && parent)
    {
        // The copy has no parent yet, so its local position is taken as a world one: 12 on x under
        // a plain parent at 10 becomes 2. Only the position is converted.
        const Affine inv = parent->WorldMatrix().Inverse();
        copy.SetLocalPosition(inv.Apply(copy.m_localPosition));
    }
    Attach(copy, parent);
    copy.RefreshActivity(parent ? parent->m_activeInHierarchy : true);
    return copy;
}

void Scene::Destroy(Object& object)
{
    if (object.m_destroyed) return;
    const bool wasActive = object.m_activeInHierarchy;
    object.m_activeSelf = false;
    if (wasActive) object.RefreshActivity(false);
    std::vector<Object*> stack{&object};
    while (!stack.empty())
    {
        Object* o = stack.back();
        stack.pop_back();
        o->m_destroyed = true;
        m_slots[o->m_handle.index].destroyed = true;
        o->SetActiveInHierarchy(false);
        ShapeChanged();
        o->StopRoutines();
        m_tweens.KillTarget(o->Key());
        CancelInvokes(*o);
        for (Object* c : o->m_children)
            stack.push_back(c);
    }
    m_pendingDeletes = true;
}

Object* Scene::Get(ObjectHandle h) const
{
    if (!h || h.index >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[h.index];
    if (s.gen != h.gen || s.destroyed || !s.object) return nullptr;
    return s.object.get();
}

InvokeId Scene::Invoke(Component& owner, float delaySeconds, SmallFunction<void()> fn)
{
    if (!owner.GetObject().ActiveInHierarchy()) return {};
    const std::uint32_t index = AcquireSlot(m_calls, m_freeCalls);
    PendingCall& c = m_calls[index];
    c.owner = &owner;
    // A negative delay counts as zero. The call is due at an absolute scene time, compared in
    // AdvanceTweensAndCalls.
    c.at = m_time.time + std::max(0.0f, delaySeconds);
    c.fn = std::move(fn);
    c.live = true;
    ++owner.GetObject().m_pendingCalls;
    return {index, c.gen};
}

void Scene::CancelInvoke(InvokeId id)
{
    if (!id || id.index >= m_calls.size()) return;
    PendingCall& c = m_calls[id.index];
    if (!c.live || c.gen != id.gen) return;
    // The count lets CancelInvokes and IsInvoking return without a scan, so it must change
    // together with the live flag.
    --c.owner->GetObject().m_pendingCalls;
    c.live = false;
    c.fn = nullptr;
    // An id kept by a caller then fails the check above, even once the slot serves another call.
    c.gen = NextGeneration(c.gen);
    m_freeCalls.push_back(id.index);
}

void Scene::CancelInvokes(const Component& owner)
{
    if (owner.GetObject().m_pendingCalls == 0) return;
    for (std::uint32_t i = 0; i < m_calls.size(); ++i)
        if (m_calls[i].live && m_calls[i].owner == &owner) CancelInvoke({i, m_calls[i].gen});
}

void Scene::CancelInvokes(const Object& owner)
{
    if (owner.m_pendingCalls == 0) return; // most deactivations: no scan of every call slot
    for (std::uint32_t i = 0; i < m_calls.size(); ++i)
        if (m_calls[i].live && &m_calls[i].owner->GetObject() == &owner) CancelInvoke({i, m_calls[i].gen});
}

bool Scene::IsInvoking(const Component& owner) const
{
    if (owner.GetObject().m_pendingCalls == 0) return false;
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const PendingCall& c) { return c.live && c.owner == &owner; });
}

void Scene::BeginFrame(const FrameTime& time)
{
    m_time = time;
    m_routines.BeginFrame(time);
}

void Scene::RefreshWalks(const Object& o)
{
    // Not yet in the order, or the scene is being torn down.
    if (o.m_orderIndex >= m_order.size() || m_order[o.m_orderIndex] != &o) return;
    const bool on = o.m_activeInHierarchy && !o.m_destroyed;
    SetBit(m_updateBits, o.m_orderIndex, on && o.m_updateHooks > 0);
    SetBit(m_lateBits, o.m_orderIndex, on && o.m_lateHooks > 0);
}

void Scene::RebuildWalks()
{
    const std::size_t words = (m_order.size() + 63) / 64;
    m_updateBits.assign(words, 0);
    m_lateBits.assign(words, 0);
    for (std::size_t i = 0; i < m_order.size(); ++i)
    {
        // Compaction moves objects down, so the index must be renewed before RefreshWalks uses it
        // to find the object's bit.
        m_order[i]->m_orderIndex = static_cast<std::uint32_t>(i);
        RefreshWalks(*m_order[i]);
    }
}

// Every active object with the hook, in creation order. Whether an object is still active is read when the walk
// reaches it, so one turned off by an earlier call is skipped and one turned on still runs this frame.
template <class Go, class Fn>
void Scene::ForEachHooked(Object& o, std::uint32_t Object::*mask, std::uint8_t hook, Go go, Fn fn, std::size_t first)
{
    // The mask is read again after each call, which may add components: those are reached in the same walk.
    std::size_t c = first;
    while (c < Object::kHookMaskBits && go())
    {
        const std::uint32_t left = (o.*mask) >> c;
        if (left == 0) break;
        c += static_cast<std::size_t>(std::countr_zero(left));
        fn(*o.m_components[c]);
        ++c;
    }
    for (c = std::max(first, Object::kHookMaskBits); c < o.m_components.size() && go(); ++c)
        if ((o.m_components[c]->m_frameHooks & hook) != 0) fn(*o.m_components[c]);
}

template <FrameHook hook> void Scene::Walk()
{
    const std::vector<std::uint64_t>& bits = hook == kFrameHookUpdate ? m_updateBits : m_lateBits;
    const std::size_t n = m_order.size(); // objects made during the walk wait for the next frame
    for (std::size_t i = NextBit(bits, 0, n); i < n; i = NextBit(bits, i + 1, n))
    {
        Object* o = m_order[i];
        ForEachHooked(
            *o, hook == kFrameHookUpdate ? &Object::m_updateMask : &Object::m_lateMask, hook,
            [o] { return o->m_activeInHierarchy; },
            [this](Component& component)
            {
                if constexpr (hook == kFrameHookUpdate)
                    component.Update(m_time);
                else
                    component.LateUpdate(m_time);
            });
    }
}

void Scene::Update() { Walk<kFrameHookUpdate>(); }

void Scene::AdvanceTweensAndCalls()
{
    m_tweens.Advance(m_time.dt);
    // Slots appended by a callback lie past n and wait for the next frame. Due calls run in slot
    // order, not by due time.
    const std::size_t n = m_calls.size();
    for (std::uint32_t i = 0; i < n; ++i)
    {
        PendingCall& c = m_calls[i];
        // The margin absorbs rounding: a call due at 2.0 runs when the time reads 1.9999995.
        if (!c.live || c.at > m_time.time + 1e-6) continue;
        // Moved out and its slot released before it runs: the function may call Invoke, which can
        // grow m_calls and leave c dangling, or reuse this very slot.
        SmallFunction<void()> fn = std::move(c.fn);
        CancelInvoke({i, c.gen});
        if (fn) fn();
    }
}

void Scene::LateUpdate() { Walk<kFrameHookLateUpdate>(); }

void Scene::CommitPending()
{
    if (!m_pendingDeletes) return;
    m_pendingDeletes = false;
    ShapeChanged();
    // Detach destroyed subtrees from live parents first, then delete every destroyed object.
    for (Object* o : m_order)
        if (o && o->m_destroyed && (!o->m_parent || !o->m_parent->m_destroyed)) Detach(*o);
    for (Object*& o : m_order)
    {
        if (!o || !o->m_destroyed) continue;
        const std::uint32_t index = o->m_handle.index;
        Slot& s = m_slots[index];
        o = nullptr;
        s.object.reset();
        s.gen = NextGeneration(s.gen);
        m_freeSlots.push_back(index);
        --m_live;
    }
    std::erase(m_order, nullptr);
    RebuildWalks();
}

void Scene::DrawTree(Object& o, DrawContext& context)
{
    if (!o.m_activeInHierarchy) return;
    const bool wasMasked = context.list.MaskedDraws();
    if (o.m_maskable) context.list.SetMaskedDraws(true);
    // Only the components that draw are touched: most of a UI tree's are rectangles, buttons and animators, and
    // an idle screen's draw is mostly this walk.
    ForEachHooked(
        o, &Object::m_drawMask, kFrameHookDraw, [] { return true; },
        [this, &context](Component& component)
        {
            if (m_recordingDraw) m_drawSteps.push_back({&component, context.list.MaskedDraws()});
            component.Draw(context);
        });
    DrawChildren(o, context);
    context.list.SetMaskedDraws(wasMasked);
}

void Scene::DrawChildren(Object& o, DrawContext& context)
{
    if (o.m_shownStale)
    {
        o.m_shownChildren.clear();
        for (Object* child : o.m_children)
            if (child->m_activeInHierarchy) o.m_shownChildren.push_back(child);
        o.m_shownStale = false;
    }
    // By index: a draw may show a child, which makes the list stale but leaves it whole until the next draw.
    for (std::size_t i = 0; i < o.m_shownChildren.size(); ++i)
        DrawTree(*o.m_shownChildren[i], context);
}

void Scene::ReplayDraw(DrawContext& context)
{
    const std::uint64_t shape = m_shapeVersion;
    const std::uint64_t maskable = m_maskableChanges;
    // By index and by value: a component added by a draw grows the list, which may move it.
    for (std::size_t i = 0; i < m_drawSteps.size(); ++i)
    {
        const DrawStep step = m_drawSteps[i];
        context.list.SetMaskedDraws(step.masked);
        step.component->Draw(context);
        if (m_shapeVersion != shape || m_maskableChanges != maskable)
        {
            m_drawStepsValid = false;
            FinishDrawAfter(*step.component, context);
            return;
        }
    }
    context.list.SetMaskedDraws(m_drawStepsMasked);
}

void Scene::FinishDrawAfter(Component& drawn, DrawContext& context)
{
    // Where the tree walk stands after `drawn`: inside its object, which has its other components and its
    // children still to draw, then inside each object above it, with the siblings after the one it came from.
    Object& o = drawn.GetObject();
    const auto own = std::find_if(o.m_components.begin(), o.m_components.end(),
                                  [&drawn](const std::unique_ptr<Component>& c) { return c.get() == &drawn; });
    const auto next = static_cast<std::size_t>(own - o.m_components.begin()) + 1;
    ForEachHooked(
        o, &Object::m_drawMask, kFrameHookDraw, [] { return true; },
        [&context](Component& component) { component.Draw(context); }, next);
    DrawChildren(o, context);
    const auto maskedAt = [this](const Object* p)
    {
        for (; p; p = p->m_parent)
            if (p->m_maskable) return true;
        return m_drawStepsMasked;
    };
    const Object* from = &o;
    for (Object* p = o.m_parent; p; from = p, p = p->m_parent)
    {
        context.list.SetMaskedDraws(maskedAt(p));
        const auto at = std::find(p->m_shownChildren.begin(), p->m_shownChildren.end(), from);
        if (at == p->m_shownChildren.end()) continue; // moved elsewhere while it drew: its old siblings are done
        for (auto i = static_cast<std::size_t>(at - p->m_shownChildren.begin()) + 1; i < p->m_shownChildren.size(); ++i)
            DrawTree(*p->m_shownChildren[i], context);
    }
    context.list.SetMaskedDraws(m_drawStepsMasked);
    const auto root = std::find(m_roots.begin(), m_roots.end(), from);
    if (root == m_roots.end()) return;
    for (auto i = static_cast<std::size_t>(root - m_roots.begin()) + 1; i < m_roots.size(); ++i)
        DrawTree(*m_roots[i], context);
}

void Scene::Draw(DrawContext& context)
{
    m_drawKey = ++m_drawKeys;
    const bool masked = context.list.MaskedDraws();
    if (m_drawStepsValid && m_drawStepsShape == m_shapeVersion && m_drawStepsMaskable == m_maskableChanges &&
        m_drawStepsMasked == masked)
    {
        ReplayDraw(context);
        m_drawKey = 0;
        return;
    }
    // Walk the tree and keep the walk, which holds for the next draws if nothing changes its shape meanwhile.
    m_drawSteps.clear();
    m_drawStepsMasked = masked;
    m_drawStepsShape = m_shapeVersion;
    m_drawStepsMaskable = m_maskableChanges;
    m_recordingDraw = true;
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        DrawTree(*m_roots[i], context);
    m_recordingDraw = false;
    m_drawStepsValid = m_drawStepsShape == m_shapeVersion && m_drawStepsMaskable == m_maskableChanges;
    m_drawKey = 0;
}

} // namespace eng
