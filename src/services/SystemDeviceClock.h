#pragma once
#include "core/TimePlatform.h"

namespace m3
{

// The machine's wall clock and time zone.
class SystemDeviceClock final : public IDeviceClock
{
public:
    [[nodiscard]] std::int64_t UtcMilliseconds() override;
    [[nodiscard]] std::int64_t LocalOffsetSeconds(std::int64_t utcSeconds) override;
};

} // namespace m3
