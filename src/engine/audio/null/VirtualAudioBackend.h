#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace eng
{

// Silent sources that advance only with the dt given to Update, so playback is deterministic: a 0.5 s clip
// stops after 30 frames of 1/60 s (15 at pitch 2). Records the clips started, for tests and the state dump: all
// of them in a normal run, the most recent ones on a very long run (the record is bounded).
class VirtualAudioBackend final : public IAudioBackend
{
public:
    explicit VirtualAudioBackend(std::size_t maxSources = 256) : m_maxSources(maxSources) {}

    [[nodiscard]] AudioBackendKind Kind() const override { return AudioBackendKind::Virtual; }
    [[nodiscard]] AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId id) override;
    [[nodiscard]] std::size_t SourceCount() const override { return m_sources.size() - m_free.size(); }

    void SetClip(AudioSourceId id, const AudioClip* clip) override;
    [[nodiscard]] const AudioClip* Clip(AudioSourceId id) const override;
    void SetLoop(AudioSourceId id, bool loop) override;
    [[nodiscard]] bool Loop(AudioSourceId id) const override;
    void SetGain(AudioSourceId id, float gain) override;
    [[nodiscard]] float Gain(AudioSourceId id) const override;
    void SetPitch(AudioSourceId id, float pitch) override;
    [[nodiscard]] float Pitch(AudioSourceId id) const override;
    void SetPosition(AudioSourceId id, Vec3 position) override;
    [[nodiscard]] Vec3 Position(AudioSourceId id) const override;

    [[nodiscard]] bool Play(AudioSourceId id) override;
    void Pause(AudioSourceId id) override;
    void Stop(AudioSourceId id) override;
    [[nodiscard]] AudioSourceState State(AudioSourceId id) const override;
    void SetTime(AudioSourceId id, float seconds) override;
    [[nodiscard]] float Time(AudioSourceId id) const override;

    void Update(float dt) override;
    [[nodiscard]] bool ResetOutput(int bufferFrames) override;

    // The record keeps at least the last kPlayedLimit starts and never more than kPlayedLimit + kPlayedTrim: the
    // oldest kPlayedTrim go together, so a start costs no shift of the whole record.
    static constexpr std::size_t kPlayedLimit = 4096;
    static constexpr std::size_t kPlayedTrim = 512;
    [[nodiscard]] const std::vector<std::string>& PlayedClips() const { return m_played; } // start order
    [[nodiscard]] std::uint64_t PlayedClipTotal() const { return m_playedTotal; } // every start, also dropped ones
    void ClearPlayedClips()
    {
        m_played.clear();
        m_playedTotal = 0;
    }
    [[nodiscard]] int ResetCount() const { return m_resetCount; }
    [[nodiscard]] int LastResetBufferFrames() const { return m_lastResetFrames; } // 0 before the first reset
    void SimulateConfigurationChange(bool deviceChanged); // stops every source when the device changed, raises

private:
    struct Source
    {
        const AudioClip* clip = nullptr;
        bool loop = false;
        float gain = 1.0f;
        float pitch = 1.0f;
        Vec3 position;
        AudioSourceState state = AudioSourceState::Stopped;
        double time = 0.0;     // double so that 30 frames of 1/60 s land exactly on 0.5 s
        std::uint32_t gen = 1; // of the id now using the slot; a destroyed slot waits on m_free with the next one
        bool alive = true;
    };
    [[nodiscard]] Source* Find(AudioSourceId id);
    [[nodiscard]] const Source* Find(AudioSourceId id) const;

    std::size_t m_maxSources;
    std::vector<Source> m_sources;
    std::vector<std::uint32_t> m_free; // destroyed slots, reused first
    std::vector<std::string> m_played;
    std::uint64_t m_playedTotal = 0;
    int m_resetCount = 0;
    int m_lastResetFrames = 0;
};

} // namespace eng
