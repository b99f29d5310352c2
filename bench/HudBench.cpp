#include <benchmark/benchmark.h>

#include "FrameLoop.h"
#include "StagePlay.h"
#include "engine/render/Camera2D.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiLayouts.h"
#include "ui/UI_ThreeMatch.h"

namespace
{

// The full head-up display over a running stage: the shipped layout drawn each frame into the draw list, with a
// goal icon in flight, a score popup and a combo banner kept going (a new one whenever the last has landed or
// gone), while the board waits for the player. Reports the whole frame and its allocations.
void BM_HudOverStage(benchmark::State& state)
{
    // The renderer outlives the scene: its labels release their textures through it.
    eng::NullRenderer renderer;
    eng::TextEngine text;
    eng::UiContext context{&renderer, &text, nullptr};
    bench::Play p;
    eng::Scene& scene = p.engine.GetScene();
    const eng::Resources resources({{}, {}, std::string(M3_SOURCE_DIR) + "/assets"});
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    const eng::UiLayouts layouts(resources, loader);
    auto made = layouts.Instantiate(scene, "ui/UI_ThreeMatch", nullptr);
    if (!made)
    {
        state.SkipWithError("no layout");
        return;
    }
    eng::Canvas& canvas = *made.Value()->Get<eng::Canvas>();
    canvas.context = &context;
    canvas.SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 5.9f));
    m3::UI_ThreeMatch& hud = scene.Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
    hud.localize = [](int) { return std::string("Moves"); };
    hud.Build(*made.Value());
    hud.StartUI();
    p.play.match->m_ui = &hud;
    (void)p.play.match->StartGame(bench::StageFile(3));
    p.RunUntilWait(600);
    hud.starScores = {1000, 2000, 3000};
    hud.ScoreUIInit();
    hud.MissionInit(
        {{m3::MissionType::OrderN, m3::MissionKind::Red, 30}, {m3::MissionType::OrderN, m3::MissionKind::Blue, 20}});
    eng::Object& target = scene.Create("target");
    int score = 0;
    auto keepBusy = [&]
    {
        if (hud.FlightsInFlight() == 0) hud.GetMissionItemAnim(target, 0, m3::MissionKind::Red, 0, false, {});
        if (hud.ActivePopups() < 2)
        {
            hud.ScoreText(60, {0.0f, 0.0f, 0.0f}, m3::ColorType::RED);
            (void)hud.SetComboText(5);
            score += 60;
            hud.ScoreUpdate(score);
        }
    };
    eng::DrawList list;
    const eng::Camera2D world({0.0f, 0.0f}, 5.9f);
    p.engine.draw = [&](eng::Scene& s)
    {
        list.Clear();
        eng::DrawContext dc{list, [&](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        s.Draw(dc);
    };
    for (int i = 0; i < 400; ++i)
    {
        keepBusy();
        p.engine.Step(); // textures made, pools and buffers grown: steady state
    }
    bench::MeasureFrames(state,
                         [&]
                         {
                             keepBusy();
                             p.engine.Step();
                         });
    state.counters["draws"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_HudOverStage)->Unit(benchmark::kMillisecond);

} // namespace
