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

// What the world map asks of parts that are not its own: the ads, the analytics, the windows and the map's top
// bar. The desktop build logs what it cannot do yet; tests record the calls.
class IWorldMapServices
{
public:
    virtual ~IWorldMapServices() = default;
    virtual void Banner_Top_Hide() = 0;
    virtual void LogScreen(std::string_view screen, int value) = 0;
    virtual void AdInit() = 0;
    virtual void OpenPopup(MapPopup popup) = 0;
    virtual void SetBackground(int stage) = 0; // the map's scenery for the next stage
    virtual void UpdateAssets() = 0;           // the wallet read-outs of the top bar
    virtual void ShopEvent(bool hotTime) = 0;  // the shop button's sale mark
};

} // namespace m3
