/*
 * Advances the game by one frame, passing the same scene and clock reading through a fixed order
 * of phases. A requested scene change is held back until after drawing, so each phase of a frame
 * works on one scene.
 */
#include "engine/scene/Engine.h"

namespace eng
{

Engine::Engine() : m_scene(std::make_unique<Scene>()) {}
Engine::~Engine() = default;

void Engine::Step(float dt)
{
    const FrameTime& t = m_clock.Advance(dt);
    Scene& scene = *m_scene;
    scene.BeginFrame(t);

    // 1. input dispatch
    if (beforeInput) beforeInput();
    // Swapped out so that input queued by a hook during dispatch waits for the next frame instead
    // of growing the vector being walked.
    m_dispatching.swap(m_input);
    for (const QueuedPointer& q : m_dispatching)
    {
        if (q.phase == PointerPhase::Down) m_pointer.Press(scene, q.info);
        if (q.phase == PointerPhase::Move) m_pointer.Move(scene, q.info);
        if (q.phase == PointerPhase::Up) m_pointer.Release(scene, q.info);
    }
    m_dispatching.clear();
    if (m_backKey)
    {
        m_backKey = false;
        scene.BackKeyHandler().OnBackKey();
    }
    // 2. per-frame update, creation order
    scene.Update();
    // 3. routines
    scene.ResumeRoutines();
    // 4. tweens and delayed calls
    scene.AdvanceTweensAndCalls();
    // 5. late update
    scene.LateUpdate();
    // 6. fixed-rate steps that fall in this frame
    m_fixedAccumulator += dt;
    // A long frame runs several steps and a short one may run none; the remainder carries over.
    // The margin keeps rounding from delaying a step that is due.
    while (m_fixedAccumulator >= kFixedDt - 1e-6f)
    {
        m_fixedAccumulator -= kFixedDt;
        scene.FixedStep();
    }
    // 7. deletion of what was destroyed
    scene.CommitPending();
    // 8. draw
    if (draw) draw(scene);

    if (m_pendingScene)
    {
        auto build = std::move(m_pendingScene);
        m_pendingScene = nullptr;
        m_scene.reset();
        m_pointer.Reset();
        m_input.clear();
        m_backKey = false;
        m_scene = std::make_unique<Scene>();
        m_scene->BeginFrame(m_clock.Now());
        build(*m_scene);
        sceneLoaded(*m_scene);
    }
}

} // namespace eng
