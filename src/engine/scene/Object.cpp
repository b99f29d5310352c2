/*
 * Implements the object tree: local and world transforms, parenting, sibling order, activity and
 * components, plus the component helpers that forward to the scene. Setters mark the local matrix
 * stale and tell the scene; world matrices are composed from the parent chain on demand. Activity
 * flows downward through RefreshActivity, which stops routines and delayed calls, runs the
 * component hooks and then visits the children. Hooks may re-enter these methods, so state is
 * written before a hook is called and read again after it.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace eng
{

// ---- Component helpers -------------------------------------------------------------------------------------

Scene& Component::GetScene() const { return m_object->GetScene(); }

RoutineId Component::StartRoutine(Routine routine)
{
    // An inactive object runs no routines: the body would never be resumed and its owner never told.
    if (!m_object->ActiveInHierarchy()) return {};
    // Set before Start, which runs the body up to its first wait: if the body deactivates its own
    // object, StopRoutines must not skip the scan.
    m_object->m_routinesMayRun = true;
    return GetScene().Routines().Start(m_object->Key(), std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetScene().Routines().Stop(id); }
void Component::StopAllRoutines() { m_object->StopRoutines(); }
InvokeId Component::Invoke(float delaySeconds, SmallFunction<void()> fn)
{
    return GetScene().Invoke(*this, delaySeconds, std::move(fn));
}
void Component::CancelInvoke(InvokeId id) { GetScene().CancelInvoke(id); }
void Component::CancelInvokes() { GetScene().CancelInvokes(*this); }
bool Component::IsInvoking() const { return GetScene().IsInvoking(*this); }

// ---- Object ------------------------------------------------------------------------------------------------

Object::Object(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}
Object::~Object() = default;

// Index in the high half, generation in the low half: index 3 with generation 2 gives 12884901890.
// A reused index with a new generation therefore has another key, and stopping one owner's
// routines leaves the other's alone.
std::uint64_t Object::Key() const { return (static_cast<std::uint64_t>(m_handle.index) << 32) | m_handle.gen; }

const Affine& Object::LocalMatrix() const
{
    if (m_localMatrixStale)
    {
        m_localMatrix = Affine::Trs(m_localPosition, m_localEuler, m_localScale);
        m_localMatrixStale = false;
    }
    return m_localMatrix;
}

// Only this object's own matrix goes stale. Descendants need no mark, because their world matrices
// are composed from the chain.
void Object::LocalChanged()
{
    m_localMatrixStale = true;
    m_scene->Changed();
}

Affine Object::WorldMatrix() const
{
    // A non-zero key means a draw is under way. The recursion then keeps each ancestor's matrix
    // under that key too, so siblings share their parent's result instead of walking to the root
    // again.
    if (const std::uint64_t key = m_scene->DrawKey(); key != 0)
    {
        if (m_world.Holds(key)) return m_world.value;
        return m_world.Keep(key, m_parent ? m_parent->WorldMatrix() * LocalMatrix() : LocalMatrix());
    }
    Affine m = LocalMatrix();
    // Each ancestor multiplies from the left, since its transform applies after those below it.
    for (const Object* p = m_parent; p; p = p->m_parent)
        m = p->LocalMatrix() * m;
    return m;
}

void Object::SetLocalPosition(Vec3 p)
{
    // Writing the same value again reports no change to the scene.
    if (p == m_localPosition) return;
    m_localPosition = p;
    LocalChanged();
}

void Object::SetLocalEuler(Vec3 e)
{
    if (e == m_localEuler) return;
    m_localEuler = e;
    LocalChanged();
}

void Object::SetLocalScale(Vec3 s)
{
    if (s == m_localScale) return;
    m_localScale = s;
    LocalChanged();
}

// The parent's inverse turns the world point into a local one: under an unrotated parent at x = 10
// with scale 2, world x = 14 becomes local x = 2.
void Object::SetWorldPosition(Vec3 p) { SetLocalPosition(m_parent ? m_parent->WorldMatrix().Inverse().Apply(p) : p); }

Vec3 Object::LossyScale() const { return WorldMatrix().ColumnScale(); }

// A null parent makes the object a root. With keepWorld the local transform is recomputed so that
// the object stays where it was; without it the local values are kept and the object moves with
// its new parent.
void Object::SetParent(Object* parent, bool keepWorld)
{
    if (parent == m_parent || parent == this) return;
    for (Object* p = parent; p; p = p->m_parent)
        if (p == this) return; // would make a loop
    Affine world;
    Vec3 worldEuler;
    if (keepWorld)
    {
        // Read before Detach, while the chain still leads through the old parent.
        world = WorldMatrix();
        for (const Object* p = this; p; p = p->m_parent)
            worldEuler += p->m_localEuler;
    }
    m_scene->Detach(*this);
    m_scene->Attach(*this, parent);
    if (keepWorld)
    {
        const Affine local = parent ? parent->WorldMatrix().Inverse() * world : world;
        m_localPosition = local.t;
        auto len = [&](int j) { return Vec3{local.m[0][j], local.m[1][j], local.m[2][j]}.Length(); };
        m_localScale = {len(0), len(1), len(2)};
        // Angles add up along the chain for the turns 2D content uses (about z, and flips about x or y).
        Vec3 parentEuler;
        for (const Object* p = parent; p; p = p->m_parent)
            parentEuler += p->m_localEuler;
        // With an old parent at 30 degrees about z, an own angle of 15 and a new parent at 20, the
        // local angle becomes 45 - 20 = 25.
        m_localEuler = worldEuler - parentEuler;
        // The fields above were written without the setters, so the matrix must be marked by hand.
        m_localMatrixStale = true;
    }
    // Comes last, so that hooks fired by the change see the new parent and the final transform. A
    // root counts as having an active parent.
    RefreshActivity(parent ? parent->m_activeInHierarchy : true);
}

int Object::SiblingIndex() const
{
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index)
{
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so index is the final position: among three siblings, 9 becomes
    // 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (m_parent) m_parent->m_shownStale = true;
    m_scene->ShapeChanged();
}

// Walks one name per slash and takes the first match at each level without going back: if two
// children share a name, only the first one's subtree is searched. Inactive children are found,
// destroyed ones are not, and an empty path returns the object itself.
Object* Object::FindChild(std::string_view path) const
{
    const Object* cur = this;
    while (!path.empty() && cur)
    {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : cur->m_children)
            if (!c->m_destroyed && c->m_name == part)
            {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

void Object::SetActive(bool active)
{
    if (m_destroyed || m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivity(m_parent ? m_parent->m_activeInHierarchy : true);
}

void Object::RefreshActivity(bool parentActive)
{
    const bool now = parentActive && m_activeSelf && !m_destroyed;
    // An unchanged state ends the walk here, since the children would be handed the same parent
    // state as before.
    if (now == m_activeInHierarchy) return;
    SetActiveInHierarchy(now);
    m_scene->ShapeChanged();
    // A hook may turn its own object the other way. The nested change then hooks only the components this one
    // already reached, and this one stops: every component sees activations and deactivations in turn, whatever
    // a hook does (a live count must never go below zero).
    if (now)
    {
        ++m_use;
        // The size is read on each turn and access goes by index, because a hook may add
        // components and make the vector reallocate.
        for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
        {
            Component& c = *m_components[i];
            if (c.m_hookedActive) continue; // added by an earlier hook, already told
            // Set before the call, so that if the hook deactivates the object, the nested pass
            // also tells this component.
            c.m_hookedActive = true;
            c.OnActivated();
        }
    }
    else
    {
        // Runs before the hooks, with the object already inactive: a routine that OnDeactivated
        // tries to start is refused by StartRoutine.
        Deactivated();
        for (std::size_t i = 0; i < m_components.size() && !m_activeInHierarchy; ++i)
        {
            Component& c = *m_components[i];
            if (!c.m_hookedActive) continue;
            c.m_hookedActive = false;
            c.OnDeactivated();
        }
    }
    if (m_activeInHierarchy != now) return; // a hook turned it back; that call did the rest
    // Passes the current state, not now, because a child's hook may flip this object during the
    // loop.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->RefreshActivity(m_activeInHierarchy);
}

void Object::SetActiveInHierarchy(bool active)
{
    m_activeInHierarchy = active;
    if (m_parent) m_parent->m_shownStale = true;
    m_scene->RefreshWalks(*this);
}

void Object::StopRoutines()
{
    // Most pooled objects never run one: skip the scan of every routine for them. A routine started while the
    // scan runs sets the flag again.
    if (!m_routinesMayRun) return;
    m_routinesMayRun = false;
    m_scene->Routines().StopOwner(Key());
}

void Object::Deactivated()
{
    StopRoutines();
    m_scene->CancelInvokes(*this);
}

Component& Object::AddComponent(std::unique_ptr<Component> c)
{
    c->m_object = this;
    c->m_frameHooks = c->FrameHooks();
    // Refers to the component itself, not its slot in the vector, so it stays valid if a hook
    // below adds more components.
    Component& ref = *c;
    m_components.push_back(std::move(c));
    m_tagBits |= TagBit(ref.TypeTag());
    m_updateHooks += (ref.m_frameHooks & kFrameHookUpdate) != 0;
    m_lateHooks += (ref.m_frameHooks & kFrameHookLateUpdate) != 0;
    // The masks cover only the first kHookMaskBits components, the third one using bit 2; the two
    // counts above include those beyond.
    if (m_components.size() <= kHookMaskBits)
    {
        const std::uint32_t bit = 1u << (m_components.size() - 1);
        if ((ref.m_frameHooks & kFrameHookUpdate) != 0) m_updateMask |= bit;
        if ((ref.m_frameHooks & kFrameHookLateUpdate) != 0) m_lateMask |= bit;
        if ((ref.m_frameHooks & kFrameHookDraw) != 0) m_drawMask |= bit;
    }
    if ((ref.m_frameHooks & kFrameHookDraw) != 0)
    {
        // Room for every drawing component in the kept draw walk, grown with them, so a draw never allocates.
        std::vector<Scene::DrawStep>& steps = m_scene->m_drawSteps;
        // Doubling keeps reallocations rare: with room for 8, the ninth drawing component reserves
        // 18.
        if (++m_scene->m_drawComponents > steps.capacity()) steps.reserve(2 * m_scene->m_drawComponents);
    }
    m_scene->RefreshWalks(*this);
    m_scene->ShapeChanged();
    // Until m_created is set, neither hook runs from here.
    if (m_created) ref.OnCreated();
    // Activity is read after OnCreated, so a component whose OnCreated turned the object off gets
    // no OnActivated.
    if (m_activeInHierarchy && m_created)
    {
        ref.m_hookedActive = true;
        ref.OnActivated();
    }
    return ref;
}

void Object::SetMaskable(bool maskable)
{
    if (m_maskable == maskable) return;
    m_maskable = maskable;
    ++m_scene->m_maskableChanges;
    m_scene->Changed();
}

} // namespace eng
