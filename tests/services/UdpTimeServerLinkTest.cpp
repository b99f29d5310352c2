#include "services/UdpTimeServerLink.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace m3
{
namespace
{

// A responder of the test's own on loopback: it answers the first datagram with that datagram reversed and
// padded, so the test sees that the link sends the request whole and hands back the reply whole.
TEST(UdpTimeServerLink, SendsTheRequestAndReturnsTheWholeReplyOnLoopback)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, so the system picks a free port and getsockname reads it
    // back.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);

    std::thread responder(
        [fd]
        {
            std::array<std::uint8_t, 256> in{};
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(fd, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n <= 0) return;
            // The datagram fills the first n of 256 bytes. Starting 256 - n from the back skips
            // the unused tail: with n = 48 the copy runs from in[47] down to in[0].
            std::vector<std::uint8_t> out(in.rbegin() + static_cast<long>(in.size() - static_cast<std::size_t>(n)),
                                          in.rend());
            // Longer than the 48-byte request, so a reply cut to the request's size would be
            // noticed.
            out.resize(60, 0xAA);
            (void)::sendto(fd, out.data(), out.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        });
    std::array<std::uint8_t, 48> request{};
    for (std::size_t i = 0; i < request.size(); ++i)
        request[i] = static_cast<std::uint8_t>(i + 1);
    UdpTimeServerLink link;
    const auto reply = link.Exchange("127.0.0.1", port, request, 3000);
    responder.join();
    ::close(fd);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 60u);
    // The request holds 1 to 48, so the reversed copy starts with 48 and ends with 1 at index 47.
    EXPECT_EQ((*reply)[0], 48);
    EXPECT_EQ((*reply)[47], 1);
    EXPECT_EQ((*reply)[59], 0xAA);
}

// A resolver that does not answer must hold neither the caller's frame nor its wait: the question runs on a thread
// of its own, and the waiting Exchange gives up at its deadline while the lookup still hangs.
TEST(UdpTimeServerLink, AHangingLookupHoldsNeitherTheCallerNorItsWait)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    UdpTimeServerLink link;
    link.resolve = [released](const char*, const char*, const addrinfo*, addrinfo**)
    {
        released.wait();
        return EAI_AGAIN;
    };
    const std::array<std::uint8_t, 48> request{};
    auto pending = link.Start("time.example", 123, request, 3000);
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(pending->Ready()); // back at once, the lookup still hanging
    EXPECT_FALSE(link.Exchange("time.example", 123, request, 50));

    release.set_value();
    for (int i = 0; i < 500 && !pending->Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(pending->Ready());
    EXPECT_FALSE(pending->Take()); // the lookup failed: no reply
}

TEST(UdpTimeServerLink, RefusesAPortOutOfRangeWithoutAsking)
{
    UdpTimeServerLink link;
    const std::array<std::uint8_t, 48> request{};
    EXPECT_FALSE(link.Exchange("127.0.0.1", 0, request, 10));
    EXPECT_FALSE(link.Exchange("127.0.0.1", 70000, request, 10));
    EXPECT_FALSE(link.Exchange("", 123, request, 10));
}

} // namespace
} // namespace m3
