#pragma once
#include <string>
#include <string_view>
#include <typeindex>

#include "core/SceneContext.h"
#include "core/Util.h"
#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"

namespace m3
{

// A lazily found or made single instance of a scene component T, which names its object with T::kObjectName.
// It lives in the scene of the bound context; none without one.
template <class T> class Singleton : public eng::ComponentT<T>
{
public:
    [[nodiscard]] static T* Instance()
    {
        SceneContext* context = SceneContext::Current();
        if (!context || !context->scene) return nullptr;
        if (T* found = context->template Find<T>()) return found;
        T& made = context->scene->Create(std::string(T::kObjectName)).template Add<T>();
        return &made;
    }
};

// Like Singleton, but once an instance was destroyed in the bound context's scene it gives none there, and it
// reports duplicates. Nothing in the game uses it; it is kept for tools that want the stricter rule. The rule
// holds per scene: a new scene (a new context) starts without the mark.
template <class T> class MonoSingleton : public eng::ComponentT<T>
{
public:
    ~MonoSingleton() override
    {
        SceneContext* context = SceneContext::Current();
        if (context && context->scene == &this->GetScene()) context->MarkDestroyed(std::type_index(typeid(T)));
    }
    [[nodiscard]] static T* Instance()
    {
        SceneContext* context = SceneContext::Current();
        if (!context || !context->scene) return nullptr;
        if (context->WasDestroyed(std::type_index(typeid(T))))
        {
            Util::Debug::LogWarning("MonoSingleton: instance already destroyed");
            return nullptr;
        }
        eng::Scene* scene = context->scene;
        int count = 0;
        T* first = nullptr;
        for (eng::Object* o : scene->Objects())
            if (o && !o->Destroyed())
                if (T* t = o->Get<T>())
                {
                    ++count;
                    if (!first) first = t;
                }
        ENG_ASSERT(count <= 1, "a scene holds at most one of each single manager");
        if (first) return first;
        return &scene->Create("(singleton) " + std::string(T::kObjectName)).template Add<T>();
    }
};

} // namespace m3
