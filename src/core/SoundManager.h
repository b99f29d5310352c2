#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace eng
{
class AudioClip;
class AudioClips;
} // namespace eng

namespace m3
{

struct GameOption;

// One clip of the game and the source that last started it.
struct Sound
{
    const eng::AudioClip* m_clip = nullptr; // borrowed from the clip library
    eng::AudioSourceId m_playAudio;         // the source started for it; null when none
    std::optional<double> m_playStartTime;  // engine seconds of its last start; none before the first
    std::uint32_t m_playSerial = 0;         // which start of m_playAudio is this sound's
};

// Plays every sound of the game by clip name: effects from a fixed pool of sources (repeats of one clip are
// attenuated) and one music track with optional cross-fades. Fades run on the scene's tweens (engine time).
class SoundManager final : public Singleton<SoundManager>
{
public:
    static constexpr std::string_view kObjectName = "SoundManager";

    SoundManager() = default;
    SoundManager(const SoundManager& other); // a copy starts unconfigured
    ~SoundManager() override;

    // Makes the m_maxSound sources on inactive children and the clip table from soundList (clip names; a clip the
    // library cannot load is left out). backend and clips are borrowed and must outlive the manager. Once only.
    void Configure(eng::IAudioBackend& backend, eng::AudioClips& clips, std::vector<std::string> soundList);
    void ApplyOptions(const GameOption& option); // the switches follow the saved options

    // Callers pass loop false, time 0, volume 0 (the default) and pitch 1 unless they need otherwise. time > 0
    // fades the effect out from that second to the clip's end (and ends a loop after its first pass).
    void PlayEffect(std::string_view clip, bool loop = false, float time = 0.0f, float volume = 0.0f,
                    float pitch = 1.0f);
    void StopEffect(std::string_view clip); // the most recent start of the clip only
    void PlayBGM(std::string_view clip, bool loop = true, bool useFade = false, float volume = 0.0f);
    void StopBGM(bool useFade = false, float fadetime = 0.5f);

    // The source started for sound, or a null id (no clip, already started this frame, no source free).
    eng::AudioSourceId SoundPlay(Sound* sound, bool loop, float volume, float pitch);
    void SoundStop(Sound* sound); // stops the sound's source while it still plays this sound's start

    void LateUpdate(const eng::FrameTime& time) override; // frees silent sources, remembers the music position

    bool isBGM = true;    // music switch
    bool isEffect = true; // effect switch
    [[nodiscard]] bool isBGMPlaying() const { return m_isBGMPlaying; }

    [[nodiscard]] const Sound* FindSound(std::string_view clip) const; // null for an unknown name
    [[nodiscard]] const Sound* CurrentBGM() const { return m_curBGM; } // null when no track is current
    [[nodiscard]] std::size_t SourceCount() const { return m_audioSoure.size(); }
    [[nodiscard]] std::size_t UsedSourceCount() const { return m_useAudioSoure.size(); }
    [[nodiscard]] float BGMTime() const { return m_bgmTime; } // last seen music position, seconds

    int m_maxSound = 30;
    float m_attenuate = 0.7f;
    float m_EffectVolume = 1.0f;
    float m_BGMVolume = 1.0f;

private:
    struct AudioSource
    {
        eng::AudioSourceId id;
        eng::ObjectHandle object; // active while the source is in use
        std::uint32_t serial = 0; // raised at every start, so late fades can tell a reused source
    };
    // A fade or stop scheduled for one start of one source.
    struct PlayRef
    {
        std::size_t slot = 0;
        std::uint32_t serial = 0;
    };

    [[nodiscard]] Sound* Find(std::string_view clip);
    [[nodiscard]] std::optional<std::size_t> SlotOf(eng::AudioSourceId id) const;
    [[nodiscard]] std::optional<PlayRef> RefOf(const Sound& sound) const;
    [[nodiscard]] bool StillPlays(const PlayRef& ref) const; // the same start, still playing
    std::size_t AddSource(eng::AudioSourceId id, std::string name);
    [[nodiscard]] bool StartOn(std::size_t slot, Sound& sound, bool loop, float volume, std::optional<float> pitch);
    void Attenuate(std::size_t newest, const Sound& sound, float volume);
    void MarkUsed(std::size_t slot);
    [[nodiscard]] float GainOf(const PlayRef& ref) const; // 0 once the start is over
    void SetGain(const PlayRef& ref, float gain);
    void StopRef(const PlayRef& ref);
    void KillMusicSteps();
    [[nodiscard]] const Sound* WantedBGM() const; // where the music is or is heading
    void OnConfigurationChanged(bool deviceChanged);

    eng::IAudioBackend* m_backend = nullptr; // borrowed
    eng::Event<bool>::Token m_configToken = 0;
    std::vector<std::string> m_soundList;
    std::map<std::string, Sound, std::less<>> m_soundData;
    std::vector<AudioSource> m_audioSoure;
    std::vector<std::size_t> m_useAudioSoure; // slots, in start order
    Sound* m_curBGM = nullptr;                // points into m_soundData
    bool m_curBGMLoop = true;
    float m_curBGMVolume = 1.0f;
    bool m_isBGMPlaying = false;
    float m_bgmTime = 0.0f;
    eng::TweenId m_bgmSteps;           // the pending fades and starts of the last music change
    std::optional<PlayRef> m_bgmStart; // the start the running fade-in acts on
    Sound* m_bgmTarget = nullptr;      // the track the pending steps lead to; null = silence
};

} // namespace m3
