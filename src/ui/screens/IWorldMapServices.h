#pragma once
#include <string_view>

namespace m3
{

// The automatic pop-ups the world map may open, at most one per visit.
enum class MapPopup : unsigned char
{
    DailyReward, // daily_reward_window
    AdFree,      // ad_free_window
    Rate         // rate_window
};

// What the world map asks of parts that are not its own: the ads, the analytics and the windows. Tests record the
// calls.
class IWorldMapServices
{
public:
    virtual ~IWorldMapServices() = default;
    virtual void Banner_Top_Hide() = 0;
    virtual void LogScreen(std::string_view screen, int value) = 0;
    virtual void AdInit() = 0;
    virtual void OpenPopup(MapPopup popup) = 0;
};

} // namespace m3
