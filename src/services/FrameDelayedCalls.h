#pragma once
#include <deque>
#include <functional>

namespace m3
{

// Calls run a number of frames after they were asked for, in the order asked: how the local stand-ins of the
// platform's services answer, since the real ones answer on the main thread some frames later. A call that asks
// for another one makes that one wait for the next frame at least.
class FrameDelayedCalls
{
public:
    void Later(int frames, std::function<void()> fn) { m_pending.push_back({frames, std::move(fn)}); }
    void Tick(); // once a frame: runs the calls that are due
    [[nodiscard]] bool Empty() const { return m_pending.empty(); }

private:
    struct Pending
    {
        int frames;
        std::function<void()> fn;
    };
    std::deque<Pending> m_pending;
};

} // namespace m3
