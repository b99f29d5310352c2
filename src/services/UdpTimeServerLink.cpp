/*
 * Sends one datagram to a named host and waits for one reply. Each call looks the host up again
 * and uses a socket of its own, so nothing is kept between calls. Failures come back as nullopt,
 * and those after the argument check are also logged.
 */
#include "services/UdpTimeServerLink.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace m3
{
namespace
{

// Closes the socket on every way out.
struct Socket
{
    // -1 means no socket was opened, so there is nothing to close.
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<std::vector<std::uint8_t>>
UdpTimeServerLink::Exchange(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs)
{
    if (host.empty() || port <= 0 || port > 65535) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string name(host);
    const std::string service = std::to_string(port);
    // The lookup reports through its own return code, hence gai_strerror and not strerror.
    if (const int rc = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &found); rc != 0 || !found)
    {
        eng::LogWarn("time", "time server " + name + " not found: " + ::gai_strerror(rc));
        return std::nullopt;
    }
    Socket s;
    s.fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    // Connecting a UDP socket sends nothing; it fixes the peer, so send needs no address and recv
    // takes datagrams from that address only. It must come before the list is freed, as the
    // address lives in it.
    const bool connected = s.fd >= 0 && ::connect(s.fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!connected)
    {
        eng::LogWarn("time", std::string("no socket to the time server: ") + std::strerror(errno));
        return std::nullopt;
    }
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 µs. A timeout of zero means waiting without limit.
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    (void)::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::send(s.fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
    {
        eng::LogWarn("time", std::string("time request not sent: ") + std::strerror(errno));
        return std::nullopt;
    }
    // Room for more than a reply needs, so an oversized datagram is seen whole and not cut to look right.
    std::vector<std::uint8_t> reply(512);
    const ssize_t n = ::recv(s.fd, reply.data(), reply.size(), 0);
    // A wait that runs out also ends here.
    if (n < 0)
    {
        eng::LogWarn("time", std::string("no answer from the time server: ") + std::strerror(errno));
        return std::nullopt;
    }
    // Cut to the bytes received; an empty datagram gives an empty vector, not nullopt.
    reply.resize(static_cast<std::size_t>(n));
    return reply;
}

} // namespace m3
