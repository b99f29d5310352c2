/*
 * Builds a quad and an optional collider from the settings, then submits the quad's world bounds
 * as a mask when drawn. Draw uses the stored vertices, so a changed size or depth needs another
 * Build.
 */
#include "ui/widgets/UIMask.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

#include "engine/scene/Object.h"
#include "engine/scene/Pointer.h"

namespace m3
{

UIMask::UIMask(const UIMask& other)
    : eng::ComponentT<UIMask>(other), size(other.size), depth(other.depth), createBoxCollider(other.createBoxCollider)
{
}

void UIMask::Build()
{
    if (!m_mesh) m_mesh = std::make_unique<Mesh>();
    Mesh& m = *m_mesh;
    // The corner order matches uv: (0,0), (1,0), (0,1), (1,1).
    m.vertices = {{{0.0f, 0.0f, -depth}, {size.x, 0.0f, -depth}, {0.0f, size.y, -depth}, {size.x, size.y, -depth}}};
    m.uv = uv;
    m.triangles = indices;
    m.boundsCenter = {size.x / 2.0f, size.y / 2.0f, 0.0f};
    m.boundsExtents = {size.x / 2.0f, size.y / 2.0f, 0.0f};

    eng::Collider* box = GetObject().Get<eng::Collider>();
    if (createBoxCollider)
    {
        if (!box) box = &GetObject().Add<eng::Collider>();
        box->enabled = true;
        box->size = size;
        // The quad starts at the origin, so its collider is shifted by half its size to cover it.
        box->offset = {size.x / 2.0f, size.y / 2.0f};
    }
    else if (box)
        box->enabled = false; // components are not taken off objects here: one switched off takes no press
}

void UIMask::Draw(eng::DrawContext& context)
{
    if (!m_mesh || size.x == 0.0f || size.y == 0.0f) return;
    const eng::Affine world = GetObject().WorldMatrix();
    float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f, z = 0.0f;
    // The mask is an axis-aligned rectangle around the transformed corners. A 2 x 1 quad at the
    // origin turned by 90 degrees spans x -1..0 and y 0..2, giving {-1, 0, 1, 2}.
    for (std::size_t i = 0; i < m_mesh->vertices.size(); ++i)
    {
        const eng::Vec3 p = world.Apply(m_mesh->vertices[i]);
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
        z = i == 0 ? p.z : std::min(z, p.z); // the nearest corner decides, as for the board's masks
    }
    context.list.AddMask({eng::DrawSpace::World, {x0, y0, x1 - x0, y1 - y0}, z});
}

} // namespace m3
