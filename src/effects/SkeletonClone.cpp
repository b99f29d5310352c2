/*
 * Copies a skeleton's geometry each frame into a renderer on a child object, where it can be
 * tinted apart from its source. Initialize builds the child and draws the first pose, LateUpdate
 * refreshes it, and Cleanup destroys it and clears the links. SetMatColor has an effect only
 * between Initialize and Cleanup.
 */
#include "effects/SkeletonClone.h"

#include <string>

#include "effects/SkeletonCloneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ISkeletonSource.h"

namespace m3
{

void SkeletonClone::Initialize(eng::ISkeletonSource* source, eng::Object* sourceObj, bool positionSync)
{
    // Comes first because it destroys an earlier copy and clears the fields set below.
    Cleanup();
    skeletonRenderer = source;
    if (!source || !sourceObj) return;
    sourceObject = sourceObj->GetHandle();
    eng::Scene& scene = GetScene();
    eng::Object& clone = scene.Create(GetObject().Name() + " Ghost", &GetObject());
    clone.SetActive(false);
    clone.SetLocalEuler({});
    clone.SetLocalScale(sourceObj->LocalScale());
    if (positionSync)
    {
        clone.SetWorldPosition(sourceObj->WorldPosition());
        const eng::Vec3 local = clone.LocalPosition();
        // The copy stays in its parent's plane; its drawing depth is given to SetMesh instead.
        clone.SetLocalPosition({local.x, local.y, 0.0f});
    }
    cloneRenderer = &clone.Add<SkeletonCloneRenderer>();
    cloneObject = clone.GetHandle();
    clone.SetActive(true);
    // Fills the mesh at once, so the copy has the source's pose before the next regular update.
    LateUpdate({});
}

void SkeletonClone::LateUpdate(const eng::FrameTime& time)
{
    (void)time;
    if (!cloneRenderer || !skeletonRenderer) return;
    eng::Scene& scene = GetScene();
    // Checked before the source pointer is used: that pointer is only borrowed, and the handle
    // shows whether its object still exists.
    if (!scene.Get(sourceObject) || !scene.Get(cloneObject))
    {
        Cleanup();
        return;
    }
    eng::Skeleton* skeleton = skeletonRenderer->SourceSkeleton();
    if (!skeleton) return;
    skeleton->CopyGeometry(m_mesh, skeletonRenderer->SourcePlacement());
    // Just in front of the source, so the tinted copy covers it.
    cloneRenderer->SetMesh(m_mesh, skeletonRenderer->SourceDepth() - 0.01f);
}

void SkeletonClone::SetMatColor(eng::Color color)
{
    if (cloneRenderer) cloneRenderer->SetColor(color);
}

void SkeletonClone::Cleanup()
{
    // The handle finds nothing once the child is gone, so a repeated Cleanup destroys nothing
    // twice.
    if (eng::Object* clone = GetObject().GetScene().Get(cloneObject)) GetScene().Destroy(*clone);
    cloneObject = {};
    cloneRenderer = nullptr;
    skeletonRenderer = nullptr;
    sourceObject = {};
}

} // namespace m3
