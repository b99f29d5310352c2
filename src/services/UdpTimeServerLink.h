#pragma once
#include "core/TimePlatform.h"

namespace m3
{

// The time query over UDP: the host is looked up for IPv4 addresses only and the first one is asked. The lookup
// and the receive wait block the caller; the time service asks once, at start-up.
class UdpTimeServerLink final : public ITimeServerLink
{
public:
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    Exchange(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs) override;
};

} // namespace m3
