/*
 * Instantiates the option menu's layout, adds a MenuManager to its root and connects the two by
 * child path. The manager gets handles to the objects it works on, and each button's click is
 * routed to one of its member functions. The root stays inactive during all of this and gets its
 * former state back at the end.
 */
#include "ui/screens/MenuLayout.h"

#include <utility>

#include "core/MenuManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayouts.h"

namespace m3
{

// Null is returned only when the layout itself fails. A missing child or button is logged and
// skipped, so the rest of the menu still works.
MenuManager* MenuLayout::Build(eng::Scene& scene, const eng::UiLayouts& layouts, eng::Object* parent,
                               eng::UiContext* ui, GameManager& game, SoundManager& sound,
                               std::function<void(std::string_view)> openWindow)
{
    auto made = layouts.Instantiate(scene, kPath, parent);
    if (!made)
    {
        eng::LogWarn("ui", "no option menu: " + made.Error().message);
        return nullptr;
    }
    eng::Object& root = *made.Value();
    // A canvas that already has a context keeps it.
    if (auto* canvas = root.Get<eng::Canvas>(); canvas && !canvas->context) canvas->context = ui;
    // Wired before the menu is first shown: it reads the switches when it becomes active.
    const bool wasActive = root.ActiveSelf();
    root.SetActive(false);
    MenuManager& menu = root.Add<MenuManager>();
    menu.game = &game;
    menu.sound = &sound;
    menu.openWindow = std::move(openWindow);

    // A missing path yields an empty handle, which still takes its place in the lists below, so
    // later entries keep their positions.
    const auto handle = [&root](std::string_view path)
    {
        eng::Object* o = root.FindChild(path);
        if (!o) eng::LogWarn("ui", "the option menu has no " + std::string(path));
        return o ? o->GetHandle() : eng::ObjectHandle{};
    };
    // The click handler keeps a reference to menu, a component of the root above these buttons, so
    // the manager must stay there as long as they can be clicked.
    const auto bind = [&root, &menu](std::string_view path, void (MenuManager::*operation)())
    {
        eng::Object* o = root.FindChild(path);
        eng::Button* button = o ? o->Get<eng::Button>() : nullptr;
        if (!button)
        {
            eng::LogWarn("ui", "the option menu has no button " + std::string(path));
            return;
        }
        (void)button->onClick.Subscribe([&menu, operation] { (menu.*operation)(); });
    };

    menu.m_Option = handle("Fan");
    for (std::string_view b : {"Fan/Music", "Fan/Effect", "Fan/Option", "Fan/Shop", "Fan/GameCenter"})
        menu.m_OptionObjs.push_back(handle(b));
    // Both lists run in the same order, music then effects, so one index names the Off and On
    // objects of the same switch.
    menu.m_OptionCoverObjs = {handle("Fan/Music/Off"), handle("Fan/Effect/Off")};
    menu.m_OptionCoverObjs2 = {handle("Fan/Music/On"), handle("Fan/Effect/On")};
    menu.m_OptionImage = handle("MenuIcon/Icon");
    if (eng::Object* fan = scene.Get(menu.m_Option)) fan->SetActive(false); // closed until the icon is pressed

    bind("MenuIcon", &MenuManager::moveToOption);
    bind("Fan/Music", &MenuManager::BGSoundSetting);
    bind("Fan/Effect", &MenuManager::EffectSoundSetting);
    bind("Fan/Option", &MenuManager::OpenOptionPopup);
    bind("Fan/Shop", &MenuManager::moveToShop);
    bind("Fan/GameCenter", &MenuManager::moveToGameCenter);
    bind("Play", &MenuManager::StartBtn);
    bind("Exit", &MenuManager::OnExitClick);
    // Must come last: an active root wakes here with its fields filled and its buttons bound. A
    // root that was inactive stays so.
    root.SetActive(wasActive);
    return &menu;
}

} // namespace m3
