#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/scene/TemplateLoader.h"

namespace eng
{

class Object;
class Resources;
class Scene;

// UI layouts by resource path ("ui/PauseWindow" -> assets/ui/PauseWindow.json), in the template loader's object
// format with the UI components registered. Each layout is built once per scene into an inactive template (kept
// under the scene root "UiLayoutTemplates") and copied from there. Errors name the file and the object; the
// failure is logged once per call.
class UiLayouts
{
public:
    UiLayouts(const Resources& resources, const TemplateLoader& loader) // both borrowed
        : m_resources(resources), m_loader(loader)
    {
    }

    // The layout's template (inactive, never to be shown itself).
    [[nodiscard]] Result<Object*, TemplateError> Template(Scene& scene, std::string_view path) const;
    // A copy of the template under parent (named like it, active as the layout says).
    [[nodiscard]] Result<Object*, TemplateError> Instantiate(Scene& scene, std::string_view path, Object* parent) const;

private:
    const Resources& m_resources;
    const TemplateLoader& m_loader;
};

} // namespace eng
