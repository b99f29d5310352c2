#pragma once
#include <string_view>

#include "core/Util.h"
#include "engine/scene/Scene.h"

namespace m3
{

// The scene that single-instance lookups search; set by whoever builds the game scene (the app, a test).
struct SceneContext
{
    static inline eng::Scene* current = nullptr;
};

// A lazily found or made single instance of a scene component T, which names its object with T::kObjectName.
template <class T> class Singleton : public eng::ComponentT<T>
{
public:
    [[nodiscard]] static T* Instance()
    {
        eng::Scene* scene = SceneContext::current;
        if (!scene) return nullptr;
        if (s_scene == scene)
            if (eng::Object* o = scene->Get(s_handle))
                if (T* t = o->Get<T>()) return t;
        T* found = scene->FindFirst<T>();
        if (!found) found = &scene->Create(std::string(T::kObjectName)).template Add<T>();
        s_scene = scene;
        s_handle = found->GetObject().GetHandle();
        return found;
    }

private:
    static inline eng::Scene* s_scene = nullptr;
    static inline eng::ObjectHandle s_handle;
};

// Like Singleton, but after any instance was destroyed it gives none, and it reports duplicates. Nothing in the
// game uses it; it is kept for tools that want the stricter rule.
template <class T> class MonoSingleton : public eng::ComponentT<T>
{
public:
    ~MonoSingleton() override { s_destroyed = true; }
    [[nodiscard]] static T* Instance()
    {
        if (s_destroyed)
        {
            Util::Debug::LogWarning("MonoSingleton: instance already destroyed");
            return nullptr;
        }
        eng::Scene* scene = SceneContext::current;
        if (!scene) return nullptr;
        int count = 0;
        T* first = nullptr;
        for (eng::Object* o : scene->Objects())
            if (o && !o->Destroyed())
                if (T* t = o->Get<T>())
                {
                    ++count;
                    if (!first) first = t;
                }
        if (count > 1) Util::Debug::LogError("MonoSingleton: more than one instance");
        if (first) return first;
        return &scene->Create("(singleton) " + std::string(T::kObjectName)).template Add<T>();
    }

private:
    static inline bool s_destroyed = false;
};

} // namespace m3
