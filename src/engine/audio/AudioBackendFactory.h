#pragma once
#include <cstdint>
#include <memory>

namespace eng
{

class IAudioBackend;

enum class AudioOutput : std::uint8_t
{
    Device, // the sound card through OpenAL; silence when no device opens
    Silent, // the virtual backend (headless runs, tests)
};

// Never null: without a usable device this logs one line and hands out the virtual backend.
[[nodiscard]] std::unique_ptr<IAudioBackend> CreateAudioBackend(AudioOutput output);

} // namespace eng
