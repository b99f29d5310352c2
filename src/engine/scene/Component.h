#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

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

// The per-frame hooks a component type overrides: the scene's walks visit only components that have them.
enum FrameHook : std::uint8_t
{
    kFrameHookUpdate = 1,
    kFrameHookLateUpdate = 2,
    kFrameHookDraw = 4,
};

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
    // Which of Update, LateUpdate and Draw this type overrides (FrameHook bits), asked once when it joins an
    // object. A type that does not say is walked for all three.
    [[nodiscard]] virtual std::uint8_t FrameHooks() const
    {
        return kFrameHookUpdate | kFrameHookLateUpdate | kFrameHookDraw;
    }
    // The address that stands for the class that last gave it a Clone (see ComponentT), null without one: a
    // pointer compare tells a component's exact type where comparing type names costs a string compare.
    [[nodiscard]] virtual const void* TypeTag() const { return nullptr; }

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
    friend class Scene;
    Object* m_object = nullptr;
    bool m_hookedActive = false;   // OnActivated ran last, not OnDeactivated
    std::uint8_t m_frameHooks = 0; // FrameHooks(), kept when it joined its object
};

// One address per component class, the same in every translation unit.
template <class T> inline constexpr char kComponentTypeTag = 0;

// True for a class that is the TaggedType of its own ComponentT: its tag tells its objects exactly.
template <class T, class = void> struct HasOwnTypeTag : std::false_type
{
};
template <class T>
struct HasOwnTypeTag<T, std::void_t<typename T::TaggedType>> : std::is_same<typename T::TaggedType, T>
{
};

// Gives a component its Clone by copy construction.
template <class Derived, class Base = Component> class ComponentT : public Base
{
public:
    using Base::Base;
    using TaggedType = Derived; // the class whose tag TypeTag gives
    [[nodiscard]] const void* TypeTag() const override { return &kComponentTypeTag<Derived>; }
    [[nodiscard]] std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    [[nodiscard]] std::uint8_t FrameHooks() const override
    {
        // A class derived further without its own ComponentT might override a hook unseen here: walk it for all.
        if (typeid(*this) != typeid(Derived)) return kFrameHookUpdate | kFrameHookLateUpdate | kFrameHookDraw;
        using Hook = void (Component::*)(const FrameTime&);
        using DrawHook = void (Component::*)(DrawContext&);
        constexpr bool update = !std::is_same_v<decltype(&Derived::Update), Hook>;
        constexpr bool late = !std::is_same_v<decltype(&Derived::LateUpdate), Hook>;
        constexpr bool draw = !std::is_same_v<decltype(&Derived::Draw), DrawHook>;
        return static_cast<std::uint8_t>((update ? kFrameHookUpdate : 0) | (late ? kFrameHookLateUpdate : 0) |
                                         (draw ? kFrameHookDraw : 0));
    }
};

} // namespace eng
