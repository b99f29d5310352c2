#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3
{

// The device's own clock. The time service reads wall-clock time only from here, so tests can set the time and
// the zone.
class IDeviceClock
{
public:
    virtual ~IDeviceClock() = default;
    [[nodiscard]] virtual std::int64_t UtcMilliseconds() = 0; // since 1970-01-01T00:00:00Z
    // Seconds the local wall clock is ahead of UTC at that instant (daylight saving included).
    [[nodiscard]] virtual std::int64_t LocalOffsetSeconds(std::int64_t utcSeconds) = 0;
};

// A question to a time server under way.
class IPendingExchange
{
public:
    virtual ~IPendingExchange() = default;
    [[nodiscard]] virtual bool Ready() = 0; // the reply, or the failure, is in
    // The reply once Ready (logging why there is none); none before.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> Take() = 0;
};

// One question to a time server: a datagram out, the first datagram back. The desktop build speaks UDP; tests
// answer with what they like.
class ITimeServerLink
{
public:
    virtual ~ITimeServerLink() = default;
    // Sends request to host:port and waits at most timeoutMs for the reply; none on any failure (logged here).
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>>
    Exchange(std::string_view host, int port, std::span<const std::uint8_t> request, int timeoutMs) = 0;
    // The same question without waiting for it. Unless a link runs it elsewhere, it is asked here and now.
    [[nodiscard]] virtual std::unique_ptr<IPendingExchange> Start(std::string_view host, int port,
                                                                  std::span<const std::uint8_t> request, int timeoutMs);
};

enum class NotificationImportance : std::uint8_t
{
    Low,
    Default,
    High
};

struct NotificationChannel
{
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool showBadge = true;
};

struct LocalNotification
{
    std::string channel;
    std::string title;
    std::string body;
    std::int64_t fireLocalSeconds = 0; // local wall-clock time of the first showing
    bool repeatDaily = false;
    bool showTimestamp = false;
    bool bigText = false;
};

// The platform's local notifications. The desktop provider records what it would schedule and logs it.
class INotificationCenter
{
public:
    virtual ~INotificationCenter() = default;
    virtual void Initialize() = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    // The importance of the channel with that id; none when there is no such channel.
    [[nodiscard]] virtual std::optional<NotificationImportance> ChannelImportance(std::string_view id) = 0;
    virtual void DeleteChannel(std::string_view id) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Send(const LocalNotification& notification) = 0;
};

} // namespace m3
