/*
 * Runs coroutines, one slot each. A co_await stores in the routine's own promise what it waits for
 * and when the wait began; Resume and ResumeFixed walk the slots, Ready judges each wait, and Run
 * resumes the body and frees the slot once it has ended. An id pairs a slot with a generation, so
 * an id kept past the end of its routine no longer matches. BeginFrame has to come before Resume,
 * since frame waits are compared with the frame number it stores.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SlotList.h"

namespace eng
{

void Routine::promise_type::unhandled_exception()
{
    LogException("routine", "a routine body threw; the game cannot continue");
    std::terminate();
}

bool Routine::Awaiter::await_suspend(Handle parent)
{
    auto& pp = parent.promise();
    RoutineRunner& runner = *pp.runner;
    child.promise().runner = &runner;
    child.promise().owner = pp.owner;
    // Adopt runs the child at once, nested on the parent's stack, so runner and owner must already
    // be in its promise. pp stays valid even if the slot vector grows, because promises live in
    // the coroutine frames.
    const RoutineId id = runner.Adopt(pp.owner, child);
    if (!id) return false; // the child ended inside its first run: carry on at once
    pp.wait = WaitKind::Routine;
    pp.child = id;
    pp.waitFrame = runner.Frame();
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.waitFrame = p.runner->Frame();
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.waitFrame = p.runner->Frame();
    // Counted from the time BeginFrame stored: 0.5 s awaited at 2.0 gives 2.5. Zero seconds still
    // waits for a later frame, as Ready checks waitFrame first.
    p.resumeAt = p.runner->Time() + static_cast<double>(seconds);
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.waitFrame = p.runner->Frame();
    p.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.wait = WaitKind::While;
    p.waitFrame = p.runner->Frame();
    p.predicate = std::move(predicate);
}

bool WaitRoutine::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    if (!p.runner->IsRunning(id)) return false;
    p.wait = WaitKind::Routine;
    p.waitFrame = p.runner->Frame();
    p.child = id;
    return true;
}

void NextFixedStep::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wait = WaitKind::FixedStep;
    p.waitFrame = p.runner->FixedPass();
}

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineId RoutineRunner::Start(OwnerKey owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().runner = this;
    h.promise().owner = owner;
    return Adopt(owner, h);
}

RoutineId RoutineRunner::Adopt(OwnerKey owner, Routine::Handle h)
{
    const std::uint32_t index = AcquireSlot(m_entries, m_free);
    if (m_owners.size() < m_entries.size()) m_owners.resize(m_entries.size(), kNoOwner);
    m_owners[index] = owner;
    Entry& e = m_entries[index];
    e.h = h;
    e.live = true;
    e.stopRequested = false;
    e.running = 0;
    ++m_live;
    // Taken before Run, because a body that ends in its first run moves the slot's generation on.
    const RoutineId id{index, e.gen};
    Run(index);
    return IsRunning(id) ? id : RoutineId{};
}

void RoutineRunner::Run(std::uint32_t index)
{
    Routine::Handle h = m_entries[index].h;
    // Cleared first, so a body that then ends, or awaits without suspending, leaves no old wait
    // behind for Free to read.
    h.promise().wait = WaitKind::None;
    h.promise().predicate = nullptr;
    ++m_entries[index].running;
    h.resume();
    Entry& e = m_entries[index]; // the vector may have grown while the body ran
    --e.running;
    if (e.running == 0 && (h.done() || e.stopRequested)) Free(index);
}

void RoutineRunner::Free(std::uint32_t index)
{
    Entry& e = m_entries[index];
    Routine::Handle h = e.h;
    const bool waitedOnChild = !h.done() && h.promise().wait == WaitKind::Routine;
    const RoutineId child = h.promise().child;
    // The slot is given up before destroy, because destructors of the body's locals may call the
    // runner and must find this id ended. The promise is read above, while it still exists.
    e.h = {};
    e.live = false;
    m_owners[index] = kNoOwner;
    e.stopRequested = false;
    e.gen = NextGeneration(e.gen);
    m_free.push_back(index);
    --m_live;
    ++m_ended;
    h.destroy();
    if (waitedOnChild) Stop(child); // an awaited routine is part of the one that was stopped
}

void RoutineRunner::Stop(RoutineId id)
{
    if (!IsRunning(id)) return;
    Entry& e = m_entries[id.index];
    if (e.running > 0)
        e.stopRequested = true; // its body is on the stack: freed when it suspends
    else
        Free(id.index);
}

void RoutineRunner::StopOwner(OwnerKey owner)
{
    for (std::uint32_t i = 0; i < m_owners.size(); ++i)
        if (m_owners[i] == owner && m_entries[i].live) Stop({i, m_entries[i].gen});
}

void RoutineRunner::StopAll()
{
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].live) Stop({i, m_entries[i].gen});
}

bool RoutineRunner::IsRunning(RoutineId id) const
{
    // A routine asked to stop counts as ended at once, though its body may still be on the stack;
    // a second Stop is ignored and its waiters may resume.
    return id && id.index < m_entries.size() && m_entries[id.index].live && m_entries[id.index].gen == id.gen &&
           !m_entries[id.index].stopRequested;
}

void RoutineRunner::BeginFrame(const FrameTime& time)
{
    m_frame = time.frame;
    m_time = time.time;
}

bool RoutineRunner::Ready(const Routine::promise_type& p, bool fixedStep) const
{
    if (fixedStep) return p.wait == WaitKind::FixedStep && p.waitFrame < m_fixedPass;
    if (p.wait == WaitKind::FixedStep) return false;
    // Waiting on a routine ends with that routine, even in the frame the wait began.
    if (p.wait == WaitKind::Routine) return !IsRunning(p.child);
    if (p.waitFrame >= m_frame) return false;
    switch (p.wait)
    {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        // The margin absorbs rounding in the clock: 2.4999995 already meets a resumeAt of 2.5.
        return m_time + 1e-6 >= p.resumeAt;
    case WaitKind::Until:
        return p.predicate();
    case WaitKind::While:
        return !p.predicate();
    case WaitKind::Routine:
        return !IsRunning(p.child);
    case WaitKind::FixedStep:
        return false;
    }
    return false;
}

void RoutineRunner::Resume()
{
    const std::uint64_t ended = m_ended;
    // Slots added during the pass are left out: their bodies have already run to a first wait
    // inside Adopt.
    const std::size_t n = m_entries.size();
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const Entry& e = m_entries[i];
        if (!e.live || e.stopRequested || e.running > 0) continue;
        if (Ready(e.h.promise(), false)) Run(i);
    }
    ResumeWaitersOfEnded(ended);
}

void RoutineRunner::ResumeFixed()
{
    // Raised before the scan: a wait that recorded pass 4 is due in pass 5, while a body that
    // awaits the next step during pass 5 records 5 and is left for pass 6.
    ++m_fixedPass;
    const std::uint64_t ended = m_ended;
    const std::size_t n = m_entries.size();
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const Entry& e = m_entries[i];
        if (!e.live || e.stopRequested || e.running > 0) continue;
        if (Ready(e.h.promise(), true)) Run(i);
    }
    ResumeWaitersOfEnded(ended);
}

void RoutineRunner::ResumeWaitersOfEnded(std::uint64_t endedBefore)
{
    // A routine that ended in the pass may be awaited by one whose slot the pass had already gone by; it resumes
    // now, so the frame it resumes in does not depend on which slots were free. Its own end may free another.
    while (m_ended != endedBefore)
    {
        // Example: slot 1 waits on slot 2, which waits on slot 0. Slot 0 ends in the pass, slot 2
        // then resumes and ends, and this sweep resumes slot 1.
        endedBefore = m_ended;
        for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        {
            const Entry& e = m_entries[i];
            if (!e.live || e.stopRequested || e.running > 0) continue;
            const Routine::promise_type& p = e.h.promise();
            if (p.wait == WaitKind::Routine && !IsRunning(p.child)) Run(i);
        }
    }
}

} // namespace eng
