#pragma once
#include <functional>
#include <string_view>

namespace eng
{
class Object;
class Scene;
class UiLayouts;
struct UiContext;
} // namespace eng

namespace m3
{

class GameManager;
class MenuManager;
class SoundManager;

// The option menu of the world map, from the layout "ui/Menu": the menu icon and its fan (music, effects,
// options, shop, game center), a play button and an exit button, each bound to its MenuManager operation.
// Everything is borrowed; null when the layout cannot be made (logged).
struct MenuLayout
{
    static constexpr std::string_view kPath = "ui/Menu";

    [[nodiscard]] static MenuManager* Build(eng::Scene& scene, const eng::UiLayouts& layouts, eng::Object* parent,
                                            eng::UiContext* ui, GameManager& game, SoundManager& sound,
                                            std::function<void(std::string_view)> openWindow);
};

} // namespace m3
