/*
 * Turns a stretch of the map into a ribbon mesh and hands it to the renderer. SetSpan widens the
 * requested stretch to whole samples, clamps it to the stages and calls Build when the result
 * differs from the stored values. Build reads the curve and the colours from MapPath, and
 * DrawGraphic emits the stored mesh until the next rebuild.
 */
#include "ui/screens/MapRoad.h"

#include <algorithm>
#include <cmath>

#include "ui/screens/MapPath.h"

namespace m3
{
namespace
{

constexpr int kSamplesPerStage = 12;
constexpr float kFillHalfWidth = MapPath::kRoadHalfWidth - 6.0f;

} // namespace

void MapRoad::SetSpan(float uFrom, float uTo, int lastStage, float firstCentreY, float pitch)
{
    // Rounding outwards to twelfths of a stage keeps the samples at fixed places on the map and
    // lets small moves compare equal below: uFrom 3.55 becomes floor(42.6) / 12 = 3.5, and so does
    // 3.52.
    const float from = std::max(1.0f, std::floor(uFrom * kSamplesPerStage) / kSamplesPerStage);
    const float to = std::min(static_cast<float>(lastStage), std::ceil(uTo * kSamplesPerStage) / kSamplesPerStage);
    if (from == m_from && to == m_to && lastStage == m_last && firstCentreY == m_firstY && pitch == m_pitch) return;
    m_from = from;
    m_to = to;
    m_last = lastStage;
    m_firstY = firstCentreY;
    m_pitch = pitch;
    Build();
}

void MapRoad::Build()
{
    m_vertices.clear();
    m_indices.clear();
    // The buffers are already cleared, so an empty span draws nothing; with lastStage 0, m_to is
    // at most 0 while m_from is at least 1.
    if (m_to <= m_from || m_pitch <= 0.0f) return;
    // Both ends of each interval count: 1.0 to 3.5 gives 30 steps and 31 samples. Rounding absorbs
    // the float error of the divisions by twelve.
    const int samples = static_cast<int>(std::lround((m_to - m_from) * kSamplesPerStage)) + 1;
    const auto at = [this](float u) { return eng::Vec2{MapPath::RoadX(u), -(m_firstY + (u - 1.0f) * m_pitch)}; };
    // Two bands, the kerb under the surface: each sample adds a left and a right vertex to both.
    for (int band = 0; band < 2; ++band)
    {
        const float half = band == 0 ? MapPath::kRoadHalfWidth : kFillHalfWidth;
        const int first = static_cast<int>(m_vertices.size());
        for (int i = 0; i < samples; ++i)
        {
            const float u = m_from + static_cast<float>(i) / kSamplesPerStage;
            const eng::Vec2 p = at(u);
            const eng::Vec2 a = at(u - 0.02f), b = at(u + 0.02f);
            // The direction from a to b turned a quarter: b lies lower than a, so nx is positive,
            // and p minus the normal is the left edge.
            float nx = -(b.y - a.y), ny = b.x - a.x;
            const float len = std::sqrt(nx * nx + ny * ny);
            nx = len > 0.0f ? nx / len : 1.0f;
            ny = len > 0.0f ? ny / len : 0.0f;
            // Colours change halfway between stages, where MapScenery puts its ground seam: u =
            // 3.49 takes stage 3, u = 3.5 takes stage 4.
            const MapRegion& region = MapPath::RegionOf(static_cast<int>(std::floor(u + 0.5f)));
            const eng::Color c = band == 0 ? region.roadEdge : region.roadFill;
            m_vertices.push_back({{p.x - nx * half, p.y - ny * half}, c, {0.0f, 0.0f}});
            m_vertices.push_back({{p.x + nx * half, p.y + ny * half}, c, {0.0f, 0.0f}});
            if (i == 0) continue;
            // Two triangles join this sample's pair to the previous one. With 31 samples the
            // surface band starts at vertex 62, so its indices need the offset in first.
            const int l0 = first + 2 * (i - 1), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            m_indices.insert(m_indices.end(), {l0, r0, r1, l0, r1, l1});
        }
    }
}

void MapRoad::DrawGraphic(const DrawArgs& args)
{
    if (m_indices.empty()) return;
    EmitMeshTinted(args, 0, m_vertices, m_indices, args.color);
}

} // namespace m3
