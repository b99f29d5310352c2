#include "core/SoundManager.h"

#include <cmath>

#include "core/GameOption.h"
#include "core/Util.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

// Sections: set-up | playing and stopping | music | per frame | device changes | source slots

namespace m3
{

namespace
{

constexpr float kBgmFade = 0.5f;      // cross-fade: the old track fades out over this, then the new one fades in
constexpr float kBgmStartAt = 0.01f;  // after the old track stopped: the new one starts
constexpr float kBgmFadeInAt = 0.02f; // and begins to rise
constexpr int kResetBufferFrames = 512;

} // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

SoundManager::SoundManager(const SoundManager& other)
    : Singleton<SoundManager>(other), isBGM(other.isBGM), isEffect(other.isEffect), m_maxSound(other.m_maxSound),
      m_attenuate(other.m_attenuate), m_EffectVolume(other.m_EffectVolume), m_BGMVolume(other.m_BGMVolume)
{
}

SoundManager::~SoundManager()
{
    if (!m_backend) return;
    if (m_configToken != 0) m_backend->ConfigurationChanged().Unsubscribe(m_configToken);
    // The backend outlives the scene: a track or loop of this scene must not go on sounding in the next one,
    // and its sources go back to the output, which has only so many for every scene the game ever builds.
    for (const AudioSource& s : m_audioSoure)
        m_backend->DestroySource(s.id);
}

void SoundManager::Configure(eng::IAudioBackend& backend, eng::AudioClips& clips, std::vector<std::string> soundList)
{
    if (m_backend)
    {
        eng::LogWarn("sound", "the sound manager is already configured");
        return;
    }
    m_backend = &backend;
    m_isBGMPlaying = false;
    m_curBGM = nullptr;
    for (int i = 0; i < m_maxSound; ++i)
    {
        const eng::AudioSourceId id = backend.CreateSource();
        if (!id)
        {
            eng::LogWarn("sound", "the audio output gave only " + std::to_string(i) + " sources");
            break;
        }
        AddSource(id, "AuidoSource" + std::to_string(i));
    }
    m_soundList = std::move(soundList);
    for (const std::string& name : m_soundList)
        if (const eng::AudioClip* clip = clips.Get(name)) m_soundData[name] = Sound{clip, {}, std::nullopt, 0};
    m_configToken =
        backend.ConfigurationChanged().Subscribe([this](bool deviceChanged) { OnConfigurationChanged(deviceChanged); });
}

void SoundManager::ApplyOptions(const GameOption& option)
{
    isBGM = option.Bg_Snd;
    isEffect = option.Effect_Snd;
}

Sound* SoundManager::Find(std::string_view clip)
{
    const auto it = m_soundData.find(clip);
    return it == m_soundData.end() ? nullptr : &it->second;
}

const Sound* SoundManager::FindSound(std::string_view clip) const
{
    const auto it = m_soundData.find(clip);
    return it == m_soundData.end() ? nullptr : &it->second;
}

// ---- playing and stopping ----------------------------------------------------------------------------------

eng::AudioSourceId SoundManager::SoundPlay(Sound* sound, bool loop, float volume, float pitch)
{
    if (!sound || !sound->m_clip || !m_backend) return {};
    // A clip starts at most once per frame; a clip never played has no start time to compare.
    const double now = GetScene().Time().time;
    if (sound->m_playStartTime && *sound->m_playStartTime == now) return {};
    sound->m_playStartTime = now;
    sound->m_playAudio = {};

    for (std::size_t slot = 0; slot < m_audioSoure.size(); ++slot)
    {
        if (m_backend->IsPlaying(m_audioSoure[slot].id)) continue;
        if (!StartOn(slot, *sound, loop, volume, pitch)) return {};
        Attenuate(slot, *sound, volume);
        MarkUsed(slot);
        return sound->m_playAudio;
    }
    if (!loop)
    {
        Util::Debug::LogWarning("AudioSource Max: " + sound->m_clip->Name());
        return {};
    }
    // A looping sound would otherwise be lost for good, so it alone may grow the pool.
    const eng::AudioSourceId id = m_backend->CreateSource();
    if (!id)
    {
        Util::Debug::LogWarning("AudioSource Max: " + sound->m_clip->Name());
        return {};
    }
    const std::size_t slot = AddSource(id, "MaxSoundOver");
    if (!StartOn(slot, *sound, loop, volume, std::nullopt)) return {};
    Attenuate(slot, *sound, volume);
    MarkUsed(slot);
    return sound->m_playAudio;
}

void SoundManager::SoundStop(Sound* sound)
{
    if (!sound || !sound->m_playAudio) return;
    if (const std::optional<PlayRef> ref = RefOf(*sound); ref && m_audioSoure[ref->slot].serial == ref->serial)
    {
        const eng::AudioSourceId id = m_audioSoure[ref->slot].id;
        m_backend->Stop(id);
        m_backend->SetClip(id, nullptr);
    }
    sound->m_playAudio = {};
}

void SoundManager::PlayEffect(std::string_view clip, bool loop, float time, float volume, float pitch)
{
    if (!isEffect) return;
    Sound* sound = Find(clip);
    if (!sound)
    {
        Util::Debug::LogError("PlayEffect not clip" + std::string(clip));
        return;
    }
    if (volume <= 0.0f) volume = m_EffectVolume;
    if (!SoundPlay(sound, loop, volume, pitch)) return;

    const float length = sound->m_clip->Length();
    if (!(time > 0.0f && time < length)) return;
    const std::optional<PlayRef> ref = RefOf(*sound);
    if (!ref) return;
    const PlayRef r = *ref;
    eng::Tween steps = eng::Sequence();
    steps.Insert(time, eng::FloatTo([this, r, volume] { return GainOf(r) * volume; },
                                    [this, r](float gain) { SetGain(r, gain); }, 0.0f, length - time));
    if (loop) steps.InsertCallback(length, [this, r] { StopRef(r); });
    GetScene().Tweens().Play(std::move(steps).SetTarget(GetObject().Key()));
}

void SoundManager::StopEffect(std::string_view clip)
{
    Sound* sound = Find(clip);
    if (!sound)
    {
        Util::Debug::LogError("StopEffect not clip" + std::string(clip));
        return;
    }
    SoundStop(sound);
}

// ---- music -------------------------------------------------------------------------------------------------

void SoundManager::KillMusicSteps()
{
    // A music change replaces every pending step of the previous one, so no earlier fade stops the new track
    // and no earlier cross-fade starts a track nobody asked for any more.
    if (m_bgmSteps) GetScene().Tweens().Kill(m_bgmSteps, eng::Complete::No);
    m_bgmSteps = {};
}

const Sound* SoundManager::WantedBGM() const
{
    // During a cross-fade the track that counts is the one it leads to: asking for it again changes nothing,
    // and asking for the track on its way out brings it back.
    if (m_bgmSteps && GetScene().Tweens().IsPlaying(m_bgmSteps)) return m_bgmTarget;
    return m_isBGMPlaying ? m_curBGM : nullptr;
}

void SoundManager::PlayBGM(std::string_view clip, bool loop, bool useFade, float volume)
{
    if (!isBGM) return;
    if (const Sound* wanted = WantedBGM(); wanted && wanted->m_clip->Name() == clip) return;
    Sound* next = Find(clip);
    if (!next) Util::Debug::LogError("PlayBGM not clip" + std::string(clip));
    if (volume <= 0.0f) volume = m_BGMVolume;

    if (!useFade)
    {
        StopBGM(false, 0.0f);
        if (!next) return;
        (void)SoundPlay(next, loop, volume, 1.0f);
        m_curBGM = next;
        m_isBGMPlaying = true;
        return;
    }

    KillMusicSteps();
    m_bgmTarget = next;
    eng::Tween steps = eng::Sequence();
    float t0 = 0.0f;
    if (Sound* old = m_curBGM)
    {
        // Also a track whose stop-fade was just cut short: it must not stay behind at half volume.
        const std::optional<PlayRef> ref = RefOf(*old);
        if (ref)
        {
            const PlayRef r = *ref;
            steps.Insert(0.0f, eng::FloatTo([this, r] { return GainOf(r); },
                                            [this, r](float gain) { SetGain(r, gain); }, 0.0f, kBgmFade));
        }
        steps.InsertCallback(kBgmFade,
                             [this, old]
                             {
                                 SoundStop(old);
                                 if (m_curBGM != old) return;
                                 m_curBGM = nullptr;
                                 m_isBGMPlaying = false;
                             });
        t0 = kBgmFade;
    }
    if (next)
    {
        m_bgmStart.reset();
        steps.InsertCallback(t0 + kBgmStartAt,
                             [this, next, loop]
                             {
                                 if (!isBGM) return; // switched off during the fade-out: stay silent
                                 (void)SoundPlay(next, loop, 0.0f, 1.0f);
                                 m_curBGM = next;
                                 m_isBGMPlaying = true;
                                 m_bgmStart = RefOf(*next);
                             });
        steps.Insert(t0 + kBgmFadeInAt, eng::FloatTo([this] { return m_bgmStart ? GainOf(*m_bgmStart) : 0.0f; },
                                                     [this](float gain)
                                                     {
                                                         if (m_bgmStart) SetGain(*m_bgmStart, gain);
                                                     },
                                                     volume, kBgmFade));
    }
    m_bgmSteps = GetScene().Tweens().Play(std::move(steps).SetTarget(GetObject().Key()));
}

void SoundManager::StopBGM(bool useFade, float fadetime)
{
    KillMusicSteps();
    m_isBGMPlaying = false;
    Sound* old = m_curBGM;
    if (!old) return;
    if (!useFade || fadetime <= 0.0f)
    {
        SoundStop(old);
        m_curBGM = nullptr;
        return;
    }
    m_bgmTarget = nullptr;
    eng::Tween steps = eng::Sequence();
    if (const std::optional<PlayRef> ref = RefOf(*old))
    {
        const PlayRef r = *ref;
        steps.Insert(0.0f, eng::FloatTo([this, r] { return GainOf(r); }, [this, r](float gain) { SetGain(r, gain); },
                                        0.0f, fadetime));
    }
    steps.InsertCallback(fadetime,
                         [this, old]
                         {
                             SoundStop(old);
                             if (m_curBGM == old) m_curBGM = nullptr;
                         });
    m_bgmSteps = GetScene().Tweens().Play(std::move(steps).SetTarget(GetObject().Key()));
}

// ---- per frame ---------------------------------------------------------------------------------------------

void SoundManager::LateUpdate(const eng::FrameTime&)
{
    if (!m_backend) return;
    for (std::size_t i = m_useAudioSoure.size(); i-- > 0;)
    {
        const AudioSource& s = m_audioSoure[m_useAudioSoure[i]];
        if (m_backend->IsPlaying(s.id)) continue;
        if (eng::Object* o = GetScene().Get(s.object)) o->SetActive(false);
        m_useAudioSoure.erase(m_useAudioSoure.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (isBGM && m_curBGM)
        if (const std::optional<PlayRef> ref = RefOf(*m_curBGM); ref && StillPlays(*ref))
            m_bgmTime = m_backend->Time(m_audioSoure[ref->slot].id);
}

// ---- device changes ----------------------------------------------------------------------------------------

void SoundManager::OnConfigurationChanged(bool deviceChanged)
{
    if (deviceChanged && !m_backend->ResetOutput(kResetBufferFrames))
        eng::LogWarn("sound", "the audio output did not reset after a device change");
    if (!isBGM || !m_curBGM) return;
    const std::optional<PlayRef> ref = RefOf(*m_curBGM);
    // Only the music's own start resumes; a source that has since gone to another clip is not ours any more.
    if (!ref || m_audioSoure[ref->slot].serial != ref->serial) return;
    const AudioSource& s = m_audioSoure[ref->slot];
    if (m_backend->Clip(s.id) != m_curBGM->m_clip || m_backend->IsPlaying(s.id)) return;
    m_backend->SetTime(s.id, m_bgmTime);
    if (!m_backend->Play(s.id))
    {
        eng::LogWarn("sound", "the music did not resume after an audio change");
        return;
    }
    if (eng::Object* o = GetScene().Get(s.object)) o->SetActive(true);
    MarkUsed(ref->slot);
}

// ---- source slots ------------------------------------------------------------------------------------------

std::size_t SoundManager::AddSource(eng::AudioSourceId id, std::string name)
{
    eng::Object& o = GetScene().Create(std::move(name), &GetObject());
    o.SetActive(false);
    m_audioSoure.push_back({id, o.GetHandle(), 0});
    return m_audioSoure.size() - 1;
}

std::optional<std::size_t> SoundManager::SlotOf(eng::AudioSourceId id) const
{
    for (std::size_t i = 0; i < m_audioSoure.size(); ++i)
        if (m_audioSoure[i].id == id) return i;
    return std::nullopt;
}

std::optional<SoundManager::PlayRef> SoundManager::RefOf(const Sound& sound) const
{
    if (!sound.m_playAudio) return std::nullopt;
    const std::optional<std::size_t> slot = SlotOf(sound.m_playAudio);
    if (!slot) return std::nullopt;
    return PlayRef{*slot, sound.m_playSerial};
}

bool SoundManager::StillPlays(const PlayRef& ref) const
{
    if (ref.slot >= m_audioSoure.size()) return false;
    const AudioSource& s = m_audioSoure[ref.slot];
    return s.serial == ref.serial && m_backend->IsPlaying(s.id);
}

bool SoundManager::StartOn(std::size_t slot, Sound& sound, bool loop, float volume, std::optional<float> pitch)
{
    AudioSource& s = m_audioSoure[slot];
    if (eng::Object* o = GetScene().Get(s.object)) o->SetActive(true);
    m_backend->SetClip(s.id, sound.m_clip);
    m_backend->SetLoop(s.id, loop);
    m_backend->SetGain(s.id, volume);
    if (pitch) m_backend->SetPitch(s.id, *pitch);
    m_backend->SetTime(s.id, 0.0f);
    ++s.serial;
    if (!m_backend->Play(s.id))
    {
        // A source that refuses to start counts as none.
        m_backend->SetClip(s.id, nullptr);
        if (eng::Object* o = GetScene().Get(s.object)) o->SetActive(false);
        return false;
    }
    sound.m_playAudio = s.id;
    sound.m_playSerial = s.serial;
    return true;
}

void SoundManager::Attenuate(std::size_t newest, const Sound& sound, float volume)
{
    // Earlier copies of the clip still sounding: the oldest is quietest, the newest earlier one at 0.7 x volume.
    std::vector<std::size_t> same;
    for (std::size_t slot : m_useAudioSoure)
    {
        if (slot == newest) continue;
        const AudioSource& s = m_audioSoure[slot];
        if (m_backend->Clip(s.id) == sound.m_clip && m_backend->IsPlaying(s.id)) same.push_back(slot);
    }
    const std::size_t n = same.size();
    for (std::size_t c = 0; c < n; ++c)
        m_backend->SetGain(m_audioSoure[same[c]].id, std::pow(m_attenuate, static_cast<float>(n - c)) * volume);
}

void SoundManager::MarkUsed(std::size_t slot)
{
    // A source that ended and was taken again before the sweep saw it must not be listed twice.
    std::erase(m_useAudioSoure, slot);
    m_useAudioSoure.push_back(slot);
}

float SoundManager::GainOf(const PlayRef& ref) const
{
    return StillPlays(ref) ? m_backend->Gain(m_audioSoure[ref.slot].id) : 0.0f;
}

void SoundManager::SetGain(const PlayRef& ref, float gain)
{
    if (StillPlays(ref)) m_backend->SetGain(m_audioSoure[ref.slot].id, gain);
}

void SoundManager::StopRef(const PlayRef& ref)
{
    if (StillPlays(ref)) m_backend->Stop(m_audioSoure[ref.slot].id);
}

} // namespace m3
