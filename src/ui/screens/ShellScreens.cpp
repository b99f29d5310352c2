/*
 * Assembles the main, world map and splash screens from their layouts and attaches the components
 * that run them. For the first two, a holder object under the parent carries the controlling
 * component, while the visible screen is a separate object at the scene root, reached through a
 * handle. The world map also gets its stage list, scenery and jump button, tied together through
 * one ScrollGrid. Pieces absent from a layout are passed over, so the result can be partly filled.
 */
#include "ui/screens/ShellScreens.h"

#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiText.h"
#include "ui/screens/MapScenery.h"
#include "ui/screens/Splash.h"
#include "ui/screens/StageItem.h"
#include "ui/screens/StageItemManager.h"
#include "ui/screens/UI_Main.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/widgets/ButtonControl.h"
#include "ui/widgets/TextLocalization.h"

namespace m3
{
namespace
{

constexpr int kTextLoading = 675;

// A screen's layout at the scene root with its canvas set up; null (logged) when it cannot be made.
eng::Object* MakeScreen(eng::Scene& scene, const eng::UiLayouts* layouts, eng::UiContext* context,
                        const eng::Camera2D* worldCamera, const char* path)
{
    // Without layouts the callers go on with components that have no screen.
    if (!layouts) return nullptr;
    auto made = layouts->Instantiate(scene, path, nullptr);
    if (!made)
    {
        eng::LogWarn("ui", std::string("no screen ") + path + ": " + made.Error().message);
        return nullptr;
    }
    eng::Object* root = made.Value();
    if (auto* canvas = root->Get<eng::Canvas>())
    {
        // Context and camera are set before Layout so that the first layout already uses them. A
        // null worldCamera, as the splash passes, leaves the canvas's camera setting alone.
        canvas->context = context;
        if (worldCamera) canvas->SetWorldCamera(*worldCamera);
        canvas->Layout();
    }
    return root;
}

} // namespace

ShellScreens BuildShellScreens(eng::Scene& scene, eng::Object& parent, const eng::UiLayouts* layouts,
                               eng::UiContext* context, const eng::Camera2D* worldCamera)
{
    ShellScreens s;
    // Both components are made before any layout is tried, so main and map are set even when no
    // screen can be built; stageList and scenery depend on the world map's layout.
    s.main = &scene.Create("UI_Main", &parent).Add<UI_Main>();
    s.map = &scene.Create("UI_WorldMap", &parent).Add<UI_WorldMap>();

    if (eng::Object* screen = MakeScreen(scene, layouts, context, worldCamera, "ui/UI_Main"))
    {
        s.main->screen = screen->GetHandle();
        if (eng::Object* bg = screen->FindChild("Progress_barbg")) s.main->Progress_barbg = bg->GetHandle();
        if (eng::Object* bar = screen->FindChild("Progress_barbg/Progress_bar"))
            s.main->Progress_bar = bar->Get<eng::UiImage>();
        if (eng::Object* label = screen->FindChild("Label"))
        {
            s.main->label = &label->Add<TextLocalization>();
            s.main->label->TextIndex = kTextLoading;
            s.main->label->m_text = label->Get<eng::UiText>();
        }
        // The screen is not a child of the holder and so does not follow its active state; the
        // state is copied once here.
        screen->SetActive(s.main->GetObject().ActiveInHierarchy());
    }
    if (eng::Object* screen = MakeScreen(scene, layouts, context, worldCamera, "ui/UI_WorldMap"))
    {
        s.map->screen = screen->GetHandle();
        if (eng::Object* list = screen->FindChild("StageList"))
        {
            if (auto* grid = list->Get<eng::ScrollGrid>())
            {
                // The item template gets its behaviour here; every copy the grid makes carries it.
                if (eng::Object* templ = list->FindChild("Content/StageItem"))
                {
                    // Added to the template before the StageItemManager exists, so the behaviour
                    // is in place before the manager can ask the grid for items.
                    if (eng::Object* node = templ->FindChild("Node")) node->Add<ButtonControl>();
                    templ->Add<StageItem>();
                    // The template is only a pattern to copy and must not show as a stage of its
                    // own.
                    templ->SetActive(false);
                }
                StageItemManager& manager = list->Add<StageItemManager>();
                manager.m_gridView = grid;
                s.stageList = &manager;
                // The scenery lies under the buttons, in the list's content space.
                eng::Object& scenery = scene.Create("Scenery", list);
                // Index 0 places the scenery before the list's Content among its siblings, which
                // puts it beneath the buttons.
                scenery.SetSiblingIndex(0);
                s.scenery = &scenery.Add<MapScenery>();
                // Setting the grid after Add is fine: MapScenery creates its layers without one,
                // and its LateUpdate returns early until the pointer is set.
                s.scenery->grid = grid;
                if (eng::Object* jump = screen->FindChild("JumpToCurrent"))
                {
                    jump->Add<ButtonControl>();
                    manager.jumpButton = jump->GetHandle();
                    // The handler refers to the manager on the list, which belongs to the same
                    // screen as this button.
                    if (auto* button = jump->Get<eng::Button>())
                        (void)button->onClick.Subscribe([&manager] { manager.JumpToCurrent(); });
                    jump->SetActive(false); // shown once the current stage is out of view
                }
            }
            else
                eng::LogWarn("ui", "ui/UI_WorldMap: StageList has no ScrollGrid");
        }
        screen->SetActive(false); // shown with the world map
    }
    // Both screens share the one manager; it is null when the layout, StageList or its ScrollGrid
    // is missing.
    s.main->stageList = s.stageList;
    s.map->stageList = s.stageList;
    return s;
}

void BuildSplashScene(eng::Scene& scene, const eng::UiLayouts* layouts, eng::UiContext* context,
                      std::function<void()> onDone)
{
    eng::Object* screen = MakeScreen(scene, layouts, context, nullptr, "ui/Splash");
    // Without a layout a bare object stands in, so the Splash component and its onDone callback
    // exist either way.
    eng::Object& holder = screen ? *screen : scene.Create("Splash");
    holder.Add<Splash>().onDone = std::move(onDone);
}

} // namespace m3
