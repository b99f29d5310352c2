#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace eng
{
class FrameAnimator;
}

namespace m3
{

using AniCallback = std::function<void()>;

// A frame-by-frame sprite animation (the object's FrameAnimator, added when missing) with a one-shot end
// callback: a run that is not looped ends on its last frame, stops and calls it once.
class UI2DSpriteAnimationEx final : public eng::ComponentT<UI2DSpriteAnimationEx>
{
public:
    UI2DSpriteAnimationEx() = default;
    UI2DSpriteAnimationEx(const UI2DSpriteAnimationEx& other); // no callback
    UI2DSpriteAnimationEx& operator=(const UI2DSpriteAnimationEx&) = delete;

    AniCallback mCallback; // called once when a run that is not looped ends

    // Shows the current frame and runs; a stopped run sitting on its end starts again from its first frame.
    void Play(AniCallback Callback = {});
    void Stop();        // stops, drops the callback and clears the sprite
    void ResetSprite(); // clears the sprite of the renderer, else of the image
    [[nodiscard]] eng::FrameAnimator& Animator();

    void OnCreated() override;

private:
    bool m_looked = false; // the sprite renderer and image were looked up
};

} // namespace m3
