/*
 * Turns each world map call into a line of text in requests, then passes it on if a receiver is
 * wired. The record comes first, so it is there even when nothing is wired.
 */
#include "services/LocalWorldMapServices.h"

#include "core/IAdManager.h"
#include "engine/core/Log.h"

namespace m3
{

void LocalWorldMapServices::Banner_Top_Hide()
{
    requests.emplace_back("Banner_Top_Hide");
    if (ads) ads->Banner_Top_Hide();
}

void LocalWorldMapServices::AdInit()
{
    requests.emplace_back("AdInit");
    if (ads) ads->Init();
}

void LocalWorldMapServices::LogScreen(std::string_view screen, int value)
{
    // Screen "map" with value 3 is recorded as "LogScreen map 3".
    requests.push_back("LogScreen " + std::string(screen) + " " + std::to_string(value));
    if (analytics) analytics->LogScreen(screen, value);
}

void LocalWorldMapServices::OpenPopup(MapPopup popup)
{
    // A value other than the first two is named "rate_window"; openWindow gets the enum value, not
    // this name.
    const char* name = popup == MapPopup::DailyReward ? "daily_reward_window"
                       : popup == MapPopup::AdFree    ? "ad_free_window"
                                                      : "rate_window";
    requests.push_back(std::string("OpenPopup ") + name);
    if (openWindow)
        openWindow(popup);
    else
        eng::LogInfo("ui", std::string("the world map would open ") + name);
}

} // namespace m3
