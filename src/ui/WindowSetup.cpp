/*
 * Builds the window manager's objects in a scene: a root carrying the canvas and the manager, and
 * under it a stretched dimmer. The manager gets pointers to both objects, the layouts and its
 * window classes before it is returned, so the caller need not register anything more.
 */
#include "ui/WindowSetup.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/RectTransform.h"
#include "ui/NoticeWindow.h"
#include "ui/OneButtonWindow.h"
#include "ui/TwoButtonWindow.h"
#include "ui/WindowManager.h"

namespace m3
{

WindowManager& BuildWindowManager(eng::Scene& scene, eng::UiContext* ui, IWindowLayouts* layouts)
{
    eng::Object& root = scene.Create("WindowManager");
    root.SetLocalPosition({0.0f, 0.0f, -200.0f}); // windows lie in front of the head-up display and the screens
    eng::Canvas& canvas = root.Add<eng::Canvas>();
    canvas.context = ui;
    eng::Object& dimmer = scene.Create("Background", &root);
    eng::RectTransform::Ensure(dimmer).Stretch();
    dimmer.Add<eng::ModalDimmer>();
    // Starts switched off, so nothing is dimmed until the dimmer is activated.
    dimmer.SetActive(false);
    WindowManager& manager = root.Add<WindowManager>();
    manager.m_windowRoot = &root;
    manager.m_background = &dimmer;
    manager.layouts = layouts;
    RegisterWindowClasses(manager);
    return manager;
}

void RegisterWindowClasses(WindowManager& manager)
{
    // Ties an id to the class made for it; a new window class needs its own line here.
    manager.RegisterWindow<NoticeWindow>(WindowIds::notice_window);
    manager.RegisterWindow<OneButtonWindow>(WindowIds::one_button_window);
    manager.RegisterWindow<TwoButtonWindow>(WindowIds::two_button_window);
}

} // namespace m3
