/*
 * Fills a flat quad reaching from the object's origin to size at z = -depth, and fits a collider
 * over it when asked; building again reuses both.
 */
#include "ui/UIMask.h"

#include "engine/scene/Object.h"
#include "engine/scene/Pointer.h"

namespace m3
{

// The mesh is a unique_ptr and is not copied, so the copy needs its own Build.
UIMask::UIMask(const UIMask& other)
    : eng::ComponentT<UIMask>(other), size(other.size), depth(other.depth), createBoxCollider(other.createBoxCollider)
{
}

void UIMask::Build()
{
    if (!m_mesh) m_mesh = std::make_unique<Mesh>();
    Mesh& m = *m_mesh;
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
        // Half the size, like the bounds' centre, because the quad starts at the origin.
        box->offset = {size.x / 2.0f, size.y / 2.0f};
    }
    else if (box)
        box->enabled = false; // components are not taken off objects here: one switched off takes no press
}

} // namespace m3
