/*
 * Recycles scene objects per template: the map holds handles to the copies of each template, and a
 * copy's own active flag alone tells whether it is in use. GetObject hands out the first inactive
 * copy or makes another, and the restore calls all end in GiveBack, which switches a copy off and
 * parks it under the pool's object. BaseRestore and AnimatorRestore let a copy send itself back,
 * at once or after a delay. Follow and Rotate are independent per-frame movers.
 */
#include "core/ObjectPool.h"

#include "core/SceneContext.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Animator.h"

namespace m3
{

// A copied pool starts with an empty map, sharing no handles with its source.
ObjectPool::ObjectPool(const ObjectPool&) : eng::ComponentT<ObjectPool>() {}

ObjectPool::~ObjectPool() = default;

ObjectPool* ObjectPool::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<ObjectPool>() : nullptr;
}

void ObjectPool::OnCreated() { objectPools.reserve(10); }

eng::Object* ObjectPool::MakeCopy(eng::Object& templ)
{
    eng::Object& copy = GetScene().Instantiate(templ, nullptr, false);
    if (!copy.Get<PoolInstance>()) copy.Add<PoolInstance>();
    copy.SetLocalPosition({});
    copy.SetLocalEuler({});
    return &copy;
}

bool ObjectPool::CreatePool(eng::Object* templ, int count)
{
    // A template that already has a list is refused, whatever the count.
    if (!templ || objectPools.count(templ)) return false;
    auto& list = objectPools[templ];
    list.reserve(std::max(count, 10));
    for (int i = 0; i < count; ++i)
    {
        eng::Object* copy = MakeCopy(*templ);
        copy->SetActive(false);
        copy->SetParent(&GetObject(), false);
        list.push_back(copy->GetHandle());
    }
    return true;
}

eng::Object* ObjectPool::GetObject(eng::Object* templ, eng::Object* parent)
{
    if (!templ) return nullptr;
    if (!objectPools.count(templ)) CreatePool(templ, 1);
    auto& list = objectPools[templ];
    eng::Scene& scene = GetScene();
    for (std::size_t i = 0; i < list.size();)
    {
        eng::Object* o = scene.Get(list[i]);
        if (!o)
        {
            // The index stays put because the next handle has moved into this slot.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); // destroyed elsewhere
            continue;
        }
        if (!o->ActiveSelf())
        {
            // Parented while still inactive, so activation happens under the new parent.
            o->SetParent(parent, false);
            o->SetActive(true);
            return o;
        }
        ++i;
    }
    // No copy is free, so the pool grows by one, without an upper limit.
    eng::Object* copy = MakeCopy(*templ);
    copy->SetParent(parent, true);
    copy->SetActive(true);
    list.push_back(copy->GetHandle());
    return copy;
}

// Active pooled children go back first as copies of their own. Left in place they would still
// count as in use and reappear with this copy at its next use.
void ObjectPool::GiveBack(eng::Object& o, bool keepWorld)
{
    // Backwards: each one given back leaves this object's children.
    for (std::size_t i = o.Children().size(); i-- > 0;)
        if (eng::Object* child = o.Children()[i]; child->ActiveSelf() && child->Get<PoolInstance>())
            GiveBack(*child, keepWorld);
    // A tween left running could overwrite the resets below on a later frame.
    GetScene().Tweens().KillTarget(o.Key(), eng::Complete::No);
    o.SetActive(false);
    o.SetParent(&GetObject(), keepWorld);
    // Reset after the reparenting, since keeping the world placement can rewrite local values.
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    o.SetLocalEuler({});
}

void ObjectPool::Restore(eng::Object* obj)
{
    if (!obj || obj->Destroyed()) return;
    GiveBack(*obj, false);
}

void ObjectPool::Restore_Obj(eng::Object* templ)
{
    auto it = objectPools.find(templ);
    if (it == objectPools.end()) return;
    for (eng::ObjectHandle h : it->second)
        if (eng::Object* o = GetScene().Get(h)) GiveBack(*o, true);
}

void ObjectPool::Restore_All()
{
    for (auto& [templ, list] : objectPools)
    {
        if (templ->Get<PoolKeepOnRestoreAll>()) continue; // board cells stay in place
        for (eng::ObjectHandle h : list)
            if (eng::Object* o = GetScene().Get(h); o && o->ActiveSelf()) GiveBack(*o, true);
    }
}

// Counts parked and handed-out copies alike, plus handles of destroyed ones that GetObject has not
// yet dropped.
std::size_t ObjectPool::PoolSize(const eng::Object* templ) const
{
    auto it = objectPools.find(templ);
    return it == objectPools.end() ? 0 : it->second.size();
}

void BaseRestore::Restore()
{
    if (ObjectPool* pool = ObjectPool::Instance())
        pool->Restore(&GetObject());
    else
        Util::Debug::LogWarning("BaseRestore without a pool");
}

// The last call wins: 2 seconds followed by 5 leaves one return, 5 seconds from the second call.
void BaseRestore::SetRestoreTime(float seconds)
{
    CancelInvokes();
    Invoke(seconds, [this] { Restore(); });
}

void AnimatorRestore::OnCreated() { m_Animator = GetObject().GetInChildren<eng::Animator>(true); }

void AnimatorRestore::OnActivated()
{
    if (m_Animator == nullptr) return;
    // The animator may not have entered its default state yet when this hook runs before its own.
    m_AnimStateInfo = std::string(m_Animator->CurrentState());
    if (m_AnimStateInfo.empty()) m_AnimStateInfo = m_Animator->defaultState;
    if (m_AnimStateInfo.empty() || !m_Animator->Play(m_AnimStateInfo)) return;
    float length = m_Animator->CurrentStateLength();
    // A 1-second state at speed 2 returns after 0.5 seconds; a speed of zero or less leaves the
    // length undivided.
    for (const eng::AnimatorState& state : m_Animator->states)
        if (state.name == m_AnimStateInfo && state.speed > 0.0f) length /= state.speed;
    SetRestoreTime(length);
}

// Without a living target the object stays where it is.
void Follow::Update(const eng::FrameTime&)
{
    if (eng::Object* target = GetScene().Get(FollowObj)) GetObject().SetWorldPosition(target->WorldPosition());
}

void Rotate::Update(const eng::FrameTime& t)
{
    eng::Vec3 e = GetObject().LocalEuler();
    e.z += speed * t.dt;
    GetObject().SetLocalEuler(e);
}

} // namespace m3
