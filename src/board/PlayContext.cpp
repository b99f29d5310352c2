#include "board/PlayContext.h"

#include "core/Singleton.h"
#include "engine/scene/Scene.h"

namespace m3
{

namespace
{

struct Cache
{
    const eng::Scene* scene = nullptr;
    eng::ObjectHandle handle;
    PlayContext* context = nullptr;
};
Cache s_cache; // a look-up shortcut only: always checked against the scene

} // namespace

PlayContext& PlayContext::For(eng::Scene& scene)
{
    if (s_cache.scene == &scene && s_cache.context)
        if (eng::Object* o = scene.Get(s_cache.handle); o && o->Get<PlayContext>() == s_cache.context)
            return *s_cache.context;
    PlayContext* found = scene.FindFirst<PlayContext>();
    if (!found) found = &scene.Create(std::string(kObjectName)).Add<PlayContext>();
    s_cache = {&scene, found->GetObject().GetHandle(), found};
    return *found;
}

PlayContext* PlayContext::Current()
{
    eng::Scene* scene = SceneContext::CurrentScene();
    return scene ? &For(*scene) : nullptr;
}

} // namespace m3
