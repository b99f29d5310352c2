#pragma once
#include "engine/scene/Component.h"

namespace eng
{
class FrameAnimator;
class SpriteMask;
} // namespace eng

namespace m3
{

// A frame-by-frame sprite animation (the object's FrameAnimator, added when missing) whose every frame is also
// the shape of the object's sprite mask; pausing clears the mask.
class UI2DSpriteAnimationWithMask final : public eng::ComponentT<UI2DSpriteAnimationWithMask>
{
public:
    void Play();
    void Pause();
    void ResetToBeginning();
    void UpdateSpriteMask(); // the mask shows the current frame
    void ResetSpriteMask();  // the mask shows nothing
    [[nodiscard]] eng::FrameAnimator& Animator();

    void OnCreated() override;

private:
    [[nodiscard]] eng::SpriteMask* Mask() const;
};

} // namespace m3
