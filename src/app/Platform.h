#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/SecurityPlayerPrefs.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/ScreenFacts.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera2D.h"
#include "engine/render/IRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/TextEngine.h"

namespace eng
{
class Scene;
class SdlRenderer;
struct UiContext;
} // namespace eng

namespace m3
{

struct Options;
class IShellServices;
class SceneContext;

// Everything of the machine that one run of the game uses, made from the command line.
struct Platform
{
    std::filesystem::path assetsDir; // authored sources (assets/)
    std::filesystem::path packedDir; // the content build (build/data)
    std::filesystem::path dataDir;   // saves
    eng::Settings settings;
    eng::Resources resources;
    std::unique_ptr<eng::IKeyValueStore> store;         // the game's saves
    std::unique_ptr<eng::IKeyValueStore> platformPrefs; // the platform's default shared preferences
    std::unique_ptr<SecurityPlayerPrefs> prefs;
    std::unique_ptr<eng::IRenderer> renderer;
    bool windowed = false;
    eng::SdlRenderer* sdl = nullptr; // the renderer when it is SDL's (borrowed from renderer); null otherwise
    std::unique_ptr<eng::IAudioBackend> audio;
    std::unique_ptr<eng::AudioClips> clips;
    std::unique_ptr<eng::TextEngine> text;
    eng::SeededRandom random;
    eng::InputQueue input;
    eng::Camera2D worldCamera;
    eng::Camera2D uiCamera;
    bool quitRequested = false;
    std::string graphicsDevice = "none"; // the renderer's name, for the settings' version line

    // Once a frame, before input: a quit signal (SIGTERM, SIGINT) becomes quitRequested, and saves that another
    // program's lock held back are tried again.
    void BeforeFrame();
    // Waits up to `seconds`, back at once when the window has an event waiting (left in the queue for the input).
    // Returns whether one came.
    bool WaitForEvents(double seconds);
    // The window's events into `input`. The window system is asked only when it was not asked a moment ago (by
    // the last wait or the frame before): a pass of several frames run back to back asks once.
    void TakeWindowEvents();
    // The window now and the part the letterboxed picture fills; 540 x 960 for both without a window.
    [[nodiscard]] eng::ScreenFacts Screen() const;
    // Null with a log line when something the game cannot run without is missing (no secrets for the saves).
    [[nodiscard]] static std::unique_ptr<Platform> Create(const Options& options);
    // The context of a new scene: this machine's services and the given providers (may be null).
    [[nodiscard]] std::unique_ptr<SceneContext> ContextFor(eng::Scene& scene, IShellServices* services,
                                                           eng::UiContext* ui = nullptr);

private:
    eng::RealClock m_clock;
    double m_askedAt = -1.0; // when the window system was last asked for events (m_clock seconds)
    void* m_x11 = nullptr;   // the window's X display when SDL runs on X11 (borrowed from SDL)
};

} // namespace m3
