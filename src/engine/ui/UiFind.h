#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace eng
{

class Object;
class Scene;

// The first object named `name`, depth first in hierarchy order from the scene's roots, that is active in the
// hierarchy and is a UI element: it has a rectangle and lies under a canvas. Null when there is none.
[[nodiscard]] Object* FindActiveUiObject(const Scene& scene, std::string_view name);
// The centre of the element's rectangle in logical screen pixels; nullopt when it has no rectangle or canvas.
[[nodiscard]] std::optional<Vec2> UiScreenCentre(const Object& o);

} // namespace eng
