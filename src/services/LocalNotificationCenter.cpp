/*
 * Keeps channels and scheduled notifications in memory. The calls here that change this state
 * first append a line to requests, so that list shows the order of calls even when one of them had
 * nothing to change. ChannelImportance only looks up and leaves no line.
 */
#include "services/LocalNotificationCenter.h"

#include "core/TimeManager.h"
#include "engine/core/Log.h"

namespace m3
{

void LocalNotificationCenter::CancelAllScheduled()
{
    requests.emplace_back("cancel scheduled");
    scheduled.clear();
}

std::optional<NotificationImportance> LocalNotificationCenter::ChannelImportance(std::string_view id)
{
    const auto it = channels.find(id);
    if (it == channels.end()) return std::nullopt;
    return it->second.importance;
}

void LocalNotificationCenter::DeleteChannel(std::string_view id)
{
    requests.push_back("delete channel " + std::string(id));
    // An unknown id leaves the map as it is, though the request was recorded.
    if (const auto it = channels.find(id); it != channels.end()) channels.erase(it);
}

void LocalNotificationCenter::RegisterChannel(const NotificationChannel& channel)
{
    requests.push_back("register channel " + channel.id);
    // Registering an id again replaces the stored channel.
    channels[channel.id] = channel;
}

void LocalNotificationCenter::Send(const LocalNotification& n)
{
    requests.push_back("send " + n.body);
    scheduled.push_back(n);
    eng::LogInfo("notifications", "would show \"" + n.title + "\" on channel " + n.channel + " at " +
                                      TimeManager::FormatStamp(n.fireLocalSeconds, false) + " local" +
                                      (n.repeatDaily ? ", every day" : ""));
}

} // namespace m3
