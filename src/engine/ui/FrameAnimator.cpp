/*
 * Steps an index through a list of sprite names by elapsed time and writes the chosen name into
 * the object's image components. Play starts the clock, Update moves the index, and Show writes
 * the frame. m_ended marks a run that reached its end by itself, which lets Play tell a restart
 * from going on after Pause.
 */
#include "engine/ui/FrameAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiImage.h"

namespace eng
{

// The copy keeps the frame index but not the playing state or elapsed time, so it stands still
// until played.
FrameAnimator::FrameAnimator(const FrameAnimator& other)
    : ComponentT<FrameAnimator>(other), frames(other.frames), framerate(other.framerate), loop(other.loop),
      playOnEnable(other.playOnEnable), feedMask(other.feedMask), m_index(other.m_index)
{
}

int FrameAnimator::StartIndex() const
{
    return framerate < 0.0f && !frames.empty() ? static_cast<int>(frames.size()) - 1 : 0;
}

void FrameAnimator::Show()
{
    if (frames.empty()) return;
    // The frames list is public and may have been replaced by a shorter one, so the index is
    // clamped for the lookup; m_index itself stays as it was.
    const std::string& sprite =
        frames[static_cast<std::size_t>(std::clamp(m_index, 0, static_cast<int>(frames.size()) - 1))];
    Object& o = GetObject();
    if (UiImage* img = o.Get<UiImage>())
        img->sprite = sprite;
    else if (SpriteRenderer* sr = o.Get<SpriteRenderer>())
        sr->sprite = sprite;
    if (feedMask)
        if (SpriteMask* m = o.Get<SpriteMask>()) m->sprite = sprite;
}

void FrameAnimator::Play(std::function<void()> onFinished)
{
    if (frames.empty()) return;
    if (m_ended || m_index < 0 || m_index >= static_cast<int>(frames.size())) m_index = StartIndex();
    m_ended = false;
    m_playing = true;
    m_elapsed = 0.0f;
    // Without a new callback the earlier one stays, so resuming after Pause still reports the end.
    if (onFinished) m_onFinished = std::move(onFinished);
    Show();
}

void FrameAnimator::Pause() { m_playing = false; }

void FrameAnimator::ResetToBeginning()
{
    m_index = StartIndex();
    m_elapsed = 0.0f;
    m_ended = false;
    Show();
}

void FrameAnimator::Stop()
{
    m_playing = false;
    m_onFinished = nullptr;
    Object& o = GetObject();
    if (UiImage* img = o.Get<UiImage>())
        img->sprite.clear();
    else if (SpriteRenderer* sr = o.Get<SpriteRenderer>())
        sr->sprite.clear();
    if (feedMask)
        if (SpriteMask* m = o.Get<SpriteMask>()) m->sprite.clear();
}

void FrameAnimator::SetFrameIndex(int index)
{
    if (frames.empty()) return;
    m_index = std::clamp(index, 0, static_cast<int>(frames.size()) - 1);
    Show();
}

void FrameAnimator::OnActivated()
{
    if (playOnEnable) Play();
}

void FrameAnimator::Update(const FrameTime& t)
{
    if (!m_playing) return;
    if (frames.empty())
    {
        m_playing = false;
        return;
    }
    // A zero rate holds the current frame while still counting as playing, and avoids the division
    // below.
    if (framerate == 0.0f) return;
    const float frameTime = 1.0f / std::fabs(framerate);
    const int step = framerate > 0.0f ? 1 : -1;
    const int n = static_cast<int>(frames.size());
    m_elapsed += t.dt;
    bool changed = false;
    // At 20 frames per second a frame lasts 0.05 s, so a step of 0.12 s advances two frames and
    // carries 0.02 s over.
    while (m_elapsed >= frameTime)
    {
        m_elapsed -= frameTime;
        const int next = m_index + step;
        if (next < 0 || next >= n)
        {
            if (!loop)
            {
                m_playing = false;
                m_ended = true;
                if (changed) Show();
                // Moved out and cleared before the call, so the callback may call Play with a new
                // callback without losing it; returning at once leaves that new run untouched.
                auto done = std::move(m_onFinished);
                m_onFinished = nullptr;
                if (done) done();
                return;
            }
            // With 5 frames, going forward from 4 gives 5 and wraps to 0; going backward from 0
            // gives -1 and wraps to 4.
            m_index = (next + n) % n;
        }
        else
        {
            m_index = next;
        }
        changed = true;
    }
    if (changed) Show();
}

} // namespace eng
