// The cost of drawing: one frame of a running stage through the real SDL renderer (software, no window) at the
// logical size and at twice it, and the frame of a still board, which the renderer must skip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameLoop.h"
#include "StagePlay.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace
{

// A stage with endless moves and goals, drawn every frame into a software renderer of `width` x `height` pixels.
struct DrawnPlay
{
    bench::Play p;
    std::unique_ptr<eng::SdlRenderer> renderer;
    eng::DrawList list;
    eng::Camera2D world{{0.0f, 0.0f}, 5.9f}; // the game's cameras
    eng::Camera2D ui = eng::Camera2D::ForCanvas({eng::kLogicalWidth, eng::kLogicalHeight});
    std::string failure;
    bool drawing = true;

    DrawnPlay(int width, int height)
    {
        renderer = eng::SdlRenderer::Create({.headless = true, .width = width, .height = height});
        if (!renderer)
        {
            failure = "no software renderer";
            return;
        }
        renderer->SetSpriteLookup(eng::FolderSpriteLookup(std::string(M3_SOURCE_DIR) + "/assets/sprites"));
        p.engine.draw = [this](eng::Scene& scene)
        {
            if (!drawing) return;
            list.Clear();
            eng::DrawContext ctx{
                list, [this](std::string_view name, int w, int h) { return renderer->LoadTexture(name, w, h); },
                world.PixelsPerUnit(), renderer->PixelScale()};
            scene.Draw(ctx);
            renderer->Draw(list, world, ui);
        };
        m3::Stage stage = bench::StageFile(1);
        for (auto& goal : stage.missionInfo)
            goal.count = 99999;
        stage.limit_Move = 100000;
        if (!p.play.match->StartGame(stage) || !p.RunUntilWait(1200)) failure = "stage 1 did not start";
    }

    // One frame of play: when the board waits, the hint search's move is made at once.
    void PlayFrame()
    {
        if (p.Waiting()) (void)p.play.match->PlayHintMove();
        p.engine.Step();
    }
};

// A running stage: pieces swap, burst, fall and refill every frame. After 40 moves have grown the pools (not
// drawn, to keep the set-up short) and 4 drawn ones have loaded the textures, each iteration is one frame: ms
// per frame and heap allocations per frame.
void BM_DrawRunningStage(benchmark::State& state)
{
    DrawnPlay d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    for (int move = 0; move < 44; ++move)
    {
        d.drawing = move >= 40;
        if (!d.p.RunUntilWait(1200)) break;
        (void)d.p.play.match->PlayHintMove();
    }
    const int rasterisedBefore = d.renderer->RasterisedFrames();
    bench::MeasureFrames(state, [&] { d.PlayFrame(); });
    state.counters["rasterised_share"] = static_cast<double>(d.renderer->RasterisedFrames() - rasterisedBefore) /
                                         static_cast<double>(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_DrawRunningStage)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A still board: the stage waits for a move with no hint shown and nothing moving. The frame still updates the
// scene and builds its draw list, but the renderer sees the same picture and neither rasterises nor presents.
void BM_StillBoardFrame(benchmark::State& state)
{
    DrawnPlay d(540, 960);
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    m3::MatchManager& mm = *d.p.play.match;
    for (int i = 0; i < 120; ++i) // let the opening settle
    {
        mm.HintTimeInit();
        d.p.engine.Step();
    }
    const int rasterisedBefore = d.renderer->RasterisedFrames();
    bench::MeasureFrames(state,
                         [&]
                         {
                             mm.HintTimeInit(); // the player just touched the board: no hint comes up
                             d.p.engine.Step();
                         });
    state.counters["rasterised"] = static_cast<double>(d.renderer->RasterisedFrames() - rasterisedBefore);
}
BENCHMARK(BM_StillBoardFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
