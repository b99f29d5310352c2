/*
 * Chooses the audio backend: a request for the device tries OpenAL first, and both a failed
 * attempt and a request for silence end at the virtual backend.
 */
#include "engine/audio/AudioBackendFactory.h"

#include "engine/audio/IAudioBackend.h"
#include "engine/audio/null/VirtualAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"

namespace eng
{

std::unique_ptr<IAudioBackend> CreateAudioBackend(AudioOutput output)
{
    if (output == AudioOutput::Device)
    {
        if (auto openAl = OpenAlAudioBackend::Open()) return openAl;
        LogWarn("audio", "no audio output device could be opened; the game plays without sound");
    }
    return std::make_unique<VirtualAudioBackend>();
}

} // namespace eng
