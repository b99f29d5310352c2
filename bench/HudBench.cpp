#include <benchmark/benchmark.h>

#include <array>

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
#include "ui/hud/UI_ThreeMatch.h"

namespace
{

// The full head-up display over a running stage (stage 3 waiting for the player, its board updated and drawn):
// every frame a goal icon is in flight, a score number rises and a combo praise shows; whichever has ended is
// started again before the frame, with the next value, colour, praise and flight speed, and the score counts up
// toward each new total. The frame is updated, drawn into the draw list and handed to the null renderer.
// Counters: allocations per frame, and the share of frames with a flight, a score number and a praise shown
// (1 = all of them).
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
    hud.stageNumber = [] { return 3; };
    hud.Build(*made.Value());
    hud.StartUI();
    p.play.match->m_ui = &hud;
    (void)p.play.match->StartGame(bench::StageFile(3));
    p.RunUntilWait(600);
    hud.starScores = {100, 200, 100000}; // two stars lit while warming up, the bar still filling
    hud.ScoreUIInit();
    hud.MissionInit(
        {{m3::MissionType::OrderN, m3::MissionKind::Red, 30}, {m3::MissionType::OrderN, m3::MissionKind::Blue, 20}});
    hud.MoveCountSetting(18);
    eng::Object& target = scene.Create("target");
    target.SetLocalPosition({1.0f, -2.0f, 0.0f});

    constexpr std::array<int, 5> kValues{20, 40, 60, 80, 120};
    int score = 0;
    int spawned = 0;
    int arrived = 0;
    auto keepBusy = [&]
    {
        if (hud.FlightsInFlight() == 0)
            hud.GetMissionItemAnim(target, spawned % 2, spawned % 2 ? m3::MissionKind::Blue : m3::MissionKind::Red,
                                   spawned % 6, false, [&arrived] { ++arrived; });
        if (hud.ScorePopupsShown() == 0)
        {
            const int value = kValues[static_cast<std::size_t>(spawned) % kValues.size()];
            hud.ScoreText(value, {0.72f * static_cast<float>(spawned % 5 - 2), 0.0f, 0.0f},
                          static_cast<m3::ColorType>(1 + spawned % 6));
            score += value;
            hud.ScoreUpdate(score);
        }
        if (hud.CombosShown() == 0) (void)hud.SetComboText(4 + spawned % 6);
        ++spawned;
    };
    eng::DrawList list;
    const eng::Camera2D world({0.0f, 0.0f}, 5.9f);
    p.engine.draw = [&](eng::Scene& s)
    {
        list.Clear();
        eng::DrawContext dc{list, [&](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        s.Draw(dc);
        renderer.Draw(list, world, eng::Canvas::SceneUiCamera(s));
    };
    for (int i = 0; i < 600; ++i)
    {
        keepBusy();
        p.engine.Step(); // textures made, strips rasterised, pools and buffers grown: steady state
    }
    double flying = 0.0, rising = 0.0, praising = 0.0, frames = 0.0;
    bench::MeasureFrames(state,
                         [&]
                         {
                             keepBusy();
                             flying += hud.FlightsInFlight() > 0 ? 1.0 : 0.0;
                             rising += hud.ScorePopupsShown() > 0 ? 1.0 : 0.0;
                             praising += hud.CombosShown() > 0 ? 1.0 : 0.0;
                             frames += 1.0;
                             p.engine.Step();
                         });
    state.counters["flight"] = flying / frames;
    state.counters["popup"] = rising / frames;
    state.counters["combo"] = praising / frames;
    state.counters["landed"] = arrived;
    state.counters["draws"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_HudOverStage)->Unit(benchmark::kMillisecond);

} // namespace
