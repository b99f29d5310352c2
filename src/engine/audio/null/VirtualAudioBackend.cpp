/*
 * Imitates audio sources without making sound: Update moves the time of each playing source
 * forward and loops or stops it at the end of its clip. Calls that take an id go through Find,
 * which compares slot and generation, so an id whose source was destroyed has no effect. Destroyed
 * slots wait in a free list and come back under a new generation. Play also keeps a bounded list
 * of clip names and a running total.
 */
#include "engine/audio/null/VirtualAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/audio/AudioClip.h"

namespace eng
{
namespace
{

// Float frame steps summed in double land a hair above or below an exact end; this absorbs that.
constexpr double kEndSlack = 1e-6;

} // namespace

VirtualAudioBackend::Source* VirtualAudioBackend::Find(AudioSourceId id)
{
    if (!id || id.index >= m_sources.size()) return nullptr;
    Source& s = m_sources[id.index];
    // The generation tells apart sources that shared a slot: after the source with index 2 and
    // generation 1 is destroyed, the slot holds generation 2 and the old id finds nothing.
    return s.alive && s.gen == id.gen ? &s : nullptr;
}

const VirtualAudioBackend::Source* VirtualAudioBackend::Find(AudioSourceId id) const
{
    if (!id || id.index >= m_sources.size()) return nullptr;
    const Source& s = m_sources[id.index];
    return s.alive && s.gen == id.gen ? &s : nullptr;
}

AudioSourceId VirtualAudioBackend::CreateSource()
{
    if (SourceCount() >= m_maxSources) return {};
    if (!m_free.empty())
    {
        const std::uint32_t index = m_free.back();
        m_free.pop_back();
        Source& s = m_sources[index];
        // The fresh Source resets all settings, so the generation is saved and put back; otherwise
        // ids from the slot's earlier use could match again.
        const std::uint32_t gen = s.gen;
        s = Source{};
        s.gen = gen;
        return AudioSourceId{index, gen};
    }
    m_sources.emplace_back();
    // The 1 must equal the generation a new Source starts with, or Find would reject this id.
    return AudioSourceId{static_cast<std::uint32_t>(m_sources.size() - 1), 1};
}

void VirtualAudioBackend::DestroySource(AudioSourceId id)
{
    Source* s = Find(id);
    if (!s) return;
    // The slot stays in the list so that other indices do not shift. Its generation changes right
    // here, not on reuse, which makes old ids stale at once.
    s->alive = false;
    s->state = AudioSourceState::Stopped;
    s->clip = nullptr;
    s->gen = s->gen + 1 == 0 ? 1 : s->gen + 1; // 0 is the null handle
    m_free.push_back(id.index);
}

// Setting the clip a source already has stops and rewinds it too.
void VirtualAudioBackend::SetClip(AudioSourceId id, const AudioClip* clip)
{
    if (Source* s = Find(id))
    {
        s->clip = clip;
        s->state = AudioSourceState::Stopped;
        s->time = 0.0;
    }
}

const AudioClip* VirtualAudioBackend::Clip(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? s->clip : nullptr;
}

void VirtualAudioBackend::SetLoop(AudioSourceId id, bool loop)
{
    if (Source* s = Find(id)) s->loop = loop;
}

bool VirtualAudioBackend::Loop(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s && s->loop;
}

void VirtualAudioBackend::SetGain(AudioSourceId id, float gain)
{
    if (Source* s = Find(id)) s->gain = std::clamp(gain, 0.0f, 1.0f);
}

float VirtualAudioBackend::Gain(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? s->gain : 1.0f;
}

void VirtualAudioBackend::SetPitch(AudioSourceId id, float pitch)
{
    if (Source* s = Find(id)) s->pitch = std::clamp(pitch, kMinAudioPitch, kMaxAudioPitch);
}

float VirtualAudioBackend::Pitch(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? s->pitch : 1.0f;
}

void VirtualAudioBackend::SetPosition(AudioSourceId id, Vec3 position)
{
    if (Source* s = Find(id)) s->position = position;
}

Vec3 VirtualAudioBackend::Position(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? s->position : Vec3{};
}

bool VirtualAudioBackend::Play(AudioSourceId id)
{
    Source* s = Find(id);
    if (!s || !s->clip) return false;
    // Only a playing source rewinds; a paused or stopped one keeps its time, so a SetTime before
    // Play takes effect.
    if (s->state == AudioSourceState::Playing) s->time = 0.0;
    s->state = AudioSourceState::Playing;
    // The oldest names go in one batch of kPlayedTrim, so the costly erase at the front does not
    // happen on each play once the list is full. The total still counts the dropped ones.
    if (m_played.size() >= kPlayedLimit + kPlayedTrim)
        m_played.erase(m_played.begin(), m_played.begin() + static_cast<std::ptrdiff_t>(kPlayedTrim));
    m_played.push_back(s->clip->Name());
    ++m_playedTotal;
    return true;
}

void VirtualAudioBackend::Pause(AudioSourceId id)
{
    Source* s = Find(id);
    if (s && s->state == AudioSourceState::Playing) s->state = AudioSourceState::Paused;
}

void VirtualAudioBackend::Stop(AudioSourceId id)
{
    if (Source* s = Find(id))
    {
        s->state = AudioSourceState::Stopped;
        s->time = 0.0;
    }
}

AudioSourceState VirtualAudioBackend::State(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? s->state : AudioSourceState::Stopped;
}

void VirtualAudioBackend::SetTime(AudioSourceId id, float seconds)
{
    Source* s = Find(id);
    // Without a clip there is no length to clamp against, so the call changes nothing.
    if (!s || !s->clip) return;
    const double length = s->clip->Length();
    s->time = length > 0.0 ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
}

float VirtualAudioBackend::Time(AudioSourceId id) const
{
    const Source* s = Find(id);
    return s ? static_cast<float>(s->time) : 0.0f;
}

void VirtualAudioBackend::Update(float dt)
{
    if (dt <= 0.0f) return;
    for (Source& s : m_sources)
    {
        if (!s.alive || s.state != AudioSourceState::Playing) continue;
        const double length = s.clip ? s.clip->Length() : 0.0;
        // Pitch works as playback speed: 0.1 s at pitch 2 moves 0.2 s through the clip.
        s.time += static_cast<double>(dt) * s.pitch;
        if (s.time + kEndSlack < length) continue;
        if (s.loop && length > 0.0)
        {
            // The overshoot carries into the next round, which keeps loops in step: 4.5 s in a 2 s
            // clip becomes 0.5.
            s.time = std::fmod(s.time, length);
            // A time just short of the end passes through fmod unchanged: 1.9999995 of 2 s counts
            // as the end and becomes 0.
            if (s.time + kEndSlack >= length) s.time = 0.0;
            continue;
        }
        s.state = AudioSourceState::Stopped; // a one-shot (or an empty clip) ends here
        s.time = 0.0;
    }
}

// Only records the request; sources keep playing and no event is raised.
bool VirtualAudioBackend::ResetOutput(int bufferFrames)
{
    if (bufferFrames <= 0) return false;
    ++m_resetCount;
    m_lastResetFrames = bufferFrames;
    return true;
}

void VirtualAudioBackend::SimulateConfigurationChange(bool deviceChanged)
{
    if (deviceChanged)
    {
        for (Source& s : m_sources) // as a real output loses its sources' play state
        {
            s.state = AudioSourceState::Stopped;
            s.time = 0.0;
        }
    }
    // Raised last, so listeners find the sources already stopped and can start them again. Clip,
    // loop, gain and pitch are kept, and without a device change playback goes on.
    m_configurationChanged(deviceChanged);
}

} // namespace eng
