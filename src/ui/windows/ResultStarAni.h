#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Animator.h"

namespace m3
{

class GameResultWindow;

// On each star of the result window: its clip's events drive the window's rhythm.
class ResultStarAni final : public eng::ComponentT<ResultStarAni>, public eng::IAnimationEventReceiver
{
public:
    GameResultWindow* m_gameresultpop = nullptr; // borrowed

    void NextSartAni(); // the next star
    void GoldPlusAni(); // this star's coins count up
    void starEffect();  // this star lands: sparkle, sound, shake
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

} // namespace m3
