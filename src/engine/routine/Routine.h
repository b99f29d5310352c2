#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Clock.h"

namespace eng
{

class RoutineRunner;
struct RoutineId
{
    std::uint32_t index = 0;
    std::uint32_t gen = 0; // 0 = none
    explicit operator bool() const { return gen != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// Who owns a routine: an opaque key (the scene packs an object handle into it).
using OwnerKey = std::uint64_t;

enum class WaitKind : std::uint8_t
{
    None,
    NextFrame,
    Seconds,
    Until,
    While,
    Routine,
    FixedStep
};

// The return type of a routine body. Take parameters by value: references dangle after the first wait.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineRunner* runner = nullptr;
        OwnerKey owner = 0;
        WaitKind wait = WaitKind::None;
        std::uint64_t waitFrame = 0; // a wait set in this frame is first checked in the next one
        double resumeAt = 0.0;
        std::function<bool()> predicate;
        RoutineId child;

        // Frames come from the block pool: routines start and end all the time during play.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete; // one owner of the coroutine frame
    ~Routine()
    {
        if (m_h) m_h.destroy();
    }
    Handle Release()
    {
        Handle h = m_h;
        m_h = {};
        return h;
    }

    // Awaiting a routine starts it under the same owner and waits until it ends.
    struct Awaiter
    {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Routine(Handle h) : m_h(h) {}
    Handle m_h;
};

// Waits. Each is awaited inside a routine body: co_await NextFrame{};
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds
{
    float seconds = 0.0f; // engine time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil
{
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile
{
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitRoutine
{
    RoutineId id;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs routines. Resume is frame step 3; ResumeFixed runs once per fixed step in step 6.
class RoutineRunner
{
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete; // coroutine frames point back at their runner
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the body at once up to its first wait. Returns a null id when the body finished inside the call.
    RoutineId Start(OwnerKey owner, Routine routine);
    void Stop(RoutineId id); // aborted: code after the current wait never runs
    void StopOwner(OwnerKey owner);
    void StopAll();
    [[nodiscard]] bool IsRunning(RoutineId id) const;
    [[nodiscard]] std::size_t Count() const { return m_live; }

    void BeginFrame(const FrameTime& time); // at the start of a frame, before any update runs
    void Resume();                          // frame step 3
    void ResumeFixed();                     // once per fixed step

    [[nodiscard]] std::uint64_t Frame() const { return m_frame; }
    [[nodiscard]] double Time() const { return m_time; }
    [[nodiscard]] std::uint64_t FixedPass() const { return m_fixedPass; }

private:
    friend struct Routine::Awaiter;
    struct Entry
    {
        Routine::Handle h; // its owner is kept in m_owners
        std::uint32_t gen = 1;
        bool live = false;
        bool stopRequested = false;
        int running = 0; // > 0 while its body runs (possibly nested)
    };
    RoutineId Adopt(OwnerKey owner, Routine::Handle h);
    void Run(std::uint32_t index); // resumes one routine and frees it when it ended
    void Free(std::uint32_t index);
    [[nodiscard]] bool Ready(const Routine::promise_type& p, bool fixedStep) const;
    void ResumeWaitersOfEnded(std::uint64_t endedBefore); // until no more routine ends

    std::vector<Entry> m_entries;
    // Per entry: its owner while live, kNoOwner otherwise. Objects stop their routines on every deactivation, and
    // that scan reads these keys alone, a third of the size of the entries.
    static constexpr OwnerKey kNoOwner = ~OwnerKey{0};
    std::vector<OwnerKey> m_owners;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
    std::uint64_t m_ended = 0; // routines freed so far (ended or stopped)
    std::uint64_t m_fixedPass = 0;
    std::uint64_t m_frame = 0;
    double m_time = 0.0;
};

} // namespace eng
