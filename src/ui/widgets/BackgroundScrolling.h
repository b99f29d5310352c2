#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace m3
{

// Background tiles side by side (each with a rectangle, all under one parent) scrolling sideways without end: on
// each fixed step every tile moves by m_speed, and a tile that has left the viewport on the far side is put back
// after the tile before it in the ring. Unset, the viewport is this object and the tiles are its children.
class BackgroundScrolling final : public eng::ComponentT<BackgroundScrolling>
{
public:
    BackgroundScrolling() = default;
    BackgroundScrolling(const BackgroundScrolling& other); // the settings; the copy's tiles are set by its owner
    BackgroundScrolling& operator=(const BackgroundScrolling&) = delete;

    eng::ObjectHandle m_target;                   // the viewport's rectangle
    float m_speed = 0.0f;                         // units per second
    float m_offset = 0.0f;                        // gap between tiles
    bool m_left = true;                           // scrolls toward -x
    std::vector<eng::ObjectHandle> m_backgrounds; // the tiles, in ring order

    void Place();            // each tile after the one before it (the first frame does this)
    void Scroll(float step); // one fixed step of `step` seconds

    void OnActivated() override;

private:
    eng::Routine Run();
    bool m_placed = false;
};

} // namespace m3
