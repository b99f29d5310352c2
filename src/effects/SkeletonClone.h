#pragma once
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/skeleton/ISkeletonSource.h"
#include "engine/skeleton/Skeleton.h"

namespace m3
{

class SkeletonCloneRenderer;

// A flat-tinted copy of an animated skeleton that follows the source's pose every frame: what the warning blink
// shows over a skeleton-animated piece or obstacle. It lives on the blink's object and is reused by its plays.
class SkeletonClone final : public eng::ComponentT<SkeletonClone>
{
public:
    eng::ISkeletonSource* skeletonRenderer = nullptr; // the source; borrowed while the copy lives
    eng::ObjectHandle sourceObject;                   // the source's object, to notice when it goes
    eng::ObjectHandle cloneObject;                    // the child carrying the copy's renderer
    SkeletonCloneRenderer* cloneRenderer = nullptr;

    SkeletonClone() = default;
    SkeletonClone(const SkeletonClone&) : SkeletonClone() {} // a copy starts without a source
    ~SkeletonClone() override = default;

    void Initialize(eng::ISkeletonSource* source, eng::Object* sourceObj, bool positionSync);
    void SetMatColor(eng::Color color);
    void Cleanup();
    void LateUpdate(const eng::FrameTime& time) override;

private:
    eng::SkeletonMesh m_mesh; // the source's geometry of this frame
};

} // namespace m3
