#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace m3
{

// Keeps a shadow child at the same world offset under a spinning piece: after all movement it turns its own
// local offset against the target's z rotation.
class ShadowPos final : public eng::ComponentT<ShadowPos>
{
public:
    eng::Object* m_target = nullptr; // borrowed: whose rotation is compensated; the parent when unset
    eng::Vec3 pos;                   // the local position taken when created

    void OnCreated() override;
    void LateUpdate(const eng::FrameTime& time) override;
};

} // namespace m3
