#pragma once
#include <memory>

namespace eng
{
class Scene;
struct UiContext;
} // namespace eng

namespace m3
{

class IWindowLayouts;
class WindowManager;

// The scene's window manager: a root "WindowManager" with its own canvas in front of every other UI (z -200), the
// dimmer as its first child (hidden), and the generic dialogs registered. ui may be null (a test without text).
WindowManager& BuildWindowManager(eng::Scene& scene, eng::UiContext* ui, IWindowLayouts* layouts);

// Registers the window classes this game has, by id. Windows of later screens add their lines here.
void RegisterWindowClasses(WindowManager& manager);

} // namespace m3
