#pragma once
#include <functional>

#include <netdb.h>

#include "core/TimePlatform.h"

namespace m3
{

// The time query over UDP: the host is looked up for IPv4 addresses only and the first one is asked. Start runs
// the whole question, lookup included, on a thread of its own and returns at once; a question that outlives its
// deadline is left to end there by itself, touching nothing but its own state. Exchange is Start and a wait.
class UdpTimeServerLink final : public ITimeServerLink
{
public:
    // The host lookup; getaddrinfo unless a test puts in one that stalls.
    using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** out)>;
    Resolver resolve = ::getaddrinfo;

    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    Exchange(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs) override;
    [[nodiscard]] std::unique_ptr<IPendingExchange>
    Start(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs) override;
};

} // namespace m3
