#pragma once
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng
{

// A shade over its rectangle with holes cut by the active OverlayHole objects below it (the tutorial's dark
// layer). The pointer hits the shade, and so stops there, everywhere except in a hole, where it passes to what
// lies below: lower UI elements, else the world. Holes are axis-aligned in the overlay's space.
class HoleOverlay final : public ComponentT<HoleOverlay, Graphic>
{
public:
    HoleOverlay() { color = {0.0f, 0.0f, 0.0f, 0.7f}; }
    HoleOverlay(const HoleOverlay& other) : ComponentT<HoleOverlay, Graphic>(other) {}
    HoleOverlay& operator=(const HoleOverlay&) = delete;

    [[nodiscard]] bool HitsLocal(Vec2 local) const override;
    [[nodiscard]] bool InHole(Vec2 local) const; // a point of the overlay's local space
    // The holes in the overlay's local space, clipped to its rectangle; refreshed by each call.
    [[nodiscard]] const std::vector<Rect>& Holes() const;

protected:
    void DrawGraphic(const DrawArgs& args) override;

private:
    void CollectHoles(const Object& o, const Affine& toLocal) const;
    static void SnapToPixels(const DrawArgs& args, std::vector<float>& xs, std::vector<float>& ys);

    mutable std::vector<Rect> m_holes; // scratch, capacity kept between frames
    std::vector<float> m_xs;
    std::vector<float> m_ys;
};

} // namespace eng
