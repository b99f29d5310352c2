#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{
class Animator;
}

namespace m3
{

// Marks a template whose instances stay where they are on Restore_All (the board cells).
class PoolKeepOnRestoreAll
{
public:
    virtual ~PoolKeepOnRestoreAll() = default;
};

// Marks a copy the pool made. An effect taken under another pooled object (a glow that follows a piece) is given
// back with that object: hidden with it, its own timed return would never run, and it would stay out for good.
class PoolInstance final : public eng::ComponentT<PoolInstance>
{
};

// The scene-wide pool: instances keyed by the template they were copied from, handed out and given back
// instead of made and destroyed during play. Instances belong to the pool; callers borrow them.
class ObjectPool final : public eng::ComponentT<ObjectPool>
{
public:
    // The pool of the bound context's scene (its first pool); null when none.
    [[nodiscard]] static ObjectPool* Instance();

    ObjectPool() = default;
    ObjectPool(const ObjectPool&); // a copied pool starts empty
    ~ObjectPool() override;

    void OnCreated() override;
    void OnDeactivated() override {}

    using eng::Component::GetObject;                // the pool's own object
    bool CreatePool(eng::Object* templ, int count); // false for none or an existing pool
    eng::Object* GetObject(eng::Object* templ, eng::Object* parent);
    template <class T> T* GetObject(eng::Object* templ, eng::Object* parent)
    {
        eng::Object* o = GetObject(templ, parent);
        return o ? o->Get<T>() : nullptr;
    }
    void Restore(eng::Object* obj);
    void Restore_Obj(eng::Object* templ);
    void Restore_All();

    [[nodiscard]] std::size_t PoolSize(const eng::Object* templ) const; // instances made for the template

private:
    eng::Object* MakeCopy(eng::Object& templ);
    void GiveBack(eng::Object& o, bool keepWorld);

    // template -> its instances, as handles: an instance destroyed by someone else drops out on the next scan
    std::unordered_map<const eng::Object*, std::vector<eng::ObjectHandle>> objectPools;
};

// Gives its own object back to the pool, at once or after a time.
class BaseRestore : public eng::ComponentT<BaseRestore>
{
public:
    void Restore();
    void SetRestoreTime(float seconds); // cancels a pending timed call first
};

// Each time its object is enabled, gives it back after RestoreTime seconds.
class EffectRestore final : public eng::ComponentT<EffectRestore, BaseRestore>
{
public:
    float RestoreTime = 1.0f;
    void OnActivated() override { SetRestoreTime(RestoreTime); }
};

// Each time its object is enabled, restarts the state its animator is in (the first animator on the object or its
// children) and gives the object back once that state has played through.
class AnimatorRestore final : public eng::ComponentT<AnimatorRestore, BaseRestore>
{
public:
    eng::Animator* m_Animator = nullptr; // found when the component is created
    std::string m_AnimStateInfo;         // the state read when enabled; "" when the animator plays nothing

    void OnCreated() override;
    void OnActivated() override;
};

// Each frame, moves its object to FollowObj's world position.
class Follow final : public eng::ComponentT<Follow>
{
public:
    eng::ObjectHandle FollowObj;
    void Update(const eng::FrameTime&) override;
};

// Each frame, turns its object about its forward axis by speed degrees per second.
class Rotate final : public eng::ComponentT<Rotate>
{
public:
    float speed = 0.0f;
    void Update(const eng::FrameTime& t) override;
};

} // namespace m3
