/*
 * Counts waiting calls down by one per tick; a full pass over the queue keeps the unfinished ones
 * in their order.
 */
#include "services/FrameDelayedCalls.h"

namespace m3
{

void FrameDelayedCalls::Tick()
{
    const std::size_t n = m_pending.size();
    for (std::size_t i = 0; i < n && !m_pending.empty(); ++i)
    {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        if (--p.frames > 0)
        {
            m_pending.push_back(std::move(p));
            continue;
        }
        if (p.fn) p.fn();
    }
}

} // namespace m3
