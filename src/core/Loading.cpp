/*
 * Switches the loading overlay on and off and remembers the last request, so a SetShow made before
 * the scene starts is applied again by Begin.
 */
#include "core/Loading.h"

#include "core/SceneContext.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"

namespace m3
{

Loading* Loading::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<Loading>() : nullptr;
}

void Loading::Begin()
{
    if (eng::Object* o = GetScene().Get(root)) o->SetActive(m_isShow);
}

void Loading::SetShow(bool v, LoadingType type)
{
    (void)type; // both looks show the same spinner
    Util::Debug::Log(std::string("Loading Set : ") + (v ? "true" : "false"));
    m_isShow = v;
    if (eng::Object* o = GetScene().Get(root)) o->SetActive(v);
    // Hiding the root is enough; the spinner's own flag is left alone.
    if (!v) return;
    if (eng::Object* spinner = GetScene().Get(loading1)) spinner->SetActive(true);
}

} // namespace m3
