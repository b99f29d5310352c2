#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace m3
{

// A banner that plays itself each time it is shown: it pops in, holds, fades out and then hands itself back
// (onDone, which returns it to its pool).
class HudBanner final : public eng::ComponentT<HudBanner>
{
public:
    float hold = 1.0f;
    std::function<void(eng::Object&)> onDone;

    void Play();
};

} // namespace m3
