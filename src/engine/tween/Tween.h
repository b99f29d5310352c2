#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Ease.h"

namespace eng
{

// Restart: every pass runs start to end. Yoyo: passes alternate there and back. Incremental: each pass goes on
// from where the last one ended (a leaf is applied at pass + eased fraction, so it must extrapolate linearly).
enum class LoopType : std::uint8_t
{
    Restart,
    Yoyo,
    Incremental
};

// Start, completion and sequence callbacks: made with most tweens of play, so they keep their captures off the heap.
using TweenCallback = SmallFunction<void()>;

// One timeline node. A node is positional: Goto(t) puts its targets where they belong at t seconds after the
// node began, so sequences can seek, loop and play backwards. Start values are captured the first time the
// node is reached.
class TweenNode
{
public:
    enum class Kind : std::uint8_t
    {
        Leaf,
        Float,
        Sequence
    };
    virtual ~TweenNode() = default;
    [[nodiscard]] virtual Kind GetKind() const { return Kind::Leaf; }

    // Nodes come from the block pool: every move, fade and sequence of play makes some.
    static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* node, std::size_t bytes) noexcept { BlockPool::Free(node, bytes); }

    // Whole length including delay and loops; infinity for endless loops.
    [[nodiscard]] float TotalDuration() const;
    // t is seconds since the node began (delay included). Fires start and completion callbacks on the way.
    void Goto(float t);
    // Back to "never reached" for a restarted loop of a parent; captured start values are kept.
    virtual void Rewind() { m_completed = false; }
    [[nodiscard]] bool Completed() const { return m_completed; }
    [[nodiscard]] bool Started() const { return m_started; }

    float delay = 0.0f;
    int loops = 1; // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    const Curve<float>* curve = nullptr; // replaces ease when set; owned by the node's holder
    Curve<float> ownCurve;               // storage for a curve handed in by value
    TweenCallback onStart;
    TweenCallback onComplete;
    TweenCallback onStepComplete; // each finished loop pass
    // Seconds between the values shown inside a pass (0 = every frame): a slow idle motion looks the same at a
    // lower rate and changes the picture less often. Passes, loops and callbacks keep their exact times.
    float lookStep = 0.0f;

protected:
    [[nodiscard]] virtual float Duration() const = 0;        // one pass
    virtual void Begin() {}                                  // first reached: capture start values
    virtual void Apply(float eased, float passTime) = 0;     // eased 0..1 (may overshoot); passTime in seconds
    virtual void OnPassWrap(bool restart) { (void)restart; } // a loop pass ended and the next one begins
    [[nodiscard]] float Shape(float t01) const
    {
        if (!curve) return Evaluate(ease, t01);
        return curve->Empty() ? t01 : curve->Sample(t01);
    }

private:
    bool m_started = false;
    bool m_completed = false;
    int m_lastPass = 0;
};

// A leaf made of two functions: begin (captures start values; may return a duration computed then, or a
// negative number to keep the given one) and apply (sets the value for an eased fraction).
class LeafTween final : public TweenNode
{
public:
    LeafTween(float duration, std::function<float()> begin, std::function<void(float)> apply)
        : m_duration(duration), m_begin(std::move(begin)), m_apply(std::move(apply))
    {
    }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override
    {
        if (!m_begin) return;
        const float d = m_begin();
        if (d >= 0.0f) m_duration = d;
    }
    void Apply(float eased, float) override
    {
        if (m_apply) m_apply(eased);
    }

private:
    float m_duration;
    std::function<float()> m_begin;
    std::function<void(float)> m_apply;
};

// A float from a getter's value to an end that may change while it runs (the value keeps its elapsed time).
class FloatTween final : public TweenNode
{
public:
    FloatTween(std::function<float()> get, std::function<void(float)> set, float end, float duration)
        : m_get(std::move(get)), m_set(std::move(set)), m_end(end), m_duration(duration)
    {
    }
    [[nodiscard]] Kind GetKind() const override { return Kind::Float; }
    void SetEnd(float end) { m_end = end; }
    [[nodiscard]] float End() const { return m_end; }

protected:
    [[nodiscard]] float Duration() const override { return m_duration; }
    void Begin() override { m_from = m_get ? m_get() : 0.0f; }
    void Apply(float eased, float) override
    {
        if (m_set) m_set(m_from + (m_end - m_from) * eased);
    }

private:
    std::function<float()> m_get;
    std::function<void(float)> m_set;
    float m_end;
    float m_duration;
    float m_from = 0.0f;
};

class SequenceTween final : public TweenNode
{
public:
    [[nodiscard]] Kind GetKind() const override { return Kind::Sequence; }
    void Insert(float at, std::unique_ptr<TweenNode> node); // at seconds from the sequence's start
    void Append(std::unique_ptr<TweenNode> node);           // after everything so far
    void Join(std::unique_ptr<TweenNode> node);             // at the start of the last appended node
    void AppendInterval(float seconds) { m_end += seconds; }
    void PrependInterval(float seconds);
    void Rewind() override;

protected:
    [[nodiscard]] float Duration() const override { return m_end; }
    void Apply(float eased, float passTime) override;
    void OnPassWrap(bool restart) override;

private:
    struct Item
    {
        float at;
        std::unique_ptr<TweenNode> node;
    };
    std::vector<Item, PoolAllocator<Item>> m_items; // sorted by start time, then insertion
    float m_end = 0.0f;
    float m_lastAppendAt = 0.0f;
    float m_lastTime = -1.0f;
};

// A move-only tween value under construction. The setters chain on temporaries and on named values.
class Tween
{
public:
    Tween() = default;
    explicit Tween(std::unique_ptr<TweenNode> node) : m_node(std::move(node)) {}

    Tween& SetEase(Ease e) &;
    Tween&& SetEase(Ease e) && { return std::move(SetEase(e)); }
    Tween& SetEase(Curve<float> c) &;
    Tween&& SetEase(Curve<float> c) && { return std::move(SetEase(std::move(c))); }
    Tween& SetDelay(float seconds) &;
    Tween&& SetDelay(float seconds) && { return std::move(SetDelay(seconds)); }
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) &;
    Tween&& SetLoops(int count, LoopType type = LoopType::Restart) && { return std::move(SetLoops(count, type)); }
    Tween& SetLookRate(float perSecond) &; // values shown this many times a second inside a pass (0 = every frame)
    Tween&& SetLookRate(float perSecond) && { return std::move(SetLookRate(perSecond)); }
    Tween& OnStart(TweenCallback fn) &;
    Tween&& OnStart(TweenCallback fn) && { return std::move(OnStart(std::move(fn))); }
    Tween& OnComplete(TweenCallback fn) &;
    Tween&& OnComplete(TweenCallback fn) && { return std::move(OnComplete(std::move(fn))); }
    Tween& OnStepComplete(TweenCallback fn) &;
    Tween&& OnStepComplete(TweenCallback fn) && { return std::move(OnStepComplete(std::move(fn))); }
    Tween& SetTarget(std::uint64_t key) &
    {
        m_target = key;
        return *this;
    }
    Tween&& SetTarget(std::uint64_t key) && { return std::move(SetTarget(key)); }

    // Sequence building; the tween must come from Sequence().
    Tween& Append(Tween t) &;
    Tween&& Append(Tween t) && { return std::move(Append(std::move(t))); }
    Tween& Insert(float at, Tween t) &;
    Tween&& Insert(float at, Tween t) && { return std::move(Insert(at, std::move(t))); }
    Tween& Join(Tween t) &;
    Tween&& Join(Tween t) && { return std::move(Join(std::move(t))); }
    Tween& AppendInterval(float seconds) &;
    Tween&& AppendInterval(float seconds) && { return std::move(AppendInterval(seconds)); }
    Tween& PrependInterval(float seconds) &;
    Tween&& PrependInterval(float seconds) && { return std::move(PrependInterval(seconds)); }
    Tween& AppendCallback(TweenCallback fn) &;
    Tween&& AppendCallback(TweenCallback fn) && { return std::move(AppendCallback(std::move(fn))); }
    Tween& InsertCallback(float at, TweenCallback fn) &;
    Tween&& InsertCallback(float at, TweenCallback fn) && { return std::move(InsertCallback(at, std::move(fn))); }

    [[nodiscard]] std::uint64_t Target() const { return m_target; }
    [[nodiscard]] std::unique_ptr<TweenNode> Release() { return std::move(m_node); }
    [[nodiscard]] TweenNode* Node() const { return m_node.get(); }
    explicit operator bool() const { return m_node != nullptr; }

private:
    std::unique_ptr<TweenNode> m_node;
    std::uint64_t m_target = 0;
};

[[nodiscard]] Tween Sequence();
[[nodiscard]] Tween Delay(float seconds);   // an empty interval
[[nodiscard]] Tween Call(TweenCallback fn); // zero length: fires when reached
[[nodiscard]] Tween Leaf(float duration, std::function<float()> begin, std::function<void(float)> apply);
[[nodiscard]] Tween FloatTo(std::function<float()> get, std::function<void(float)> set, float end, float duration);

struct TweenId
{
    std::uint32_t index = 0;
    std::uint32_t gen = 0;
    explicit operator bool() const { return gen != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

enum class Complete : std::uint8_t
{
    No,
    Yes
};

// Runs top-level tweens on engine time (frame step 4). A tween played before the step advances in the same
// frame by that frame's dt; one played from a completion during the step waits for the next frame.
class TweenRunner
{
public:
    TweenId Play(Tween tween); // the target key comes from the tween
    void Kill(TweenId id, Complete complete = Complete::No);
    void KillTarget(std::uint64_t target, Complete complete = Complete::No);
    void KillAll();
    [[nodiscard]] bool IsPlaying(TweenId id) const;
    [[nodiscard]] bool IsTweening(std::uint64_t target) const;
    bool ChangeEnd(TweenId id, float end); // for FloatTo tweens; false otherwise
    [[nodiscard]] std::size_t Count() const { return m_live; }

    void Advance(float dt);

private:
    struct Entry
    {
        std::unique_ptr<TweenNode> node;
        std::uint64_t target = 0;
        float elapsed = 0.0f;
        std::uint32_t gen = 1;
        bool live = false;
        bool fresh = false; // played during this Advance: waits for the next one
        bool dead = false;  // killed during this Advance: freed when it ends
    };
    void Free(std::uint32_t index);

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
    bool m_advancing = false;
};

} // namespace eng
