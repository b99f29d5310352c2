#pragma once
#include "engine/scene/Component.h"

namespace eng
{
class Object;
}

namespace m3
{

class Item;

// The ghost's shot: a wisp that jumps from the ghost (from one of its launch points when it has them) onto the
// piece it haunts. Pooled; returns after the caller's time.
class GhostEffect final : public eng::ComponentT<GhostEffect>
{
public:
    static constexpr float kJumpTime = 0.5f;
    static constexpr float kJumpHeight = 2.0f;

    // distance is not read: the jump always takes kJumpTime.
    void SetInfo(Item& ghost, eng::Object& end, float distance, float time);
    void ReStore();
};

} // namespace m3
