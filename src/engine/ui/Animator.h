#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/AnimationClip.h"

namespace eng
{

// Takes the animation events of an Animator on the same object: true when it knew the function.
class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view function, std::string_view argument) = 0;
};

struct AnimatorState
{
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
};

struct AnimatorCondition
{
    std::string parameter;
    bool value = true;
};

// From `from` ("*" = any other state) to `to` when every condition holds; with an exit time, only once the state
// has played that share of its clip (1 = its end; beyond 1 counts loops).
struct AnimatorTransition
{
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

// Plays named states, each a clip of property tracks and events, switching between them by bool parameters.
// Events fire once each time the clip passes their time, in time order, also when one large step passes over
// several (a step that crosses a transition carries its remaining time into the next state). An event handler may
// play another state, set parameters or deactivate the object: the rest of the step is then dropped. Handlers are
// SetHandler's first, then components of the object implementing IAnimationEventReceiver.
class Animator final : public ComponentT<Animator>
{
public:
    Animator() = default;
    Animator(const Animator& other); // states, transitions, parameters; no handlers, nothing playing
    Animator& operator=(const Animator&) = delete;

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::pair<std::string, bool>> parameters; // declared bools and their values
    std::string defaultState;                             // played when the object becomes active, with playOnEnable
    bool playOnEnable = true;

    bool Play(std::string_view state, float normalizedTime = 0.0f); // false (logged) for an unknown state
    void Stop();                                                    // nothing plays; the pose stays
    void SetBool(std::string_view parameter, bool value);           // an undeclared one is logged and ignored
    [[nodiscard]] bool GetBool(std::string_view parameter) const;   // false when undeclared
    [[nodiscard]] bool HasParameter(std::string_view parameter) const;

    [[nodiscard]] std::string_view CurrentState() const; // "" when nothing plays
    [[nodiscard]] bool IsInState(std::string_view state) const { return m_current >= 0 && CurrentState() == state; }
    [[nodiscard]] float CurrentStateLength() const;          // seconds of the current clip; 0 when nothing plays
    [[nodiscard]] float StateTime() const { return m_time; } // seconds in the current state (loops add up)
    [[nodiscard]] float NormalizedTime() const;              // StateTime / length; loops count past 1
    [[nodiscard]] bool HasEnded() const;                     // a non-looping clip has reached its end

    void SetHandler(std::string function, std::function<void(std::string_view argument)> handler);
    void Advance(float dt); // seconds of play (Update does this each frame)
    void Sample();          // puts the current pose on the targets

    void Update(const FrameTime& t) override { Advance(t.dt); }
    void OnActivated() override;

private:
    [[nodiscard]] int StateIndex(std::string_view name) const;
    void Enter(int state, float time);
    // Fires the events between two state times; false when a handler changed the state or stopped the object.
    bool FireEvents(float from, float to);
    bool FireRange(const AnimationClip& clip, float a, float b, bool inclusive);
    bool Call(const AnimationEvent& e);
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;

    std::vector<std::pair<std::string, std::function<void(std::string_view)>>> m_handlers;
    std::vector<std::string> m_warned;   // unhandled event names already logged
    std::vector<ObjectHandle> m_targets; // per track of the current clip
    int m_current = -1;
    float m_time = 0.0f;
    bool m_fresh = false;       // events at the state's start time have not fired yet
    std::uint32_t m_serial = 0; // raised by every state change
};

} // namespace eng
