#pragma once
#include <functional>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/SmallFunction.h"
#include "engine/routine/Routine.h"

namespace eng
{

class Object;
class Scene;
class DrawList;
struct DrawContext;
struct PointerInfo;

struct InvokeId
{
    std::uint32_t index = 0;
    std::uint32_t gen = 0;
    explicit operator bool() const { return gen != 0; }
};

// Behaviour attached to an object. Hooks run on the main thread in frame order; none of them may delete the
// component (destroy the object instead: deletion waits for the end of the frame).
class Component
{
public:
    Component() = default;
    Component(const Component&) {} // templates are cloned by copy; the owner and the hook state start afresh
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] Object& GetObject() const { return *m_object; }
    [[nodiscard]] Scene& GetScene() const;
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;

    virtual void OnCreated() {}     // once, when its object is made or cloned
    virtual void OnActivated() {}   // each time its object becomes active
    virtual void OnDeactivated() {} // each time its object becomes inactive
    virtual void Update(const FrameTime&) {}
    virtual void LateUpdate(const FrameTime&) {}
    virtual void Draw(DrawContext&) {}
    virtual void OnPressBegin(const PointerInfo&) {} // a press began on this object's collider
    virtual void OnPressEnter(const PointerInfo&) {} // a pressed pointer moved onto it
    virtual void OnPressEnd(const PointerInfo&) {}   // the press that began on it ended

    // Routines owned by this component's object: they stop when it deactivates.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines(); // every routine of the object
    // A delayed call of one of this component's operations; cancelled when the object deactivates.
    InvokeId Invoke(float delaySeconds, SmallFunction<void()> fn);
    void CancelInvoke(InvokeId id);
    void CancelInvokes(); // this component's pending calls
    [[nodiscard]] bool IsInvoking() const;

private:
    friend class Object;
    Object* m_object = nullptr;
    bool m_hookedActive = false; // OnActivated ran last, not OnDeactivated
};

// Gives a component its Clone by copy construction.
template <class Derived, class Base = Component> class ComponentT : public Base
{
public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace eng
