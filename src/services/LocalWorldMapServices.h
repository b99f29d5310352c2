#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/IAnalytics.h"
#include "ui/screens/IWorldMapServices.h"

namespace m3
{

class IAdManager;

// What the world map asks of the ads, the analytics and its pop-up windows: every call is recorded; the banner
// and ad calls go to the ad manager, the screen view to the analytics and pop-ups to the window manager when
// wired.
class LocalWorldMapServices final : public IWorldMapServices
{
public:
    IAdManager* ads = nullptr;                // borrowed; null: the banner and ad calls are only recorded
    std::vector<std::string> requests;        // in order
    std::function<void(MapPopup)> openWindow; // the window manager; unset: logged only
    IAnalytics* analytics = nullptr;          // the screen views; borrowed, may be null

    void Banner_Top_Hide() override;
    void LogScreen(std::string_view screen, int value) override;
    void AdInit() override;
    void OpenPopup(MapPopup popup) override;
};

} // namespace m3
