#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng
{

// Shows a sequence of sprites one after another on the object's UiImage, else its SpriteRenderer, and, with
// feedMask, on its SpriteMask too. A negative framerate plays backwards. A run that is not looped stops on its
// last frame and calls its end callback once. Frames are stepped on engine time; a long step advances several.
class FrameAnimator final : public ComponentT<FrameAnimator>
{
public:
    FrameAnimator() = default;
    FrameAnimator(const FrameAnimator& other); // no end callback
    FrameAnimator& operator=(const FrameAnimator&) = delete;

    std::vector<std::string> frames; // sprite names
    float framerate = 20.0f;         // frames per second
    bool loop = true;
    bool playOnEnable = true;
    bool feedMask = false;

    // Starts (or goes on) from the current frame; a run that ended starts again at its first frame.
    void Play(std::function<void()> onFinished = {});
    void Pause();            // stops where it is
    void ResetToBeginning(); // first frame (last when playing backwards), shown now
    void Stop();             // pauses, drops the callback and clears the sprite
    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    [[nodiscard]] int FrameIndex() const { return m_index; }
    void SetFrameIndex(int index); // clamped into the frames, shown now

    void Update(const FrameTime& t) override;
    void OnActivated() override;
    void OnDeactivated() override { m_playing = false; }

private:
    void Show();
    [[nodiscard]] int StartIndex() const;

    std::function<void()> m_onFinished;
    int m_index = 0;
    float m_elapsed = 0.0f; // seconds into the current frame
    bool m_playing = false;
    bool m_ended = false;
};

} // namespace eng
