// The time service against a real time server: Debian's chrony, started by the test on a loopback port with the
// system clock left alone (-x), asked through the game's own UDP link, and stopped after.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/PrefsFixture.h"
#include "core/TimeManager.h"
#include "engine/storage/KeyValueStore.h"
#include "services/SystemDeviceClock.h"
#include "services/UdpTimeServerLink.h"

namespace m3
{
namespace
{

namespace fs = std::filesystem;

constexpr const char* kChronyd = "/usr/sbin/chronyd"; // scripts/setup installs it

// A UDP port on loopback that nothing holds right now.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    ::close(fd);
    return ok ? ntohs(addr.sin_port) : -1;
}

// chronyd serving its own clock on 127.0.0.1:port, in the foreground of a child process, until destroyed.
class Chronyd
{
public:
    explicit Chronyd(int port)
    {
        m_dir = fs::path(::testing::TempDir()) / ("m3_chronyd_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        const fs::path conf = m_dir / "chrony.conf";
        std::ofstream(conf) << "port " << port << "\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\n"
                            << "cmdport 0\npidfile " << (m_dir / "chronyd.pid").string() << "\n";
        const std::string confPath = conf.string();
        const bool root = ::geteuid() == 0;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            // -x: never touch the system clock; -d: stay in the foreground; as root keep root, else skip the check.
            if (root)
                ::execl(kChronyd, "chronyd", "-x", "-d", "-f", confPath.c_str(), "-u", "root", nullptr);
            else
                ::execl(kChronyd, "chronyd", "-x", "-d", "-U", "-f", confPath.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~Chronyd()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    Chronyd(const Chronyd&) = delete;
    Chronyd& operator=(const Chronyd&) = delete;
    [[nodiscard]] bool Started() const { return m_pid > 0; }

private:
    fs::path m_dir;
    pid_t m_pid = -1;
};

TEST(TimeServer, AChronyServerOnLoopbackGivesTheTimeAndASmallOffset)
{
    ASSERT_TRUE(fs::exists(kChronyd)) << "chrony is missing: scripts/setup installs it";
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    Chronyd server(port);
    ASSERT_TRUE(server.Started());

    // The server needs a moment to bind: ask until it answers (each wait is short, the whole at most 5 s).
    UdpTimeServerLink link;
    const auto request = TimeManager::MakeRequest(0x0123456789abcdefULL);
    bool answered = false;
    for (int i = 0; i < 25 && !answered; ++i)
    {
        answered = link.Exchange("127.0.0.1", port, request, 200).has_value();
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(answered) << "chronyd did not answer on 127.0.0.1:" << port;

    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, test::TestSecrets()};
    SystemDeviceClock clock;
    TimeManager time;
    time.clock = &clock;
    time.link = &link;
    time.prefs = &prefs;
    time.host = "127.0.0.1";
    time.port = port;
    time.nonce = [] { return 0x1122334455667788ULL; };
    time.Init();

    ASSERT_TRUE(time.NetTime().has_value()) << "the reply was refused";
    // chronyd serves this machine's own clock, so the network time is the device's, give or take the exchange.
    EXPECT_NEAR(static_cast<double>(*time.NetTime()), static_cast<double>(clock.UtcMilliseconds()), 2000.0);
    EXPECT_NEAR(time.OffsetSeconds(), 0.0, 2.0);
    EXPECT_NEAR(static_cast<double>(time.NowMilliseconds()), static_cast<double>(clock.UtcMilliseconds()), 2000.0);
}

} // namespace
} // namespace m3
