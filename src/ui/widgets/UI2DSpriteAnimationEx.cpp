/*
 * Runs the object's FrameAnimator and passes its end on to mCallback. Play stores the callback and
 * starts the frames, and Stop pauses them and discards the callback.
 */
#include "ui/widgets/UI2DSpriteAnimationEx.h"

#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/FrameAnimator.h"
#include "engine/ui/UiImage.h"

namespace m3
{

UI2DSpriteAnimationEx::UI2DSpriteAnimationEx(const UI2DSpriteAnimationEx& other)
    : eng::ComponentT<UI2DSpriteAnimationEx>(other)
{
}

void UI2DSpriteAnimationEx::OnCreated()
{
    if (!GetObject().Get<eng::FrameAnimator>()) GetObject().Add<eng::FrameAnimator>().playOnEnable = false;
}

eng::FrameAnimator& UI2DSpriteAnimationEx::Animator()
{
    eng::FrameAnimator* a = GetObject().Get<eng::FrameAnimator>();
    return a ? *a : GetObject().Add<eng::FrameAnimator>();
}

void UI2DSpriteAnimationEx::Play(AniCallback Callback)
{
    eng::FrameAnimator& a = Animator();
    // With no frames, Callback is neither stored nor called.
    if (a.frames.empty()) return;
    const int n = static_cast<int>(a.frames.size());
    const int next = a.FrameIndex() + (a.framerate < 0.0f ? -1 : 1);
    // With 8 frames going forward, index 7 gives next = 8 and rewinds; going backward, index 0
    // gives -1 and rewinds. A run paused at 3 resumes there.
    if (!a.IsPlaying() && !a.loop && (next < 0 || next >= n)) a.ResetToBeginning();
    if (Callback) mCallback = std::move(Callback);
    a.Play(
        [this]
        {
            // Moved out before the call, so done may call Play with a new callback without it
            // being wiped afterwards.
            AniCallback done = std::move(mCallback);
            mCallback = nullptr;
            if (done) done();
        });
}

void UI2DSpriteAnimationEx::Stop()
{
    Animator().Pause();
    mCallback = nullptr;
    ResetSprite();
}

void UI2DSpriteAnimationEx::ResetSprite()
{
    eng::Object& o = GetObject();
    if (!m_looked)
    {
        // The first look-up only finds out what there is; without a sprite renderer it just stops.
        m_looked = true;
        if (!o.Get<eng::SpriteRenderer>())
        {
            Animator().Pause();
            return;
        }
    }
    if (auto* sprite = o.Get<eng::SpriteRenderer>())
        sprite->sprite.clear();
    else if (auto* image = o.Get<eng::UiImage>())
        image->sprite.clear();
}

} // namespace m3
