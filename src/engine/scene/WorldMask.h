#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace eng
{

// A quad that hides the maskable draws behind it (Object::SetMaskable), like a quad written only to the depth
// buffer: it shows nothing itself. Its corner, not its centre, sits at the object's origin; the quad spans
// (0, 0) to `size` in local units at local z −depth. The renderer takes its axis-aligned bounds.
class WorldMask final : public ComponentT<WorldMask>
{
public:
    Vec2 size{1.0f, 1.0f};
    float depth = 1.0f;
    bool enabled = true;
    DrawSpace space = DrawSpace::World;

    [[nodiscard]] DrawMask SpaceMask() const; // the quad in its draw space: bounds and z
    void Draw(DrawContext& context) override;
};

} // namespace eng
