#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Animator.h"

namespace m3
{

class UI_WorldMap;

// The event at the end of the daily reward's gold animation: it has nothing to do, and is taken here so the
// animator does not report it as unhandled.
class dailyrewardgoldani final : public eng::ComponentT<dailyrewardgoldani>, public eng::IAnimationEventReceiver
{
public:
    UI_WorldMap* m_worldmap = nullptr; // borrowed; not used

    void rewardgoldaniend() {}
    bool OnAnimationEvent(std::string_view function, std::string_view) override
    {
        if (function != "rewardgoldaniend") return false;
        rewardgoldaniend();
        return true;
    }
};

} // namespace m3
