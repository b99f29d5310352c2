#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/input/InputEvents.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"

namespace eng
{

// The frame loop. Step() is the same headless and in the window; the window only decides how many steps to
// run for the real time that passed.
class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] Scene& GetScene() { return *m_scene; }
    [[nodiscard]] const FrameTime& Time() const { return m_clock.Now(); }
    [[nodiscard]] PointerDispatcher& Pointer() { return m_pointer; }

    // Input waits in a queue until step 1 of the next frame.
    void QueuePointer(PointerPhase phase, PointerInfo info) { m_input.push_back({phase, info}); }
    // The back key went down: the scene's back-key handler runs once at step 1, after the pointer's hooks.
    void QueueBackKey() { m_backKey = true; }
    // Replaces the scene after the current frame (the old one is torn down first). build fills the new one. What
    // the pointer was doing belongs to the old scene: a press begun there ends nowhere, queued input is dropped.
    void LoadScene(std::function<void(Scene&)> build) { m_pendingScene = std::move(build); }

    void Step(float dt = kFrameDt);

    std::function<void()> beforeInput; // polls the platform's events into the queues
    Event<bool> applicationPause;      // true when the window loses focus, false when it is back
    Event<Scene&> sceneLoaded;         // a scene from LoadScene is built and will run from the next frame
    std::function<void(Scene&)> draw;  // frame step 8

private:
    struct QueuedPointer
    {
        PointerPhase phase;
        PointerInfo info;
    };
    Clock m_clock;
    std::unique_ptr<Scene> m_scene;
    PointerDispatcher m_pointer;
    std::vector<QueuedPointer> m_input;
    std::vector<QueuedPointer> m_dispatching;
    std::function<void(Scene&)> m_pendingScene;
    float m_fixedAccumulator = 0.0f;
    bool m_backKey = false;
};

} // namespace eng
