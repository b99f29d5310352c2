#pragma once
#include <memory>
#include <string>

#include "engine/audio/IAudioBackend.h"

namespace eng
{

// One OpenAL source per live audio source; clips are uploaded once per clip and kept while the backend lives.
// OpenAL has one current context per process, so keep at most one of these alive.
class OpenAlAudioBackend final : public IAudioBackend
{
public:
    // Opens the default output, else OpenAL's null device. Null when neither opens; logs nothing, the caller
    // decides what to fall back to.
    [[nodiscard]] static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    [[nodiscard]] const std::string& DeviceName() const;
    // Closes the device and opens the default one again. Sources keep their clips and settings but are stopped;
    // raises ConfigurationChanged(true) on success. Also run by Update when the device reports a disconnect.
    [[nodiscard]] bool ReopenDevice();

    [[nodiscard]] AudioBackendKind Kind() const override { return AudioBackendKind::OpenAl; }
    [[nodiscard]] AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId id) override; // deletes its OpenAL source at once
    [[nodiscard]] std::size_t SourceCount() const override;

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

    void Update(float dt) override; // watches for a lost device
    [[nodiscard]] bool ResetOutput(int bufferFrames) override;

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
