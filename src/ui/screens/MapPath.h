#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace m3
{

// One themed stretch of the world map: its ground, the road's colours, the scenery that grows there.
struct MapRegion
{
    int firstStage;                          // the region runs to the next region's first stage
    eng::Color ground;                       // the ground's colour
    eng::Color pattern;                      // the tint of the tufts, patches and pebbles on it
    eng::Color roadEdge;                     // the road's kerb
    eng::Color roadFill;                     // the road's surface
    bool sea;                                // waves along both sides of the screen
    std::span<const std::string_view> decor; // sprite names under "ui/sprites/map/scenery/"
};

// A scenery sprite placed beside the road: its name and its size in canvas units.
struct MapDecor
{
    std::string_view sprite;
    eng::Vec2 size;
};

// The shape of the world map, shared by the stage buttons, the road and the scenery: where each stage's button
// sits across the map, the road through them as a smooth curve, the regions, and the scenery beside the road.
// Positions across are canvas units from the map's middle; along the map a stage counts as one unit, so
// position u = 3.5 lies halfway between stage 3 and stage 4.
class MapPath
{
public:
    static constexpr float kSwing = 150.0f;        // how far the road swings to each side
    static constexpr float kRoadHalfWidth = 26.0f; // half the road's width, kerb included
    static constexpr float kClearance = 78.0f;     // road centre to the nearest scenery edge (buttons and stars)
    static constexpr float kHalfWidth = 270.0f;    // the map's half width
    static constexpr float kSeaWidth = 50.0f;      // how far the waves reach in from each side

    [[nodiscard]] static float NodeX(int stage); // the stage's button across the map
    [[nodiscard]] static float RoadX(float u);   // the road across the map at position u (through every button)

    [[nodiscard]] static std::span<const MapRegion> Regions();
    [[nodiscard]] static const MapRegion& RegionOf(int stage);
    [[nodiscard]] static int RegionIndexOf(int stage);

    // The scenery beside stage `stage`'s stretch of road (u from stage - 0.5 to stage + 0.5), for a map whose
    // stages are `pitch` canvas units apart: up to three sprites, written to `out`, with their centres (x across,
    // du along, down the map); clear of the road, the buttons and the screen's sides. The same stage always gets
    // the same scenery. Returns how many were placed.
    struct Placed
    {
        MapDecor decor;
        float x;
        float du;
    };
    static int SceneryFor(int stage, float pitch, std::span<Placed, 3> out);
    [[nodiscard]] static MapDecor DecorSize(std::string_view sprite);
    // The marks on the ground of stage `stage`'s stretch (a patch, tufts, a pebble): a texture for the plain
    // ground, tinted with the region's pattern colour. Road and buttons are drawn over them.
    static int GroundMarksFor(int stage, std::span<Placed, 5> out);
};

} // namespace m3
