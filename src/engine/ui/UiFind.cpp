/*
 * Finds a live UI element by name and gives its centre on screen. Both functions need a
 * RectTransform and a canvas, so an object found by the first has what the second asks for.
 */
#include "engine/ui/UiFind.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng
{
namespace
{

Object* FindBelow(Object& o, std::string_view name)
{
    if (!o.ActiveInHierarchy() || o.Destroyed()) return nullptr; // nothing under an inactive object is active
    // A matching name without a rectangle or canvas does not end the search: its children are
    // still tried.
    if (o.Name() == name && o.Get<RectTransform>() && Canvas::Of(o)) return &o;
    for (Object* child : o.Children())
        if (Object* found = FindBelow(*child, name)) return found;
    return nullptr;
}

} // namespace

Object* FindActiveUiObject(const Scene& scene, std::string_view name)
{
    for (Object* root : scene.Roots())
        if (Object* found = FindBelow(*root, name)) return found;
    return nullptr;
}

std::optional<Vec2> UiScreenCentre(const Object& o)
{
    const auto* rect = o.Get<RectTransform>();
    const Canvas* canvas = Canvas::Of(o);
    if (!rect || !canvas) return std::nullopt;
    const Rect r = rect->GetRect();
    // A rectangle {10, 20, 100, 40} has its centre at {60, 40}, which the canvas then converts
    // from the element's space.
    return canvas->LocalToScreen(o, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

} // namespace eng
