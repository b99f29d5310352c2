/*
 * Plays named clip states on an object and its children, and moves between them by bool parameters
 * and exit times. Advance drives it: each turn finds the earliest transition due within the step,
 * fires the events up to that point, writes the pose and enters the next state with the time left
 * over. m_serial changes whenever a state is entered or stopped, which lets a step notice that an
 * event handler has switched states under it. m_time keeps growing in a looping clip; FireEvents
 * and Sample fold it into one pass themselves.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "ui";
constexpr int kMaxStatesPerStep = 32;   // transition chains a single step may run through
constexpr int kMaxLoopsPerStep = 10000; // a tiny looping clip under a huge step
// Steps of 1/60 s add up to a little less than whole seconds in floats; times this close count as reached.
constexpr float kTimeSlack = 1e-5f;

IColorTarget* ColorTargetOf(Object& o)
{
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<IColorTarget*>(c.get())) return t;
    return nullptr;
}

} // namespace

// Copies only the setup listed here, not the play position, resolved targets or handlers. A new
// setup field must be added to this list, or copies will lose it.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other), states(other.states), transitions(other.transitions), parameters(other.parameters),
      defaultState(other.defaultState), playOnEnable(other.playOnEnable)
{
}

int Animator::StateIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::OnActivated()
{
    if (playOnEnable && !defaultState.empty()) Play(defaultState);
}

// The start is a fraction of the clip: 0.5 in a 2 s clip starts at 1 s. Negative values count as
// 0.
bool Animator::Play(std::string_view state, float normalizedTime)
{
    const int i = StateIndex(state);
    if (i < 0)
    {
        LogWarn(kTag, "animator on '" + GetObject().Name() + "' has no state '" + std::string(state) + "'");
        return false;
    }
    Enter(i, std::max(0.0f, normalizedTime) * states[static_cast<std::size_t>(i)].clip.length);
    return true;
}

// Writes no pose, so the objects stay as last sampled. The new serial makes a running Advance give
// up if an event handler calls this.
void Animator::Stop()
{
    m_current = -1;
    ++m_serial;
}

// Resolves track paths once per entry, so an object that is added or renamed later is picked up
// only when a state is next entered. The pose is written at once, without waiting for Advance.
void Animator::Enter(int state, float time)
{
    m_current = state;
    m_time = time;
    // Lets the first FireEvents include events lying exactly on the start time.
    m_fresh = true;
    ++m_serial;
    const AnimationClip& clip = states[static_cast<std::size_t>(state)].clip;
    m_targets.clear();
    for (const AnimationTrack& t : clip.tracks)
    {
        const Object* o = t.path.empty() ? &GetObject() : GetObject().FindChild(t.path);
        if (!o) LogWarn(kTag, "animator on '" + GetObject().Name() + "': no object at '" + t.path + "'");
        // A missing object still takes a slot, because Sample pairs m_targets[i] with tracks[i].
        m_targets.push_back(o ? o->GetHandle() : ObjectHandle{});
    }
    Sample();
}

void Animator::SetBool(std::string_view parameter, bool value)
{
    for (auto& [name, v] : parameters)
        if (name == parameter)
        {
            v = value;
            return;
        }
    LogWarn(kTag, "animator on '" + GetObject().Name() + "' has no parameter '" + std::string(parameter) + "'");
}

// An unknown parameter reads as false without a warning, so a condition that expects false holds
// for it.
bool Animator::GetBool(std::string_view parameter) const
{
    for (const auto& [name, v] : parameters)
        if (name == parameter) return v;
    return false;
}

bool Animator::HasParameter(std::string_view parameter) const
{
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == parameter; });
}

std::string_view Animator::CurrentState() const
{
    return m_current >= 0 ? std::string_view(states[static_cast<std::size_t>(m_current)].name) : std::string_view{};
}

float Animator::CurrentStateLength() const
{
    return m_current >= 0 ? states[static_cast<std::size_t>(m_current)].clip.length : 0.0f;
}

// Not clamped or wrapped: a 2 s looping clip that has played for 5 s gives 2.5. A clip of zero
// length gives 1, a stopped animator 0.
float Animator::NormalizedTime() const
{
    const float len = CurrentStateLength();
    if (m_current < 0) return 0.0f;
    return len > 0.0f ? m_time / len : 1.0f;
}

bool Animator::HasEnded() const
{
    if (m_current < 0) return false;
    const AnimationClip& clip = states[static_cast<std::size_t>(m_current)].clip;
    return !clip.loop && m_time >= clip.length - kTimeSlack;
}

// An empty function switches a handler off: Call passes over it and offers the event to the
// components.
void Animator::SetHandler(std::string function, std::function<void(std::string_view)> handler)
{
    for (auto& [name, fn] : m_handlers)
        if (name == function)
        {
            fn = std::move(handler);
            return;
        }
    m_handlers.emplace_back(std::move(function), std::move(handler));
}

// Holds for an empty list, so a transition with neither conditions nor an exit time is taken at
// once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    for (const AnimatorCondition& c : t.conditions)
        if (GetBool(c.parameter) != c.value) return false;
    return true;
}

// Offers the event to the named handler first, then to the object's components until one accepts
// it. Returns false when the caller must abandon its step, because the state was changed or
// stopped or the object is no longer active.
bool Animator::Call(const AnimationEvent& e)
{
    const std::uint32_t serial = m_serial;
    bool handled = false;
    for (auto& [name, fn] : m_handlers)
        if (name == e.function && fn)
        {
            auto call = fn; // the handler may replace itself
            call(e.argument);
            handled = true;
            // Leaving here is required, as the handler may have called SetHandler and grown
            // m_handlers, which invalidates the loop's iterators.
            break;
        }
    if (!handled)
    {
        const auto& comps = GetObject().Components();
        // The index and the size read on each turn keep the loop valid if a receiver adds
        // components.
        for (std::size_t i = 0; i < comps.size() && !handled; ++i)
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(comps[i].get()))
                handled = r->OnAnimationEvent(e.function, e.argument);
    }
    // Each function name is warned about once per animator, so a looping clip does not flood the
    // log.
    if (!handled && std::find(m_warned.begin(), m_warned.end(), e.function) == m_warned.end())
    {
        m_warned.push_back(e.function);
        LogWarn(kTag, "animator on '" + GetObject().Name() + "': nothing handles event '" + e.function + "'");
    }
    return serial == m_serial && GetObject().ActiveInHierarchy();
}

// Covers a < time <= b, or a <= time <= b when inclusive. Steps 0 to 0.5 and 0.5 to 1 therefore
// fire an event at 0.5 in the first one only. If the first step ends at 0.499995, the slack still
// fires it there, and the same slack on a skips it in the next.
bool Animator::FireRange(const AnimationClip& clip, float a, float b, bool inclusive)
{
    // Both ends move by the same slack, so an event still fires exactly once.
    for (const AnimationEvent& e : clip.events)
    {
        if (e.time > b + kTimeSlack) break;
        if (inclusive ? e.time < a - kTimeSlack : e.time <= a + kTimeSlack) continue;
        if (!Call(e)) return false;
    }
    return true;
}

bool Animator::FireEvents(float from, float to)
{
    const AnimationClip& clip = states[static_cast<std::size_t>(m_current)].clip;
    if (clip.events.empty()) return true;
    const bool inclusive = m_fresh;
    // Cleared before handlers run: one that calls Play sets the flag again for the new state, and
    // clearing it later would lose that state's first events.
    m_fresh = false;
    const float len = clip.length;
    if (!clip.loop || len <= 0.0f)
    {
        // Time runs on past the end of a clip that does not loop, but its events stop at the
        // length.
        const float b = std::min(to, len);
        if (from > b || (from == b && !inclusive)) return true;
        return FireRange(clip, from, b, inclusive);
    }
    // A looping clip: walk the passes the step covers; each new pass starts with the events at time 0.
    int pass = static_cast<int>(std::floor(from / len));
    float a = from - static_cast<float>(pass) * len;
    bool incl = inclusive;
    // With a length of 1 and a step from 0.75 to 2.25, the turns cover 0.75 to 1, then 0 to 1,
    // then 0 to 0.25. At the cap, the passes left over are skipped without firing.
    for (int n = 0; n < kMaxLoopsPerStep; ++n, ++pass)
    {
        const float passStart = static_cast<float>(pass) * len;
        const float end = std::min(to, passStart + len);
        if (!FireRange(clip, a, end - passStart, incl)) return false;
        if (to <= passStart + len) return true;
        a = 0.0f;
        incl = true;
    }
    return true;
}

// A dt of 0 still does work: it fires the events at the start of a state just entered and takes
// transitions that are already due.
void Animator::Advance(float dt)
{
    if (m_current < 0 || dt < 0.0f) return;
    float remaining = dt; // real seconds of this step not yet played
    // Two states whose transitions are both due at once would pass control back and forth without
    // using any time; the guard ends that.
    for (int guard = 0; guard < kMaxStatesPerStep && m_current >= 0; ++guard)
    {
        const AnimatorState& st = states[static_cast<std::size_t>(m_current)];
        const float speed = std::max(0.0f, st.speed);
        const float len = st.clip.length;
        // Clip seconds, while remaining is in real seconds; speed converts between them. At speed
        // 0 the clip stands still, but transitions can still be taken.
        const float stepEnd = m_time + remaining * speed;
        // The transition that comes first within this step, if any.
        const AnimatorTransition* next = nullptr;
        float nextAt = stepEnd;
        for (const AnimatorTransition& t : transitions)
        {
            // "*" matches every state except the transition's own target, which would otherwise be
            // entered again and again while the conditions hold.
            const bool fromHere = t.from == st.name || (t.from == "*" && t.to != st.name);
            if (!fromHere || !ConditionsHold(t)) continue;
            // exitTime is a fraction of the clip, and one already passed counts as now. As m_time
            // is not wrapped, a looping clip in its third pass leaves at once for an exit time of
            // 1.
            const float at = t.exitTime ? std::max(m_time, *t.exitTime * len) : m_time;
            // On a tie the transition listed first wins.
            if (at > stepEnd + kTimeSlack || (next && at >= nextAt)) continue;
            next = &t;
            nextAt = at;
        }
        const float end = next ? std::max(nextAt, m_time) : stepEnd;
        // Handlers run before m_time and the pose move on. On false the step stops here, as
        // storing end would overwrite the start time of a state that a handler has just entered.
        if (!FireEvents(m_time, end)) return;
        // With speed 2, length 1, m_time 0.75 and dt 0.25, an exit at 1 uses 0.125 real seconds
        // and leaves 0.125 for the next state.
        if (speed > 0.0f) remaining -= (end - m_time) / speed;
        m_time = end;
        Sample();
        if (!next) return;
        const int to = StateIndex(next->to);
        if (to < 0)
        {
            LogWarn(kTag, "animator on '" + GetObject().Name() + "': transition to unknown state '" + next->to + "'");
            return;
        }
        Enter(to, 0.0f);
        // The slack can place an exit just past stepEnd, which makes the remainder slightly
        // negative. Even with 0 left, the next turn fires the new state's events at time 0.
        remaining = std::max(0.0f, remaining);
    }
}

void Animator::Sample()
{
    if (m_current < 0) return;
    const AnimationClip& clip = states[static_cast<std::size_t>(m_current)].clip;
    float t = m_time;
    // A looping clip of 2 s at 5 s shows its pose at 1 s; other clips hold their last pose.
    if (clip.loop && clip.length > 0.0f)
        t = std::fmod(m_time, clip.length);
    else
        t = std::min(m_time, clip.length);
    for (std::size_t i = 0; i < clip.tracks.size() && i < m_targets.size(); ++i)
    {
        // Handles are looked up on every call, and a track whose object does not resolve is
        // skipped while the others go on.
        Object* o = GetScene().Get(m_targets[i]);
        if (!o) continue;
        const AnimationTrack& track = clip.tracks[i];
        const std::array<float, 4> v = track.Sample(t);
        switch (track.property)
        {
        case AnimProperty::Position:
            o->SetLocalPosition({v[0], v[1], v[2]});
            break;
        case AnimProperty::Scale:
            o->SetLocalScale({v[0], v[1], v[2]});
            break;
        case AnimProperty::Rotation:
            o->SetLocalEuler({v[0], v[1], v[2]});
            break;
        case AnimProperty::Color:
            if (IColorTarget* c = ColorTargetOf(*o)) c->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimProperty::Alpha:
            if (IColorTarget* c = ColorTargetOf(*o))
            {
                // Reads the colour back first so that r, g and b stay as they are.
                Color col = c->GetColor();
                col.a = v[0];
                c->SetColor(col);
            }
            break;
        case AnimProperty::Active:
            o->SetActive(v[0] >= 0.5f);
            break;
        case AnimProperty::AnchoredPosition:
            RectTransform::Ensure(*o).SetAnchoredPosition({v[0], v[1]});
            break;
        case AnimProperty::SizeDelta:
            RectTransform::Ensure(*o).SetSizeDelta({v[0], v[1]});
            break;
        }
    }
}

} // namespace eng
