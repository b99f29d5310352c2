#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng
{

// A sprite-shaped window onto what lies below it: world sprites (SpriteRenderer) and UI elements under this
// object show only inside it. The renderer has no alpha masks, so the shape is the sprite's rectangle; the sprite
// itself is kept for frame animators that swap it, and is not drawn.
class SpriteMask final : public ComponentT<SpriteMask>
{
public:
    std::string sprite;
    Vec2 size{1.0f, 1.0f}; // local units; a RectTransform on the object replaces size and pivot
    Vec2 pivot{0.5f, 0.5f};
    bool enabled = true;

    [[nodiscard]] Rect SpaceRect() const; // the mask in its draw space (world or canvas), axis-aligned bounds
    // After all updates: every SpriteRenderer below is clipped to the mask (or unclipped when it is disabled).
    void LateUpdate(const FrameTime&) override;
    void OnDeactivated() override;

private:
    void ClipBelow(Object& o, bool clip, const Rect& r);
};

} // namespace eng
