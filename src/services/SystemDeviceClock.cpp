/*
 * Reads UTC time from the system clock and the zone offset from the C library.
 */
#include "services/SystemDeviceClock.h"

#include <chrono>
#include <ctime>

namespace m3
{

std::int64_t SystemDeviceClock::UtcMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemDeviceClock::LocalOffsetSeconds(std::int64_t utcSeconds)
{
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    // Seconds east of UTC at that moment, daylight saving included: UTC+1 gives 3600.
    return local.tm_gmtoff;
}

} // namespace m3
