/*
 * Measures one engine frame while 2,000 objects each carry a component update, a repeating tween
 * and a suspended routine, with the scene built and warmed up before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "FrameLoop.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tweens.h"

namespace
{

struct Spinner final : eng::ComponentT<Spinner>
{
    float angle = 0.0f;
    void Update(const eng::FrameTime& t) override { angle += 90.0f * t.dt; }
};

eng::Routine WaitLong()
{
    // Each wait lasts a million engine seconds, so in practice the routine stays suspended for the
    // whole run.
    for (;;)
        co_await eng::WaitSeconds{1.0e6f};
}

// One frame of 2,000 active objects, each with a running tween and a waiting routine.
void BM_Frame2000Objects(benchmark::State& state)
{
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    for (int i = 0; i < 2000; ++i)
    {
        eng::Object& o = scene.Create("o");
        auto& s = o.Add<Spinner>();
        s.StartRoutine(WaitLong());
        // Endless yoyo loops keep the tweens running however many frames are stepped.
        scene.Tweens().Play(eng::LocalMoveTo(o, {static_cast<float>(i % 9), 1.0f, 0.0f}, 1.0f)
                                .SetLoops(-1, eng::LoopType::Yoyo)
                                .SetEase(eng::Ease::InOutSine));
    }
    for (int i = 0; i < 10; ++i)
        engine.Step(); // reach steady state
    bench::MeasureFrames(state, [&] { engine.Step(); });
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
