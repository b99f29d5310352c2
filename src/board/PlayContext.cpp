#include "board/PlayContext.h"

#include "core/Singleton.h"
#include "engine/scene/Scene.h"

namespace m3
{

PlayContext& PlayContext::For(eng::Scene& scene)
{
    // The bound context remembers its scene's play context; another scene is searched.
    SceneContext* bound = SceneContext::Current();
    const bool mine = bound && bound->scene == &scene;
    PlayContext* found = mine ? bound->Find<PlayContext>() : scene.FindFirst<PlayContext>();
    if (!found) found = &scene.Create(std::string(kObjectName)).Add<PlayContext>();
    return *found;
}

PlayContext* PlayContext::Current()
{
    eng::Scene* scene = SceneContext::CurrentScene();
    return scene ? &For(*scene) : nullptr;
}

} // namespace m3
