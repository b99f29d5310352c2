/*
 * Keeps a sprite mask in step with the object's FrameAnimator. Setting feedMask passes on the
 * frames as they are shown, while Play and ResetToBeginning also copy the current frame at once.
 * Without a mask the animation still runs.
 */
#include "ui/widgets/UI2DSpriteAnimationWithMask.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/FrameAnimator.h"
#include "engine/ui/SpriteMask.h"

namespace m3
{

void UI2DSpriteAnimationWithMask::OnCreated() { Animator().feedMask = true; }

eng::FrameAnimator& UI2DSpriteAnimationWithMask::Animator()
{
    eng::FrameAnimator* a = GetObject().Get<eng::FrameAnimator>();
    if (!a)
    {
        a = &GetObject().Add<eng::FrameAnimator>();
        a->playOnEnable = false;
    }
    // Set on every access, so an animator that was already on the object feeds the mask as well.
    a->feedMask = true; // each shown frame goes to the mask too
    return *a;
}

eng::SpriteMask* UI2DSpriteAnimationWithMask::Mask() const { return GetObject().Get<eng::SpriteMask>(); }

void UI2DSpriteAnimationWithMask::UpdateSpriteMask()
{
    eng::SpriteMask* mask = Mask();
    eng::FrameAnimator& a = Animator();
    // The empty test must precede the clamp, whose upper bound would be -1; with 4 frames the
    // index is held to 0..3.
    if (!mask || a.frames.empty()) return;
    mask->sprite =
        a.frames[static_cast<std::size_t>(std::clamp(a.FrameIndex(), 0, static_cast<int>(a.frames.size()) - 1))];
}

void UI2DSpriteAnimationWithMask::ResetSpriteMask()
{
    if (eng::SpriteMask* mask = Mask()) mask->sprite.clear();
}

void UI2DSpriteAnimationWithMask::Play()
{
    eng::FrameAnimator& a = Animator();
    a.Play();
    if (a.IsPlaying()) UpdateSpriteMask();
}

void UI2DSpriteAnimationWithMask::Pause()
{
    Animator().Pause();
    ResetSpriteMask();
}

void UI2DSpriteAnimationWithMask::ResetToBeginning()
{
    Animator().ResetToBeginning();
    UpdateSpriteMask();
}

} // namespace m3
