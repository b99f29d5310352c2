#pragma once
#include <vector>

#include "engine/ui/Graphic.h"

namespace m3
{

// The world map's road: a smooth band with a kerb through every stage button, in each region's colours, drawn
// as one mesh of the stretch in view. Local y runs up, so stage centres lie at -(firstCentreY + (u - 1) * pitch).
class MapRoad final : public eng::ComponentT<MapRoad, eng::Graphic>
{
public:
    MapRoad() { raycastTarget = false; }

    // The road from position uFrom to uTo (clamped to stage 1 .. lastStage); rebuilt only when something changed.
    void SetSpan(float uFrom, float uTo, int lastStage, float firstCentreY, float pitch);
    [[nodiscard]] std::size_t VertexCount() const { return m_vertices.size(); }

protected:
    void DrawGraphic(const DrawArgs& args) override;

private:
    void Build();

    float m_from = 0.0f, m_to = 0.0f, m_firstY = 0.0f, m_pitch = 0.0f;
    int m_last = 0;
    std::vector<eng::Vertex> m_vertices; // local
    std::vector<int> m_indices;
};

} // namespace m3
