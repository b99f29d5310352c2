/*
 * Turns layout files into templates kept in the scene, and copies of those into live UI. The cache
 * is a component on an inactive root object, so the class itself holds no state per scene.
 * Instantiate goes through Template, so the first use of a path may load and build it, and
 * failures come back in the Result.
 */
#include "engine/ui/UiLayouts.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng
{

namespace
{

constexpr std::string_view kStoreName = "UiLayoutTemplates";

// Remembers which template was built from which path, on the store object itself, so the record goes with its scene.
class LayoutStore final : public ComponentT<LayoutStore>
{
public:
    std::vector<std::pair<std::string, ObjectHandle>> built;
};

LayoutStore& StoreOf(Scene& scene)
{
    // A root already marked destroyed may still be listed; using it would lose the records along
    // with it.
    for (Object* root : scene.Roots())
        if (!root->Destroyed() && root->Name() == kStoreName)
            if (LayoutStore* s = root->Get<LayoutStore>()) return *s;
    Object& store = scene.Create(std::string(kStoreName));
    // The inactive root keeps every template below it inactive in the hierarchy, whatever its own
    // flag says.
    store.SetActive(false);
    return store.Add<LayoutStore>();
}

} // namespace

Result<Object*, TemplateError> UiLayouts::Template(Scene& scene, std::string_view path) const
{
    using R = Result<Object*, TemplateError>;
    LayoutStore& store = StoreOf(scene);
    // A record whose template has been destroyed resolves to null, and the layout is then loaded
    // again.
    for (const auto& [p, handle] : store.built)
        if (p == path)
            if (Object* o = scene.Get(handle)) return R(o);

    const std::string file = std::string(path) + ".json";
    auto loaded = m_resources.Load(path);
    if (!loaded)
    {
        LogWarn("ui", "layout " + file + " not found");
        return R::Fail({file + ": not found"});
    }
    if (loaded->packed)
    {
        LogWarn("ui", "layout " + file + " is packed; layouts are read as plain files");
        return R::Fail({file + ": packed layouts are not read"});
    }
    R built = m_loader.LoadText(scene, loaded->bytes, file, &store.GetObject());
    if (!built)
    {
        // Failures are not recorded, so the next call tries the file again.
        LogWarn("ui", built.Error().message);
        return built;
    }
    // Removes the dead record that led to this rebuild, so a path has one entry at most.
    std::erase_if(store.built, [&](const auto& entry) { return entry.first == path; });
    store.built.emplace_back(std::string(path), built.Value()->GetHandle());
    return built;
}

Result<Object*, TemplateError> UiLayouts::Instantiate(Scene& scene, std::string_view path, Object* parent) const
{
    using R = Result<Object*, TemplateError>;
    R templ = Template(scene, path);
    if (!templ) return templ;
    Object& copy = scene.Instantiate(*templ.Value(), parent);
    return R(&copy);
}

} // namespace eng
