#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace eng
{

enum class AudioClipError : std::uint8_t
{
    Empty,
    Unreadable,
    Unsupported
};

// Decoded sound: 16-bit samples, interleaved when stereo.
class AudioClip final
{
public:
    // Decodes WAV, OGG or FLAC bytes held in memory. More than two channels are mixed down to mono.
    [[nodiscard]] static Result<std::unique_ptr<AudioClip>, AudioClipError> FromBytes(std::string name,
                                                                                      std::string_view bytes);
    // Null when channels is not 1 or 2, the rate is not positive or the samples do not fill whole frames.
    [[nodiscard]] static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                                int sampleRate, int channels);

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const std::vector<std::int16_t>& Samples() const { return m_samples; }
    [[nodiscard]] int SampleRate() const { return m_sampleRate; }
    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] std::size_t FrameCount() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    [[nodiscard]] float Length() const;                             // seconds
    [[nodiscard]] std::uint64_t Serial() const { return m_serial; } // unique per clip made in this process

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels);

    std::string m_name;
    std::vector<std::int16_t> m_samples;
    int m_sampleRate = 0;
    int m_channels = 1;
    std::uint64_t m_serial = 0;
};

} // namespace eng
