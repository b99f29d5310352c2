/*
 * Reads real time through a replaceable source; the default is monotonic with an arbitrary start,
 * so UnixSeconds asks the system clock unless a fake is set.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace eng
{

RealClock::RealClock()
    : m_source(
          []
          {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
          })
{
}

std::int64_t RealClock::UnixSeconds() const
{
    if (m_faked) return static_cast<std::int64_t>(m_source());
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace eng
