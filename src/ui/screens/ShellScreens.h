#pragma once
#include <functional>

namespace eng
{
class Camera2D;
class Object;
class Scene;
class UiLayouts;
struct UiContext;
} // namespace eng

namespace m3
{

class MapScenery;
class StageItemManager;
class UI_Main;
class UI_WorldMap;

// The loading screen's and the world map's roots with their screens.
struct ShellScreens
{
    UI_Main* main = nullptr;
    UI_WorldMap* map = nullptr;
    StageItemManager* stageList = nullptr; // null when the world map's layout is missing
    MapScenery* scenery = nullptr;         // the scenery under the stage list; null with it
};

// Makes the two roots under parent and their screens from the layouts "ui/UI_Main" and "ui/UI_WorldMap" (each
// its own canvas, drawing through context). Without layouts (or a missing one, logged) the roots still work and
// show nothing.
ShellScreens BuildShellScreens(eng::Scene& scene, eng::Object& parent, const eng::UiLayouts* layouts,
                               eng::UiContext* context, const eng::Camera2D* worldCamera);

// The splash: the logo from the layout "ui/Splash" (nothing without layouts); 0.9 s later onDone runs.
void BuildSplashScene(eng::Scene& scene, const eng::UiLayouts* layouts, eng::UiContext* context,
                      std::function<void()> onDone);

} // namespace m3
