// Sections: device open/close, clip upload, sources, playback, device watch.
#include "engine/audio/openal/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng
{
namespace
{

// The tag passed with this backend's log messages.
constexpr std::string_view kTag = "audio";
constexpr char kNullDeviceName[] = "No Output"; // OpenAL Soft's null output, used when no real device opens
constexpr float kReopenInterval = 1.0f;         // seconds between attempts to get a lost device back

// What we keep of each source so that it survives a device change.
struct SourceMirror
{
    // 0 means there is no OpenAL source behind this mirror, either because no device is open or
    // because making it failed; the setters then only record their values.
    ALuint al = 0;
    const AudioClip* clip = nullptr;
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    Vec3 position;
    float pendingTime = 0.0f; // time set while stopped; OpenAL reports 0 until the source plays
    std::uint32_t gen = 1;    // of the id now using the slot
    bool alive = true;        // false while the slot waits on the free list
};

} // namespace

struct OpenAlAudioBackend::Impl
{
    // Null while no device is open; CloseDevice and ReopenDevice rely on this.
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    bool canDetectDisconnect = false;
    // Set when the output is gone or could not be reopened; while it is set, Update keeps trying.
    bool lost = false;
    float reopenTimer = 0.0f;
    std::vector<SourceMirror> sources;
    std::vector<std::uint32_t> freeSlots;    // destroyed sources' slots, reused first
    std::map<std::uint64_t, ALuint> buffers; // by clip serial, so a freed clip's address cannot alias

    // ---- device open/close
    bool OpenDevice()
    {
        // A null name asks OpenAL for the default output.
        ALCdevice* dev = alcOpenDevice(nullptr);
        if (!dev) dev = alcOpenDevice(kNullDeviceName);
        if (!dev) return false;
        ALCcontext* ctx = alcCreateContext(dev, nullptr);
        // Either step can fail after the device has opened, so the context, if there is one, and
        // then the device are released before giving up.
        if (!ctx || alcMakeContextCurrent(ctx) != ALC_TRUE)
        {
            if (ctx) alcDestroyContext(ctx);
            alcCloseDevice(dev);
            return false;
        }
        // Stored only once everything has succeeded, so a failed open leaves device and context
        // null.
        device = dev;
        context = ctx;
        const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
        deviceName = name ? name : "";
        // ALC_CONNECTED may only be queried when this extension is present, so Update checks this
        // flag first.
        canDetectDisconnect = alcIsExtensionPresent(dev, "ALC_EXT_disconnect") == ALC_TRUE;
        alDistanceModel(AL_NONE); // the game's sounds are flat: position pans, distance never fades
        // Clears any error left by the setup, so that a later check does not take it for its own.
        alGetError();
        return true;
    }

    // Undoes OpenDevice but keeps the mirrors, from which ReopenDevice builds the sources again.
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first; the context must stop being current before it is destroyed, and it must be
    // destroyed before its device closes.
    void CloseDevice()
    {
        if (!device) return;
        for (SourceMirror& s : sources)
        {
            if (s.al) alDeleteSources(1, &s.al);
            s.al = 0;
        }
        for (auto& [serial, buffer] : buffers)
            alDeleteBuffers(1, &buffer);
        // Buffer names die with the device; an emptied map makes BufferFor upload each clip again
        // on the next one.
        buffers.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }

    // ---- clip upload
    ALuint BufferFor(const AudioClip& clip)
    {
        if (auto it = buffers.find(clip.Serial()); it != buffers.end()) return it->second;
        if (clip.FrameCount() == 0) return 0;
        // The error flag is sticky, so it is cleared here for the check below to concern this call
        // alone.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        // By default OpenAL places only mono buffers in space; a stereo clip plays unaffected by
        // the source's position.
        const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip.Samples().data(),
                     static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &buffer);
            LogWarn(kTag, "could not upload clip " + clip.Name());
            return 0;
        }
        buffers.emplace(clip.Serial(), buffer);
        return buffer;
    }

    // ---- sources
    SourceMirror* Find(AudioSourceId id)
    {
        if (!id || id.index >= sources.size()) return nullptr;
        SourceMirror& s = sources[id.index];
        return s.alive && s.gen == id.gen ? &s : nullptr;
    }
    const SourceMirror* Find(AudioSourceId id) const
    {
        if (!id || id.index >= sources.size()) return nullptr;
        const SourceMirror& s = sources[id.index];
        return s.alive && s.gen == id.gen ? &s : nullptr;
    }

    // Makes the OpenAL source of a mirror and applies every setting; the source starts stopped.
    bool Realise(SourceMirror& s)
    {
        alGetError();
        alGenSources(1, &s.al);
        if (alGetError() != AL_NO_ERROR)
        {
            // Keeps the mirror in the "no OpenAL source" state that the other methods test for.
            s.al = 0;
            return false;
        }
        alSourcei(s.al, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s.al, AL_GAIN, s.gain);
        alSourcef(s.al, AL_PITCH, s.pitch);
        alSource3f(s.al, AL_POSITION, s.position.x, s.position.y, s.position.z);
        // A clip that cannot be uploaded gives buffer 0, and the source still counts as made.
        alSourcei(s.al, AL_BUFFER, s.clip ? static_cast<ALint>(BufferFor(*s.clip)) : 0);
        alGetError();
        // A new OpenAL source starts at the beginning, so a time set on the old one no longer
        // applies.
        s.pendingTime = 0.0f;
        return true;
    }

    // Asks OpenAL each time, so a clip that has run out shows as stopped without any tracking
    // here. A source that has never played is in OpenAL's initial state, which also counts as
    // stopped.
    static AudioSourceState StateOf(const SourceMirror& s)
    {
        if (!s.al) return AudioSourceState::Stopped;
        ALint state = AL_STOPPED;
        alGetSourcei(s.al, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return AudioSourceState::Playing;
        if (state == AL_PAUSED) return AudioSourceState::Paused;
        return AudioSourceState::Stopped;
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
OpenAlAudioBackend::~OpenAlAudioBackend() { m_impl->CloseDevice(); }

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open()
{
    auto impl = std::make_unique<Impl>();
    if (!impl->OpenDevice()) return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

const std::string& OpenAlAudioBackend::DeviceName() const { return m_impl->deviceName; }

// Rebuilds everything from the mirrors, whose slots and generations do not change, so ids held by
// callers stay valid across the switch.
bool OpenAlAudioBackend::ReopenDevice()
{
    Impl& d = *m_impl;
    d.CloseDevice();
    if (!d.OpenDevice())
    {
        // The old device is already closed at this point, so every source is without an OpenAL
        // source until Update's retry succeeds.
        d.lost = true;
        return false;
    }
    // Free slots are skipped. A source that fails here keeps its mirror, and Play refuses it until
    // a later reopening makes it.
    for (SourceMirror& s : d.sources)
        if (s.alive && !d.Realise(s)) LogWarn(kTag, "a source could not be made again after the device change");
    d.lost = false;
    d.reopenTimer = 0.0f;
    LogInfo(kTag, "audio output now on " + d.deviceName);
    // Raised last, when the sources exist again and the lost flag is clear, so handlers can start
    // playback at once.
    m_configurationChanged(true);
    return true;
}

AudioSourceId OpenAlAudioBackend::CreateSource()
{
    Impl& d = *m_impl;
    SourceMirror s;
    // Without a device the source is made as a mirror only, and ReopenDevice gives it an OpenAL
    // source later. With a device, failure returns the null handle and takes no slot.
    if (d.device && !d.Realise(s)) return {};
    if (!d.freeSlots.empty())
    {
        const std::uint32_t index = d.freeSlots.back();
        d.freeSlots.pop_back();
        // The slot already holds its next generation, set by DestroySource; it must be copied
        // before the slot is overwritten.
        s.gen = d.sources[index].gen;
        d.sources[index] = s;
        return AudioSourceId{index, s.gen};
    }
    d.sources.push_back(s);
    // A new slot starts at generation 1, the mirror's default.
    return AudioSourceId{static_cast<std::uint32_t>(d.sources.size() - 1), 1};
}

void OpenAlAudioBackend::DestroySource(AudioSourceId id)
{
    Impl& d = *m_impl;
    SourceMirror* s = d.Find(id);
    if (!s) return;
    if (s->al)
    {
        alSourceStop(s->al);
        alDeleteSources(1, &s->al);
        alGetError();
    }
    const std::uint32_t next = s->gen + 1 == 0 ? 1 : s->gen + 1; // 0 is the null handle
    *s = SourceMirror{};
    // Changing the generation now makes every existing copy of the id stale, before the slot is
    // reused.
    s->gen = next;
    s->alive = false;
    d.freeSlots.push_back(id.index);
}

std::size_t OpenAlAudioBackend::SourceCount() const { return m_impl->sources.size() - m_impl->freeSlots.size(); }

// Stops the source and rewinds it, whatever it was doing. The stop has to come first, since OpenAL
// rejects a new buffer on a playing or paused source.
void OpenAlAudioBackend::SetClip(AudioSourceId id, const AudioClip* clip)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    s->clip = clip;
    s->pendingTime = 0.0f;
    if (!s->al) return;
    alSourceStop(s->al);
    alSourcei(s->al, AL_BUFFER, clip ? static_cast<ALint>(m_impl->BufferFor(*clip)) : 0);
    alGetError();
}

const AudioClip* OpenAlAudioBackend::Clip(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s ? s->clip : nullptr;
}

void OpenAlAudioBackend::SetLoop(AudioSourceId id, bool loop)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    s->loop = loop;
    if (s->al) alSourcei(s->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::Loop(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s && s->loop;
}

void OpenAlAudioBackend::SetGain(AudioSourceId id, float gain)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    // The mirror holds the clamped value, so Gain reports what is applied and a reopened device
    // gets the same.
    s->gain = std::clamp(gain, 0.0f, 1.0f);
    if (s->al) alSourcef(s->al, AL_GAIN, s->gain);
}

float OpenAlAudioBackend::Gain(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s ? s->gain : 1.0f;
}

void OpenAlAudioBackend::SetPitch(AudioSourceId id, float pitch)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    s->pitch = std::clamp(pitch, kMinAudioPitch, kMaxAudioPitch);
    if (s->al) alSourcef(s->al, AL_PITCH, s->pitch);
}

float OpenAlAudioBackend::Pitch(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s ? s->pitch : 1.0f;
}

void OpenAlAudioBackend::SetPosition(AudioSourceId id, Vec3 position)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    s->position = position;
    if (s->al) alSource3f(s->al, AL_POSITION, position.x, position.y, position.z);
}

Vec3 OpenAlAudioBackend::Position(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s ? s->position : Vec3{};
}

// ---- playback
bool OpenAlAudioBackend::Play(AudioSourceId id)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s || !s->clip || !s->al) return false;
    alGetError();
    alSourcePlay(s->al);
    // The offset has been used by this start; if it stayed, Time would report it again once the
    // clip ended.
    s->pendingTime = 0.0f;
    return alGetError() == AL_NO_ERROR;
}

void OpenAlAudioBackend::Pause(AudioSourceId id)
{
    SourceMirror* s = m_impl->Find(id);
    // Only a playing source is paused; a stopped one stays stopped.
    if (s && s->al && Impl::StateOf(*s) == AudioSourceState::Playing) alSourcePause(s->al);
}

void OpenAlAudioBackend::Stop(AudioSourceId id)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s) return;
    s->pendingTime = 0.0f;
    if (s->al) alSourceStop(s->al);
}

AudioSourceState OpenAlAudioBackend::State(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    return s ? Impl::StateOf(*s) : AudioSourceState::Stopped;
}

// Does nothing without a clip, because the clip's length bounds the time: -1 becomes 0, and a clip
// of no length gives 0.
void OpenAlAudioBackend::SetTime(AudioSourceId id, float seconds)
{
    SourceMirror* s = m_impl->Find(id);
    if (!s || !s->al || !s->clip) return;
    const float length = s->clip->Length();
    const float t = length > 0.0f ? std::clamp(seconds, 0.0f, length) : 0.0f;
    // OpenAL keeps an offset set on a stopped source and starts from it at the next play.
    alSourcef(s->al, AL_SEC_OFFSET, t);
    alGetError();
    // Only a stopped source needs the copy; for a playing or paused one, Time reads the offset
    // from OpenAL.
    if (Impl::StateOf(*s) == AudioSourceState::Stopped) s->pendingTime = t;
}

float OpenAlAudioBackend::Time(AudioSourceId id) const
{
    const SourceMirror* s = m_impl->Find(id);
    if (!s || !s->al) return 0.0f;
    if (Impl::StateOf(*s) == AudioSourceState::Stopped) return s->pendingTime;
    ALfloat offset = 0.0f;
    alGetSourcef(s->al, AL_SEC_OFFSET, &offset);
    return offset;
}

// ---- device watch
void OpenAlAudioBackend::Update(float dt)
{
    Impl& d = *m_impl;
    if (d.device && d.canDetectDisconnect && !d.lost)
    {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE)
        {
            LogWarn(kTag, "audio output lost; trying to reopen it");
            d.lost = true;
            // With the timer already at the full interval, the check below passes in this same
            // call. After a failed attempt it restarts from 0, so the next one comes a second
            // later, about 60 frames at 1/60 s.
            d.reopenTimer = kReopenInterval; // try at once
        }
    }
    if (!d.lost) return;
    d.reopenTimer += dt;
    if (d.reopenTimer < kReopenInterval) return;
    d.reopenTimer = 0.0f;
    if (!ReopenDevice()) d.lost = true;
}

// Changes the mixing period on the open device, so sources and buffers remain, unlike in
// ReopenDevice.
bool OpenAlAudioBackend::ResetOutput(int bufferFrames)
{
    Impl& d = *m_impl;
    if (!d.device || bufferFrames <= 0) return false;
    // alcResetDeviceSOFT belongs to this extension, so its presence is checked before the function
    // is looked up.
    if (alcIsExtensionPresent(d.device, "ALC_SOFT_HRTF") != ALC_TRUE) return false;
    auto reset = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(d.device, "alcResetDeviceSOFT"));
    if (!reset) return false;
    ALCint frequency = 0;
    alcGetIntegerv(d.device, ALC_FREQUENCY, 1, &frequency);
    if (frequency <= 0) frequency = 44100;
    // OpenAL sets its mixing period through the refresh rate: period = frequency / refresh.
    const ALCint attributes[] = {ALC_FREQUENCY, frequency, ALC_REFRESH, std::max(1, frequency / bufferFrames), 0};
    return reset(d.device, attributes) == ALC_TRUE;
}

} // namespace eng
