#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{

struct PointerInfo
{
    Vec2 world;              // world units
    Vec2 screen;             // logical screen pixels, y down
    bool overUi = false;     // the screen point is over a UI element: the one answer for this event
    bool uiAnswered = false; // overUi already holds the UI's answer (the UI's dispatch forwards so); else asked
};

// A rectangle (or circle when radius > 0) in the object's local x-y plane that receives presses.
class Collider final : public ComponentT<Collider>
{
public:
    Vec2 size{1.0f, 1.0f};
    Vec2 offset;
    float radius = 0.0f;
    bool enabled = true;
    [[nodiscard]] bool Contains(Vec2 world) const;
    [[nodiscard]] bool ContainsLocal(Vec2 local) const; // a point of the object's local x-y plane
};

// Mouse as one finger: each press has one receiver, the collider nearest the viewer (smallest world z) under it.
// The game's one answer to "is the pointer over a UI element" is IsOverUi; every hook gets it in PointerInfo.
class PointerDispatcher
{
public:
    // True when the screen point is over a UI element that takes the pointer. A press that begins there reaches
    // no collider; a press begun on the world still enters the colliders under UI, flagged overUi, and its
    // receivers decide (the pieces ignore it outside a tutorial).
    void SetUiTest(std::function<bool(Vec2 screen)> test) { m_uiTest = std::move(test); }
    [[nodiscard]] bool IsOverUi(Vec2 screen) const { return m_uiTest && m_uiTest(screen); }

    void Press(Scene& scene, const PointerInfo& p);
    void Move(Scene& scene, const PointerInfo& p);
    void Release(Scene& scene, const PointerInfo& p);
    void Reset(); // forgets the press (a new scene): no hook of it reaches anything
    [[nodiscard]] bool IsPressed() const { return m_isPressed; }
    // Presses dispatched so far: a reader that remembers it knows whether the button went down since.
    [[nodiscard]] std::uint64_t PressCount() const { return m_pressCount; }
    [[nodiscard]] Object* HitTest(Scene& scene, Vec2 world) const;

private:
    // The colliders of the active objects with their inverse world matrices, built once for as long as the
    // scene's version holds, so a flood of events in one frame does not walk every object and rebuild every
    // matrix for each press. Shapes and the enabled flag are read live.
    struct Target
    {
        Object* object;
        const Collider* collider;
        Affine inverse;
        float z;
    };
    void RefreshTargets(Scene& scene) const;
    [[nodiscard]] PointerInfo Answered(const PointerInfo& p) const; // p with the over-UI answer filled in

    std::function<bool(Vec2)> m_uiTest;
    mutable std::vector<Target> m_targets;
    mutable std::uint64_t m_targetsScene = 0;
    mutable std::uint64_t m_targetsVersion = 0;
    ObjectHandle m_pressed; // where the press began
    ObjectHandle m_over;    // the collider the pressed pointer is on now
    bool m_isPressed = false;
    std::uint64_t m_pressCount = 0;
};

} // namespace eng
