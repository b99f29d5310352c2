#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Animator.h"

namespace m3
{

// Animation events of a pulsing element: "ScaleAnichk" raises the animator's flag "SCALE_CHK", "Scaleidlechk"
// lowers it, so the clip itself says when the pulse state is entered and left.
class ScaleAni final : public eng::ComponentT<ScaleAni>, public eng::IAnimationEventReceiver
{
public:
    static constexpr std::string_view kFlag = "SCALE_CHK";

    void ScaleAnichk();
    void Scaleidlechk();
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

} // namespace m3
