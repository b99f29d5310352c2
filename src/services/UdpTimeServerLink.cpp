/*
 * Sends one request datagram to a time server and hands back the one datagram that answers it.
 * Start puts the question on a detached thread and returns a ThreadExchange; both hold the same
 * Shared state, which lives until the last of them lets go. The thread fills in the reply or the
 * failure and then sets `ready`, and the asker polls with Ready or waits, then collects with Take.
 * One deadline, fixed at the start, covers lookup and receive together.
 */
#include "services/UdpTimeServerLink.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace m3
{
namespace
{

using Clock = std::chrono::steady_clock;

// Closes the socket on every way out.
struct Socket
{
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
};

// What the question's thread and its asker share. The thread never logs: it may still run while the game ends.
struct Shared
{
    // Guards the three fields below once the thread is running; `done` is signalled after `ready`
    // has been set.
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    std::optional<std::vector<std::uint8_t>> reply;
    std::string failure; // why there is no reply, for the asker's log
};

// The whole question, on the question's thread: lookup, socket, send, and a receive that waits what the deadline
// leaves. The failure's words come back in `failure`.
std::optional<std::vector<std::uint8_t>> Ask(const UdpTimeServerLink::Resolver& resolve, const std::string& name,
                                             int port, const std::vector<std::uint8_t>& request,
                                             Clock::time_point deadline, std::string& failure)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // A lookup can also report success and give no address, so both cases are tested; gai_strerror
    // only has words for a non-zero code.
    if (const int rc = resolve(name.c_str(), service.c_str(), &hints, &found); rc != 0 || !found)
    {
        failure = "time server " + name + " not found: " + (rc != 0 ? ::gai_strerror(rc) : "no address");
        return std::nullopt;
    }
    Socket s;
    // Connecting a datagram socket sends nothing. It fixes the peer, so send and recv need no
    // address and datagrams from other senders are not delivered.
    s.fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    const bool connected = s.fd >= 0 && ::connect(s.fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!connected)
    {
        failure = std::string("no socket to the time server: ") + std::strerror(errno);
        return std::nullopt;
    }
    // The lookup has no time limit of its own, so the rest is measured after it. With 3000 ms
    // allowed and 1200 ms spent, 1,800,000 microseconds remain: 1 second and 800,000 microseconds.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    // Zero must not reach SO_RCVTIMEO, where it means to wait without limit.
    if (left <= 0)
    {
        failure = "the time server's lookup took the whole wait";
        return std::nullopt;
    }
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(left / 1'000'000);
    tv.tv_usec = static_cast<suseconds_t>(left % 1'000'000);
    (void)::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::send(s.fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
    {
        failure = std::string("time request not sent: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Room for more than a reply needs, so an oversized datagram is seen whole and not cut to look right.
    std::vector<std::uint8_t> reply(512);
    const ssize_t n = ::recv(s.fd, reply.data(), reply.size(), 0);
    // An expired timeout arrives here as an error too. An empty datagram gives 0 and comes back as
    // an empty reply, not as nullopt.
    if (n < 0)
    {
        failure = std::string("no answer from the time server: ") + std::strerror(errno);
        return std::nullopt;
    }
    reply.resize(static_cast<std::size_t>(n));
    return reply;
}

// The asker's end of the question. Destroying it neither stops nor waits for the thread, which
// keeps Shared alive through its own pointer.
class ThreadExchange final : public IPendingExchange
{
public:
    explicit ThreadExchange(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    bool Ready() override
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->ready;
    }
    // Gives nullopt both before the answer is in and when the question failed, so ask Ready first
    // to tell them apart. The reply is moved out, so Take is meant to be called once.
    std::optional<std::vector<std::uint8_t>> Take() override
    {
        std::string failure;
        std::optional<std::vector<std::uint8_t>> reply;
        {
            std::lock_guard lock(m_shared->mutex);
            if (!m_shared->ready) return std::nullopt;
            reply = std::move(m_shared->reply);
            failure = std::move(m_shared->failure);
        }
        // Logged on the asker's thread and after the lock is released, so the question's thread is
        // never held up by the log.
        if (!failure.empty()) eng::LogWarn("time", failure);
        return reply;
    }
    // Waits for the answer until the deadline; false when it is not in by then.
    bool WaitUntil(Clock::time_point deadline)
    {
        std::unique_lock lock(m_shared->mutex);
        // The predicate covers wake-ups without cause and an answer that came in before the wait
        // began.
        return m_shared->done.wait_until(lock, deadline, [this] { return m_shared->ready; });
    }

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace

std::unique_ptr<IPendingExchange> UdpTimeServerLink::Start(std::string_view host, int port,
                                                           std::span<const std::uint8_t> request, int timeoutMs)
{
    auto shared = std::make_shared<Shared>();
    if (host.empty() || port <= 0 || port > 65535)
    {
        // No lock is needed, as no thread shares the state yet. `failure` stays empty, so Take
        // returns nullopt without a log line.
        shared->ready = true; // refused without asking
        return std::make_unique<ThreadExchange>(shared);
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The thread gets its own copies of the host, the request and the resolver, because the
    // caller's views and this object may be gone while it still runs.
    std::thread(
        [shared, resolver = resolve, name = std::string(host), port,
         bytes = std::vector<std::uint8_t>(request.begin(), request.end()), deadline]
        {
            std::string failure;
            std::optional<std::vector<std::uint8_t>> reply = Ask(resolver, name, port, bytes, deadline, failure);
            {
                // All three change under one lock, so whoever sees `ready` also sees the finished
                // reply and failure.
                std::lock_guard lock(shared->mutex);
                shared->reply = std::move(reply);
                shared->failure = std::move(failure);
                shared->ready = true;
            }
            shared->done.notify_all();
        })
        .detach();
    return std::make_unique<ThreadExchange>(shared);
}

std::optional<std::vector<std::uint8_t>>
UdpTimeServerLink::Exchange(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs)
{
    // Taken before Start, so the time spent starting the thread counts against the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pending = Start(host, port, request, timeoutMs);
    // Start returns a ThreadExchange on both of its paths, and this cast depends on that.
    auto* exchange = static_cast<ThreadExchange*>(pending.get());
    if (!exchange->WaitUntil(deadline))
    {
        eng::LogWarn("time", "no answer from the time server within " + std::to_string(timeoutMs) + " ms");
        return std::nullopt;
    }
    return exchange->Take();
}

} // namespace m3
