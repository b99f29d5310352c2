#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace m3
{

// Shows the logo for kSeconds, then hands over (the game scene is loaded).
class Splash final : public eng::ComponentT<Splash>
{
public:
    static constexpr float kSeconds = 0.9f;
    std::function<void()> onDone;
    void OnActivated() override;
};

} // namespace m3
