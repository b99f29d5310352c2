#include "app/AppInput.h"

#include "app/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace m3
{

AppInput::AppInput(Platform& platform, eng::Engine& engine, eng::UiContext& context)
    : m_platform(platform), m_engine(engine), m_context(context)
{
    engine.beforeInput = [this, before = std::move(engine.beforeInput)]
    {
        if (before) before();
        Dispatch();
    };
    m_ui.Attach(engine); // the UI's own dispatch runs right after ours, in the same step
    m_loaded = engine.sceneLoaded.Subscribe([this](eng::Scene& scene) { PrepareScene(scene); });
}

AppInput::~AppInput()
{
    m_engine.sceneLoaded.Unsubscribe(m_loaded);
    m_ui.Detach();
}

eng::Canvas& AppInput::PrepareScene(eng::Scene& scene)
{
    for (eng::Object* root : scene.Roots())
        if (eng::Canvas* c = root->Get<eng::Canvas>(); c && !root->Destroyed())
        {
            // A layout's canvas draws with the run's renderer and text and converts through the world camera.
            if (!c->context) c->context = &m_context;
            c->SetWorldCamera(m_platform.worldCamera);
            return *c;
        }
    eng::Object& root = scene.Create("Canvas");
    root.SetLocalPosition({0.0f, 0.0f, -100.0f}); // in front of the board and the shell's texts
    eng::Canvas& canvas = root.Add<eng::Canvas>();
    canvas.context = &m_context;
    canvas.SetWorldCamera(m_platform.worldCamera);
    return canvas;
}

// Moves the frame's input from the platform queue into the UI (pointer and wheel, with the world point the
// colliders need), the back key and the application's events into the engine.
void AppInput::Dispatch()
{
    Platform& p = m_platform;
    p.TakeWindowEvents();
    p.input.Take(m_events);
    for (const eng::InputEvent& e : m_events)
    {
        if (const auto* ptr = std::get_if<eng::PointerEvent>(&e))
        {
            if (ptr->button != eng::PointerButton::Primary) continue;
            m_ui.QueuePointer(ptr->phase, {p.worldCamera.FromScreen(ptr->position), ptr->position});
        }
        else if (const auto* wheel = std::get_if<eng::WheelEvent>(&e))
        {
            m_ui.QueueWheel(wheel->position, wheel->delta);
        }
        else if (const auto* app = std::get_if<eng::AppEvent>(&e))
        {
            if (app->kind == eng::AppEventKind::Quit) p.quitRequested = true;
            if (const std::optional<bool> paused = m_background.Apply(app->kind)) m_engine.applicationPause(*paused);
        }
        else if (const auto* key = std::get_if<eng::KeyEvent>(&e))
        {
            if (key->IsBack() && key->phase == eng::KeyPhase::Down) m_engine.QueueBackKey();
        }
    }
}

} // namespace m3
