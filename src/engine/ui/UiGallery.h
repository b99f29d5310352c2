#pragma once

namespace eng
{

class Object;
class Resources;
class Scene;
struct UiContext;

// A screen showing each UI widget, from the layout "ui/Gallery": sliced panel, texts in three scripts with
// markup, enabled and disabled buttons, a fill bar, number formats, a scroll grid of 30 items, a rect mask, a
// shade with a hole, arched text from glyph quads, a frame animator, an animator and UI particles. Returns the
// canvas object (its context set to `context`), or null (logged) when the layout is missing or invalid.
Object* BuildUiGallery(Scene& scene, UiContext& context, const Resources& resources);

} // namespace eng
