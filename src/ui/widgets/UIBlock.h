#pragma once
#include <functional>
#include <utility>

#include "engine/scene/Component.h"

namespace m3
{

// The dark bars of the booster overlay: each time the overlay shows, one covers the screen above the board's
// first used row and one below its last, so only the board stays bright.
class UIBlock final : public eng::ComponentT<UIBlock>
{
public:
    eng::Object* Top_spr = nullptr; // borrowed UI elements; their rectangles are tall enough to reach the edges
    eng::Object* Bottom_spr = nullptr;
    std::function<float()> fieldY;                  // world y of the game field (row 0's centre)
    std::function<std::pair<int, int>()> emptyRows; // empty rows at the board's top and bottom

    void OnActivated() override { Fit(); }
    void Fit();
    // World y of the used rows' upper and lower edges for a field at fieldWorldY (0.72 per row, 9 rows).
    [[nodiscard]] static std::pair<float, float> Lines(float fieldWorldY, int emptyTop, int emptyBottom);
};

} // namespace m3
