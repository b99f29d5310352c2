#pragma once
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{
class AudioClips;
class IAudioBackend;
class IKeyValueStore;
class IRandom;
class IRenderer;
class Resources;
class TextEngine;
struct UiContext;
} // namespace eng

namespace m3
{

class IAnalytics;
class IShellServices;
class SecurityPlayerPrefs;

// The services one scene uses, built for each scene by whoever builds it (the app, a test) and handed to the
// scene's builders. The single-instance accessors the game names (GameManager::Instance, ObjectPool::Instance,
// the managers) read the bound context; it is the only mutable global the game keeps, and only Bind sets it.
class SceneContext
{
public:
    eng::Scene* scene = nullptr;
    // Borrowed; any may be null (a splash, a test's scene): what needs a missing service does nothing.
    eng::IRenderer* renderer = nullptr;
    eng::TextEngine* text = nullptr;
    eng::IAudioBackend* audio = nullptr;
    eng::AudioClips* clips = nullptr;
    const eng::Resources* resources = nullptr;
    SecurityPlayerPrefs* prefs = nullptr; // the store of the saves
    // The platform's default shared preferences, where the consent form leaves its values; null on a platform
    // that has none (every consent read then gives its default).
    eng::IKeyValueStore* platformPrefs = nullptr;
    IShellServices* services = nullptr; // the platform's providers
    IAnalytics* analytics = nullptr;    // the analytics and attribution events
    eng::IRandom* random = nullptr;     // the play's random source
    eng::UiContext* ui = nullptr;       // what the UI toolkit's widgets draw and lay out with

    SceneContext() = default;
    explicit SceneContext(eng::Scene& s) : scene(&s) {}
    SceneContext(const SceneContext&) = delete; // a copy would share the look-ups of another scene
    SceneContext& operator=(const SceneContext&) = delete;

    // Makes a context the current one while it lives; the one bound before is current again afterwards.
    class Bind
    {
    public:
        explicit Bind(SceneContext& context) : m_previous(s_current) { s_current = &context; }
        ~Bind() { s_current = m_previous; }
        Bind(const Bind&) = delete;
        Bind& operator=(const Bind&) = delete;

    private:
        SceneContext* m_previous;
    };

    [[nodiscard]] static SceneContext* Current() { return s_current; }
    [[nodiscard]] static eng::Scene* CurrentScene() { return s_current ? s_current->scene : nullptr; }

    // The first live component T of the scene, active or not; null when none. The answer is remembered by handle
    // and checked on every call, so a destroyed instance is never handed out.
    template <class T> [[nodiscard]] T* Find()
    {
        if (!scene) return nullptr;
        eng::ObjectHandle& h = m_found[std::type_index(typeid(T))];
        if (eng::Object* o = scene->Get(h))
            if (T* t = o->Get<T>()) return t;
        T* found = scene->FindFirst<T>();
        h = found ? found->GetObject().GetHandle() : eng::ObjectHandle{};
        return found;
    }
    // Remembers that an instance of a strict single-instance type was destroyed in this scene.
    void MarkDestroyed(std::type_index type) { m_destroyed.insert(type); }
    [[nodiscard]] bool WasDestroyed(std::type_index type) const { return m_destroyed.count(type) != 0; }

private:
    static inline SceneContext* s_current = nullptr;
    std::unordered_map<std::type_index, eng::ObjectHandle> m_found;
    std::unordered_set<std::type_index> m_destroyed;
};

} // namespace m3
