#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/BackgroundState.h"
#include "engine/ui/UiInput.h"

namespace eng
{
class Canvas;
class Engine;
class Scene;
struct UiContext;
} // namespace eng

namespace m3
{

struct Platform;

// The game's one input path. Each frame at step 1 the platform's events go to the UI first (its raycasts answer
// "is the pointer over a UI element" for the whole game, the wheel scrolls what is under the pointer), presses
// that begin over no UI element go on to the world's colliders, and a back-key press reaches the scene's
// back-key handler once. Every scene gets a UI canvas, also the ones LoadScene builds later.
class AppInput
{
public:
    // Appends the dispatch to engine.beforeInput (set that first). Platform, engine and context outlive this.
    AppInput(Platform& platform, eng::Engine& engine, eng::UiContext& context);
    ~AppInput();
    AppInput(const AppInput&) = delete; // the engine's hooks point at this object
    AppInput& operator=(const AppInput&) = delete;

    // The scene's UI canvas: the first root canvas its layout brought, else an empty one made in front of the
    // world. Scenes from LoadScene get theirs as soon as they are built.
    eng::Canvas& PrepareScene(eng::Scene& scene);
    [[nodiscard]] eng::UiInput& Ui() { return m_ui; }

private:
    void Dispatch();

    Platform& m_platform;
    eng::Engine& m_engine;
    eng::UiContext& m_context;
    eng::UiInput m_ui;
    std::vector<eng::InputEvent> m_events; // reused each frame
    eng::BackgroundState m_background;     // the application pauses once however many window events say so
    eng::Event<eng::Scene&>::Token m_loaded = 0;
};

} // namespace m3
