#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/TimePlatform.h"

namespace m3
{

// The desktop's notifications: nothing is shown; what would be scheduled is kept and logged.
class LocalNotificationCenter final : public INotificationCenter
{
public:
    void Initialize() override { ++initialized; }
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override { requests.emplace_back("cancel displayed"); }
    [[nodiscard]] std::optional<NotificationImportance> ChannelImportance(std::string_view id) override;
    void DeleteChannel(std::string_view id) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const LocalNotification& notification) override;

    int initialized = 0;
    std::map<std::string, NotificationChannel, std::less<>> channels;
    std::vector<LocalNotification> scheduled;
    std::vector<std::string> requests; // in order
};

} // namespace m3
