#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiPointerHandler.h"

namespace eng
{

class Canvas;
class Scene;

// Pointer input for the UI, ahead of the world. Pointer events enter here (not through Engine::QueuePointer once
// attached); at frame step 1 the UI gets them first, and only presses that begin over no UI element go on to the
// engine's colliders, with everything that press does after. A press that begins on the UI stays the UI's until
// it ends. The hit element is the raycast target under the pointer that is drawn on top: nearest z first, then
// the later in hierarchy order; masks and holes are respected, and canvas groups can let the pointer through.
class UiInput
{
public:
    UiInput() = default;
    ~UiInput();                       // detaches
    UiInput(const UiInput&) = delete; // the engine's hooks point at this object
    UiInput& operator=(const UiInput&) = delete;

    // Hooks into the engine: the "over UI" test of its pointer dispatcher and a dispatch before the world's each
    // frame (wrapping the engine's beforeInput, so set that first). The engine must outlive the attachment.
    void Attach(Engine& engine);
    void Detach(); // restores the engine's hooks

    void QueuePointer(PointerPhase phase, PointerInfo info);
    void QueueWheel(Vec2 screen, Vec2 delta); // delta y > 0: away from the user
    // Delivers the queued events to the scene's UI now (Attach does this at step 1), forwarding the world's share.
    void Dispatch(Scene& scene);

    [[nodiscard]] bool IsOverUi(Scene& scene, Vec2 screen);   // a raycast target is under the point
    [[nodiscard]] Object* Raycast(Scene& scene, Vec2 screen); // the element hit, or null
    [[nodiscard]] bool IsPressOnUi() const { return m_uiPress; }

    float dragThresholdPx = 10.0f; // screen pixels a press moves before it becomes a drag

private:
    enum class Kind : std::uint8_t
    {
        Hover,
        Press,
        Drag,
        Scroll
    };
    struct Queued
    {
        bool isWheel = false;
        PointerPhase phase = PointerPhase::Move;
        PointerInfo info;
        Vec2 wheel;
    };
    struct Walk;
    struct Inherited;
    void Visit(Object& o, Walk& w, Inherited in);
    [[nodiscard]] static Object* TargetFor(Object* hit, Kind kind);
    void Send(Object* target, Kind kind, const std::function<void(UiPointerHandler&)>& fn);
    // The raycast of the frame's input: a point asked again (a flood of events) gets the answer found at this
    // dispatch while no object of the scene changed and no UI handler ran; the next dispatch asks afresh.
    [[nodiscard]] Object* FrameRaycast(Scene& scene, Vec2 screen);
    void Forget();
    void Hover(Scene& scene, Object* hit, const UiPointerEvent& e);
    void Handle(Scene& scene, const Queued& q);

    struct Remembered
    {
        bool valid = false;
        std::uint64_t scene = 0;
        std::uint64_t version = 0;
        Vec2 screen;
        Object* hit = nullptr;
    };
    std::array<Remembered, 4> m_remembered;
    std::size_t m_nextRemembered = 0;
    Engine* m_engine = nullptr;
    std::function<void()> m_previousBeforeInput;
    std::vector<Queued> m_queue;
    std::vector<Queued> m_dispatching;
    std::uint64_t m_sceneId = 0; // the scene the handles and the press below belong to
    ObjectHandle m_hover;
    ObjectHandle m_pressTarget;
    ObjectHandle m_dragTarget;
    bool m_uiPress = false;    // the current press began on the UI
    bool m_worldPress = false; // the current press was handed to the world
    bool m_dragging = false;
    Vec2 m_pressScreen;
    Vec2 m_lastScreen;
};

} // namespace eng
