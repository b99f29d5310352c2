#include <benchmark/benchmark.h>

#include <string>

#include "FrameLoop.h"
#include "engine/render/Camera2D.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Pointer.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiText.h"

namespace
{

eng::Object& Rect(eng::Scene& scene, eng::Object& parent, eng::Vec2 pos, eng::Vec2 size)
{
    eng::Object& o = scene.Create("e", &parent);
    o.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size});
    return o;
}

// One frame of a 300-element screen (20 masked panels of a sliced frame, 10 icons, a fill bar, two labels and a
// button each): updated, laid out and drawn into the frame's draw list, and with the argument 1 also handed to the
// null renderer. Labels are rastered once, before measuring.
void BM_UiFrame300Elements(benchmark::State& state)
{
    const bool withRenderer = state.range(0) != 0;
    eng::NullRenderer renderer;
    eng::TextEngine text;
    eng::UiContext context{&renderer, &text, nullptr};
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    eng::Object& root = scene.Create("Canvas");
    root.SetLocalPosition({0.0f, 0.0f, -100.0f});
    root.Add<eng::Canvas>().context = &context;
    int elements = 0;
    for (int p = 0; p < 20; ++p)
    {
        eng::Object& panel = Rect(scene, root, {-135.0f + 270.0f * (p % 2), 430.0f - 90.0f * (p / 2)}, {260, 84});
        auto& frame = panel.Add<eng::UiImage>();
        frame.sprite = "ui/panel";
        frame.type = eng::ImageType::Sliced;
        frame.border = {12, 12, 12, 12};
        panel.Add<eng::RectMask>();
        ++elements;
        for (int i = 0; i < 10; ++i)
        {
            Rect(scene, panel, {-110.0f + 24.0f * i, 20.0f}, {22, 22}).Add<eng::UiImage>().sprite = "ui/gem";
            ++elements;
        }
        auto& bar = Rect(scene, panel, {-40, -20}, {160, 12}).Add<eng::UiImage>();
        bar.type = eng::ImageType::Filled;
        bar.fillAmount = 0.05f * static_cast<float>(p);
        ++elements;
        Rect(scene, panel, {-60, -30}, {120, 20}).Add<eng::UiText>().SetText("Stage " + std::to_string(p + 1));
        Rect(scene, panel, {60, -30}, {100, 20}).Add<eng::UiText>().SetFormatted("N0", 1000 * (p + 1));
        elements += 2;
        eng::Object& button = Rect(scene, panel, {100, -20}, {50, 30});
        button.Add<eng::UiImage>().sprite = "ui/button";
        button.Add<eng::Button>();
        ++elements;
    }
    eng::DrawList list;
    const eng::Camera2D world({0.0f, 0.0f}, 4.8f);
    engine.draw = [&](eng::Scene& s)
    {
        list.Clear();
        eng::DrawContext dc{list, [&](std::string_view n, int w, int h) { return renderer.LoadTexture(n, w, h); }};
        s.Draw(dc);
        if (withRenderer) renderer.Draw(list, world, eng::Canvas::SceneUiCamera(s));
    };
    for (int i = 0; i < 10; ++i)
        engine.Step(); // textures made, buffers grown: steady state
    bench::MeasureFrames(state, [&] { engine.Step(); });
    state.counters["elements"] = elements;
    state.counters["draws"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_UiFrame300Elements)->ArgName("renderer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A flood in one frame: 40,000 drags (press on one of 81 board cells, move onto its neighbour, release) through
// the UI's input and the world's colliders, on a board of 81 cells with three children each, 2,000 pooled inactive
// objects and a screen of 60 UI elements that none of the presses hits. Reports the whole frame.
void BM_PointerFlood(benchmark::State& state)
{
    const int drags = static_cast<int>(state.range(0));
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    eng::UiInput ui;
    ui.Attach(engine);
    eng::Object& board = scene.Create("Board");
    for (int i = 0; i < 81; ++i)
    {
        eng::Object& cell = scene.Create("Cell", &board);
        cell.SetLocalPosition({0.6f * static_cast<float>(i % 9 - 4), 0.6f * static_cast<float>(i / 9 - 4), 0.0f});
        cell.Add<eng::Collider>().size = {0.6f, 0.6f};
        for (int c = 0; c < 3; ++c)
            scene.Create("Part", &cell);
    }
    for (int i = 0; i < 2000; ++i)
        scene.Create("Pooled").SetActive(false);
    eng::Object& root = scene.Create("Canvas");
    root.SetLocalPosition({0.0f, 0.0f, -100.0f});
    root.Add<eng::Canvas>().SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
    for (int i = 0; i < 60; ++i)
        Rect(scene, root, {-240.0f + 8.0f * static_cast<float>(i), 440.0f}, {6, 40}).Add<eng::UiImage>();
    const eng::Camera2D camera({0.0f, 0.0f}, 4.8f);
    const auto info = [&](int cell)
    {
        const eng::Vec2 w{0.6f * static_cast<float>(cell % 9 - 4), 0.6f * static_cast<float>(cell / 9 - 4)};
        return eng::PointerInfo{w, camera.ToScreen(w)};
    };
    for (auto _ : state)
    {
        for (int i = 0; i < drags; ++i)
        {
            const int cell = i % 80;
            ui.QueuePointer(eng::PointerPhase::Down, info(cell));
            ui.QueuePointer(eng::PointerPhase::Move, info(cell + 1));
            ui.QueuePointer(eng::PointerPhase::Up, info(cell + 1));
        }
        engine.Step();
    }
    state.counters["events"] = 3.0 * drags;
}
BENCHMARK(BM_PointerFlood)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
