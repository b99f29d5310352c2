/*
 * Copies the geometry it is handed into its own mesh and draws that copy in world space, at the
 * depth that came with the geometry.
 */
#include "effects/SkeletonCloneRenderer.h"

#include "engine/scene/Scene.h"

namespace m3
{

void SkeletonCloneRenderer::SetMesh(const eng::SkeletonMesh& source, float z)
{
    meshFilter.vertices.assign(source.vertices.begin(), source.vertices.end());
    meshFilter.indices.assign(source.indices.begin(), source.indices.end());
    meshFilter.parts.assign(source.parts.begin(), source.parts.end());
    depth = z;
}

void SkeletonCloneRenderer::Draw(eng::DrawContext& context)
{
    // A fully transparent tint would show nothing, so it skips the draw.
    if (meshFilter.parts.empty() || color.a <= 0.0f) return;
    meshFilter.SetColor(color);
    meshFilter.Draw(context.list, eng::DrawSpace::World, depth);
}

} // namespace m3
