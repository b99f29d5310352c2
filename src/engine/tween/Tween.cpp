/*
 * Moves values over time along nested timelines. The Tween setters fill in a TweenNode, and
 * TweenRunner::Play takes that node over and returns an id. Advance adds dt to the elapsed time of
 * an entry and calls Goto, which turns it into a loop pass and an eased fraction for Apply; the
 * Apply of a sequence calls Goto on its children in turn. Callbacks run inside Goto and may call
 * the runner again, so during Advance entries are only marked, and freed after the loop.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SlotList.h"

namespace eng
{

// ---- TweenNode ---------------------------------------------------------------------------------------------

float TweenNode::TotalDuration() const
{
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return delay + Duration() * static_cast<float>(std::max(loops, 1));
}

// Frame times are sums of float steps: 45 steps of 1/60 may fall a hair short of 0.75.
constexpr float kTimeEpsilon = 1e-5f;

// Works from absolute time, so a call may skip ahead or go back. m_started is never cleared, so
// Begin and onStart run once in the life of the node, even when a parent sequence restarts.
void TweenNode::Goto(float t)
{
    if (t + kTimeEpsilon < delay)
    {
        if (m_started) Apply(Shape(0.0f), 0.0f); // sought back before its start (a parent plays backwards)
        return;
    }
    if (!m_started)
    {
        m_started = true;
        m_lastPass = 0;
        Begin();
        if (onStart) onStart();
    }
    // Read after Begin, because the begin function of a leaf may replace the duration.
    const float d = Duration();
    const float local = std::max(0.0f, t - delay);
    const int passes = loops < 0 ? -1 : std::max(loops, 1);
    // A zero-length node finishes here even with endless loops, so the divisions by d below never
    // see zero.
    if (d <= 0.0f || (passes > 0 && local + kTimeEpsilon >= d * static_cast<float>(passes)))
    {
        const int last = passes > 0 ? passes - 1 : 0;
        // A large step may jump over several passes. This reports all but the last, whose
        // onStepComplete comes with the completion below.
        for (; m_lastPass < last; ++m_lastPass)
        {
            OnPassWrap(loopType == LoopType::Restart);
            if (onStepComplete) onStepComplete();
        }
        // An even number of Yoyo loops ends back at the start: loops = 2 gives last = 1 and
        // Shape(0).
        const bool backwards = loopType == LoopType::Yoyo && (last % 2 == 1);
        const float carried = loopType == LoopType::Incremental ? static_cast<float>(last) : 0.0f;
        Apply(Shape(backwards ? 0.0f : 1.0f) + carried, backwards ? 0.0f : d);
        // Later calls still apply the end position, but the callbacks wait for a Rewind. Setting
        // the flag first keeps a Goto made from a callback from firing them again.
        if (!m_completed)
        {
            m_completed = true;
            if (onStepComplete) onStepComplete();
            if (onComplete) onComplete();
        }
        return;
    }
    const int pass = static_cast<int>(std::floor(local / d));
    while (m_lastPass < pass)
    {
        OnPassWrap(loopType == LoopType::Restart);
        ++m_lastPass;
        if (onStepComplete) onStepComplete();
    }
    // With delay 0.5, d = 2 and t = 4, local is 3.5, pass is 1 and passTime is 1.5, which Yoyo
    // mirrors to 0.5.
    float passTime = local - static_cast<float>(pass) * d;
    // Holds the value between steps: a lookStep of 0.1 turns 0.37 into 0.3. The epsilon keeps a
    // time just under a step from dropping back a whole step.
    if (lookStep > 0.0f) passTime = std::floor(passTime / lookStep + kTimeEpsilon) * lookStep;
    if (loopType == LoopType::Yoyo && pass % 2 == 1) passTime = d - passTime;
    const float carried = loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f;
    Apply(Shape(passTime / d) + carried, passTime);
}

// ---- SequenceTween -----------------------------------------------------------------------------------------

void SequenceTween::Insert(float at, std::unique_ptr<TweenNode> node)
{
    if (!node) return;
    at = std::max(at, 0.0f);
    // The length of the child is read once, here, so its delay and loops must be set before it is
    // added.
    m_end = std::max(m_end, at + node->TotalDuration());
    // upper_bound puts the node behind those with the same start, which keeps insertion order.
    auto pos = std::upper_bound(m_items.begin(), m_items.end(), at, [](float v, const Item& i) { return v < i.at; });
    m_items.insert(pos, Item{at, std::move(node)});
}

void SequenceTween::Append(std::unique_ptr<TweenNode> node)
{
    // Taken before Insert moves m_end: after appending 1 s and then 2 s it is 1, so a Join starts
    // together with the second node.
    m_lastAppendAt = m_end;
    Insert(m_end, std::move(node));
}

void SequenceTween::Join(std::unique_ptr<TweenNode> node) { Insert(m_lastAppendAt, std::move(node)); }

void SequenceTween::PrependInterval(float seconds)
{
    for (auto& i : m_items)
        i.at += seconds;
    m_end += seconds;
    m_lastAppendAt += seconds;
}

void SequenceTween::Rewind()
{
    TweenNode::Rewind();
    for (auto& i : m_items)
        i.node->Rewind();
    m_lastTime = -1.0f;
}

void SequenceTween::Apply(float eased, float passTime)
{
    const float d = Duration();
    const float t = (curve == nullptr && ease == Ease::Linear) ? passTime : eased * d;
    if (t >= m_lastTime)
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_items[i].node->Goto(t - m_items[i].at);
    }
    else
    {
        // Going back, later items are placed first, so where two items drive the same value the
        // earlier one writes last and wins.
        for (std::size_t i = m_items.size(); i-- > 0;)
            m_items[i].node->Goto(t - m_items[i].at);
    }
    m_lastTime = t;
}

void SequenceTween::OnPassWrap(bool restart)
{
    if (!restart) return;
    // Has to come before the rewind, which makes the child completion callbacks ready to fire
    // again in the next pass.
    Apply(1.0f, Duration()); // whatever the large step skipped runs to its end first
    for (auto& i : m_items)
        i.node->Rewind();
    m_lastTime = -1.0f;
}

// ---- Tween builder -----------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease e) &
{
    if (m_node)
    {
        m_node->ease = e;
        // Shape prefers a curve over ease, so a curve left set would hide the new ease.
        m_node->curve = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Curve<float> c) &
{
    if (m_node)
    {
        m_node->ownCurve = std::move(c);
        // Points into the node itself, which keeps its address when the Tween is moved.
        m_node->curve = &m_node->ownCurve;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) &
{
    if (m_node) m_node->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) &
{
    if (m_node)
    {
        m_node->loops = count == 0 ? 1 : count;
        m_node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetLookRate(float perSecond) &
{
    if (m_node) m_node->lookStep = perSecond > 0.0f ? 1.0f / perSecond : 0.0f;
    return *this;
}

Tween& Tween::OnStart(TweenCallback fn) &
{
    if (m_node) m_node->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) &
{
    if (m_node) m_node->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback fn) &
{
    if (m_node) m_node->onStepComplete = std::move(fn);
    return *this;
}

namespace
{
// Gives nullptr for an empty tween or another kind of node; the building methods below then change
// nothing and the tween passed in is destroyed.
SequenceTween* AsSequence(TweenNode* n)
{
    return n && n->GetKind() == TweenNode::Kind::Sequence ? static_cast<SequenceTween*>(n) : nullptr;
}
} // namespace

// Only the node is taken over. A target key set on t is dropped, so KillTarget sees just the key
// of the outermost tween.
Tween& Tween::Append(Tween t) &
{
    if (auto* s = AsSequence(m_node.get())) s->Append(t.Release());
    return *this;
}

Tween& Tween::Insert(float at, Tween t) &
{
    if (auto* s = AsSequence(m_node.get())) s->Insert(at, t.Release());
    return *this;
}

Tween& Tween::Join(Tween t) &
{
    if (auto* s = AsSequence(m_node.get())) s->Join(t.Release());
    return *this;
}

Tween& Tween::AppendInterval(float seconds) &
{
    if (auto* s = AsSequence(m_node.get())) s->AppendInterval(seconds);
    return *this;
}

Tween& Tween::PrependInterval(float seconds) &
{
    if (auto* s = AsSequence(m_node.get())) s->PrependInterval(seconds);
    return *this;
}

Tween& Tween::AppendCallback(TweenCallback fn) &
{
    if (auto* s = AsSequence(m_node.get())) s->Append(Call(std::move(fn)).Release());
    return *this;
}

Tween& Tween::InsertCallback(float at, TweenCallback fn) &
{
    if (auto* s = AsSequence(m_node.get())) s->Insert(at, Call(std::move(fn)).Release());
    return *this;
}

Tween Sequence() { return Tween(std::make_unique<SequenceTween>()); }

Tween Delay(float seconds) { return Tween(std::make_unique<LeafTween>(std::max(seconds, 0.0f), nullptr, nullptr)); }

// Uses onComplete because Rewind clears the completion flag but not m_started: the callback can
// fire again in each restarted pass of a parent.
Tween Call(TweenCallback fn)
{
    auto node = std::make_unique<LeafTween>(0.0f, nullptr, nullptr);
    node->onComplete = std::move(fn);
    return Tween(std::move(node));
}

Tween Leaf(float duration, std::function<float()> begin, std::function<void(float)> apply)
{
    return Tween(std::make_unique<LeafTween>(std::max(duration, 0.0f), std::move(begin), std::move(apply)));
}

Tween FloatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration)
{
    return Tween(std::make_unique<FloatTween>(std::move(get), std::move(set), end, std::max(duration, 0.0f)));
}

// ---- TweenRunner -------------------------------------------------------------------------------------------

TweenId TweenRunner::Play(Tween tween)
{
    const std::uint64_t target = tween.Target();
    std::unique_ptr<TweenNode> node = tween.Release();
    if (!node) return {};
    const std::uint32_t index = AcquireSlot(m_entries, m_free);
    Entry& e = m_entries[index];
    e.node = std::move(node);
    e.target = target;
    e.elapsed = 0.0f;
    e.live = true;
    e.dead = false;
    e.fresh = m_advancing;
    ++m_live;
    return {index, e.gen};
}

void TweenRunner::Free(std::uint32_t index)
{
    Entry& e = m_entries[index];
    std::unique_ptr<TweenNode> node = std::move(e.node); // destroyed after the entry is consistent
    e.live = false;
    e.dead = false;
    e.fresh = false;
    // Ids of the old tween stop matching, even once the slot is reused.
    e.gen = NextGeneration(e.gen);
    m_free.push_back(index);
    --m_live;
}

bool TweenRunner::IsPlaying(TweenId id) const
{
    return id && id.index < m_entries.size() && m_entries[id.index].live && !m_entries[id.index].dead &&
           m_entries[id.index].gen == id.gen;
}

bool TweenRunner::IsTweening(std::uint64_t target) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.live && !e.dead && e.target == target; });
}

void TweenRunner::Kill(TweenId id, Complete complete)
{
    if (!IsPlaying(id)) return;
    if (complete == Complete::Yes)
    {
        TweenNode* n = m_entries[id.index].node.get();
        // An endless tween has no end to jump to and is stopped where it is.
        if (std::isfinite(n->TotalDuration())) n->Goto(n->TotalDuration());
        if (!IsPlaying(id)) return; // its completion killed it already
    }
    // The node may be the one whose callback is running, so during Advance it must outlive this
    // call.
    if (m_advancing)
        m_entries[id.index].dead = true;
    else
        Free(id.index);
}

void TweenRunner::KillTarget(std::uint64_t target, Complete complete)
{
    // 0 is the default key of tweens without a target.
    if (target == 0) return;
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].live && !m_entries[i].dead && m_entries[i].target == target)
            Kill({i, m_entries[i].gen}, complete);
}

void TweenRunner::KillAll()
{
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].live && !m_entries[i].dead) Kill({i, m_entries[i].gen}, Complete::No);
}

// Takes effect at the next Goto. With a start of 0 and half the way done, changing the end from 10
// to 20 moves the next value from about 5 to about 10.
bool TweenRunner::ChangeEnd(TweenId id, float end)
{
    if (!IsPlaying(id)) return false;
    TweenNode* n = m_entries[id.index].node.get();
    if (n->GetKind() != TweenNode::Kind::Float) return false;
    static_cast<FloatTween*>(n)->SetEnd(end);
    return true;
}

void TweenRunner::Advance(float dt)
{
    m_advancing = true;
    // Entries that callbacks append lie beyond n, and those that reuse a lower slot are skipped by
    // their fresh flag.
    const std::size_t n = m_entries.size();
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (!m_entries[i].live || m_entries[i].dead || m_entries[i].fresh) continue;
        m_entries[i].elapsed += dt;
        // A Play from a callback may reallocate m_entries, so entries are indexed anew each time;
        // the node itself does not move.
        TweenNode* node = m_entries[i].node.get();
        node->Goto(m_entries[i].elapsed);
        if (node->Completed() && !m_entries[i].dead) m_entries[i].dead = true;
    }
    m_advancing = false;
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
    {
        if (!m_entries[i].live) continue;
        m_entries[i].fresh = false;
        if (m_entries[i].dead) Free(i);
    }
}

} // namespace eng
