#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/screens/MapPath.h"

namespace eng
{
class ScrollGrid;
}

namespace m3
{

class MapRoad;

// The world map's scenery under the stage buttons: each region's ground, the road through the buttons, and
// trees, ponds, candy or snowmen beside it. It lies in the list's content space and moves with the buttons; only
// the stretch in view is made, from a small pool of objects, and nothing is touched while the map stands still.
// Its object sits under the list, before the list's Content; its children ("Ground", "Road", "Decor") are made here.
class MapScenery final : public eng::ComponentT<MapScenery>
{
public:
    eng::ScrollGrid* grid = nullptr; // borrowed; the stage list it follows (one stage per item)

    void Relayout(); // follows the list now (LateUpdate does this when the list moved)
    void LateUpdate(const eng::FrameTime&) override;
    void OnCreated() override;

    // What is laid out (tests): the scenery sprites shown, and the road.
    [[nodiscard]] std::vector<const eng::Object*> ShownDecor() const;
    [[nodiscard]] int MadeObjectCount() const;
    [[nodiscard]] const MapRoad* Road() const;

private:
    struct PoolList
    {
        eng::ObjectHandle parent;
        std::vector<eng::ObjectHandle> objects;
        std::size_t used = 0;
    };
    eng::Object& Take(PoolList& pool);            // the next object of the pool, made when needed, active
    void Grow(PoolList& pool, std::size_t count); // made ahead, inactive, until the pool holds count
    void Reserve(float view, float pitch, int stageCount);
    void Finish(PoolList& pool); // hides what this layout did not use
    void Build();
    const std::string& SpritePath(std::string_view name); // a sprite of the scenery folder (valid until the next call)

    struct DecorAt
    {
        float y; // content units down from the top
        int seq; // laid out in this order: keeps equal depths as they came
        MapPath::Placed placed;
    };

    PoolList m_base, m_marks, m_sea, m_edge, m_decor;
    std::vector<DecorAt> m_decorOrder; // scratch of Relayout, kept so that a steady scroll allocates nothing
    eng::ObjectHandle m_road;
    std::string m_path, m_none;
    float m_laidOffset = -1.0f, m_laidView = -1.0f;
    int m_laidFirst = 0, m_laidLast = -1, m_laidCount = -1;
};

} // namespace m3
