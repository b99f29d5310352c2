#pragma once

namespace eng
{
class Scene;
class TextEngine;
class IRenderer;
class IAudioBackend;
class AudioClips;
class IRandom;
} // namespace eng

namespace m3
{

// A small scene that shows the engine at work until a stage is asked for: sprites tweening, a text in three
// scripts, and a particle burst with a sound where the pointer presses.
struct DemoDeps
{
    eng::IRenderer& renderer;
    eng::TextEngine& text;
    eng::IAudioBackend& audio;
    eng::AudioClips& clips;
    eng::IRandom& random;
};
void BuildDemoScene(eng::Scene& scene, const DemoDeps& deps);

} // namespace m3
