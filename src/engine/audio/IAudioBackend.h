#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng
{

class AudioClip;
struct AudioSourceTag;
using AudioSourceId = Handle<AudioSourceTag>; // null handle = no source

enum class AudioSourceState : std::uint8_t
{
    Stopped,
    Playing,
    Paused
};
enum class AudioBackendKind : std::uint8_t
{
    Virtual,
    OpenAl
};

inline constexpr float kMinAudioPitch = 0.01f; // a pitch of 0 would freeze a source forever
inline constexpr float kMaxAudioPitch = 4.0f;

// Audio sources that play clips. A source holds one clip at a time; every call on an unknown id is ignored and
// every getter then returns its default. A source lives until it is destroyed or the backend goes.
class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;
    [[nodiscard]] virtual AudioBackendKind Kind() const = 0;

    [[nodiscard]] virtual AudioSourceId CreateSource() = 0;           // null handle when no more sources can be made
    [[nodiscard]] std::vector<AudioSourceId> CreateSources(int count) // stops early when the backend runs out
    {
        std::vector<AudioSourceId> ids;
        for (int i = 0; i < count; ++i)
        {
            const AudioSourceId id = CreateSource();
            if (!id) break;
            ids.push_back(id);
        }
        return ids;
    }
    // Stops the source and gives it back to the output; its id (and every copy of it) then names no source, even
    // once a later CreateSource reuses the slot. An unknown or null id is ignored.
    virtual void DestroySource(AudioSourceId id) = 0;
    [[nodiscard]] virtual std::size_t SourceCount() const = 0; // sources made and not destroyed

    virtual void SetClip(AudioSourceId id, const AudioClip* clip) = 0;       // borrowed, may be null; stops, time 0
    [[nodiscard]] virtual const AudioClip* Clip(AudioSourceId id) const = 0; // null when none
    virtual void SetLoop(AudioSourceId id, bool loop) = 0;
    [[nodiscard]] virtual bool Loop(AudioSourceId id) const = 0;
    virtual void SetGain(AudioSourceId id, float gain) = 0; // clamped to [0, 1]; applies at once while playing
    [[nodiscard]] virtual float Gain(AudioSourceId id) const = 0;
    virtual void SetPitch(AudioSourceId id, float pitch) = 0; // playback rate, clamped to the pitch limits above
    [[nodiscard]] virtual float Pitch(AudioSourceId id) const = 0;
    virtual void SetPosition(AudioSourceId id, Vec3 position) = 0; // place in the world (panning only)
    [[nodiscard]] virtual Vec3 Position(AudioSourceId id) const = 0;

    // Stopped: plays from the playback time; paused: resumes; playing: restarts from the start. False without a
    // clip or when the output refuses.
    [[nodiscard]] virtual bool Play(AudioSourceId id) = 0;
    virtual void Pause(AudioSourceId id) = 0;                                 // only a playing source pauses
    virtual void Stop(AudioSourceId id) = 0;                                  // playback time back to 0
    [[nodiscard]] virtual AudioSourceState State(AudioSourceId id) const = 0; // a one-shot is Stopped at its end
    [[nodiscard]] bool IsPlaying(AudioSourceId id) const { return State(id) == AudioSourceState::Playing; }
    virtual void SetTime(AudioSourceId id, float seconds) = 0;    // clamped into the clip; any state
    [[nodiscard]] virtual float Time(AudioSourceId id) const = 0; // seconds into the clip

    virtual void Update(float dt) = 0; // once per frame by the engine loop; dt in engine seconds

    // Re-initialises the output with its current settings but a mixing buffer of bufferFrames samples.
    [[nodiscard]] virtual bool ResetOutput(int bufferFrames) = 0;

    // Raised after the output configuration changed; the argument tells whether the device itself changed.
    // Sources keep their settings but are stopped after a device change.
    Event<bool>& ConfigurationChanged() { return m_configurationChanged; }

protected:
    Event<bool> m_configurationChanged;
};

} // namespace eng
