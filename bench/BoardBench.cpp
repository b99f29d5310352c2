// Speed of the board rules: match finding over a full board, and a whole stage played by the hint search.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "StagePlay.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MatchMasks.h"
#include "board/MatchingStep.h"
#include "pieces/Item.h"

namespace
{

using bench::Play;
using bench::StageFile;

// Match finding on a full 9 × 9 board at rest. 0: the shape passes of the matching step; 1: the around-each-cell
// search of the opening clean-up and the shuffle, the board read once and every cell's list found; 2: the move
// test; 3: the single cell's own search (the swap test's), asked of every cell in turn.
void BM_MatchFindingFullBoard(benchmark::State& state)
{
    Play p;
    m3::Stage stage = StageFile(6); // nearly every cell on the board
    for (auto& goal : stage.missionInfo)
        goal.count = 9999;
    if (!p.play.match->StartGame(stage) || !p.RunUntilWait(600))
    {
        state.SkipWithError("stage 6 did not start");
        return;
    }
    m3::MatchManager& mm = *p.play.match;
    m3::MatchMasks masks;
    m3::MatchMasks::Around around;
    const int part = static_cast<int>(state.range(0));
    const std::uint64_t before = bench::Allocations();
    for (auto _ : state)
    {
        if (part == 0)
        {
            for (m3::Board* b : mm.m_ListBoard)
                b->IsMatchingCheck = true;
            mm.Matching().CheckMatchCondition(mm.m_ListBoard, false);
        }
        if (part == 1)
        {
            masks.Take(mm.m_ListBoard);
            int found = 0;
            for (int i = 0; i < m3::MatchMasks::kCells; ++i)
            {
                masks.FindAround(i, around);
                found += !around.empty();
            }
            benchmark::DoNotOptimize(found);
        }
        if (part == 2) benchmark::DoNotOptimize(mm.ShufflingCheck());
        if (part == 3)
        {
            int found = 0;
            for (m3::Board* b : mm.m_ListBoard)
                found += !b->FindMatchesAround().empty();
            benchmark::DoNotOptimize(found);
        }
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchFindingFullBoard)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// Starts the stage and runs it until it waits for the first move; false when it would not start.
bool Start(Play& p, const m3::Stage& stage) { return p.play.match->StartGame(stage) && p.RunUntilWait(1200); }

// The moves the hint search picks, every frame stepped, and the board settling after the last.
void PlayMoves(Play& p, int moves)
{
    for (int move = 0; move < moves; ++move)
        if (!p.RunUntilWait(1200) || !p.play.match->PlayHintMove()) break;
    p.RunUntilWait(1200);
}

// A stage played three times in one scene. The first two plays, 80 moves each, grow the pools (pieces, effects,
// routine frames, tween nodes, call slots) to what the stage needs; allocations are counted over the third, 20 moves
// from its start. Every play reseeds both random sources, yet what the plays before it leave in the scene (pooled
// objects in another order, blinks under way) lets it go differently, so one play alone does not grow every pool.
void AutoplayRounds(benchmark::State& state, m3::Stage stage);

void BM_StageAutoplayed(benchmark::State& state) { AutoplayRounds(state, StageFile(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_StageAutoplayed)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// A fixture stage of tests/fixtures/stage by file name.
void FixtureAutoplayed(benchmark::State& state, const char* file)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/tests/fixtures/stage/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto stage = m3::DataManager::Deserialize<m3::Stage>(text.str());
    if (!stage.Ok())
    {
        state.SkipWithError("the fixture stage did not load");
        return;
    }
    AutoplayRounds(state, stage.Value());
}

// The fixture stage with every panel kind: cages, blocks, crackers, a tree, ice cream and its source, a ring, jam,
// a cake, a jewel tree, steles, magic tiles, bottle cages with keys and a belt.
void BM_PanelStageAutoplayed(benchmark::State& state) { FixtureAutoplayed(state, "panels.json"); }
BENCHMARK(BM_PanelStageAutoplayed)->Unit(benchmark::kMillisecond);

// Every obstacle on one board: the panel stage above with the obstacle and collectable pieces (time bombs, a
// mystery, chameleons, a key, a donut and a spiral on the belt) and the creatures (a JellyMon, a jelly bear with
// its start cells, a butterfly), and the piece spawn rules that keep bringing them in.
void BM_ObstacleStageAutoplayed(benchmark::State& state) { FixtureAutoplayed(state, "obstacles.json"); }
BENCHMARK(BM_ObstacleStageAutoplayed)->Unit(benchmark::kMillisecond);

void AutoplayRounds(benchmark::State& state, m3::Stage stage)
{
    for (auto& goal : stage.missionInfo)
        goal.count = 9999;
    stage.limit_Move = 200;
    std::int64_t frames = 0;
    std::uint64_t playAllocations = 0;
    std::int64_t playFrames = 0;
    for (auto _ : state)
    {
        Play p;
        for (int round = 0; round < 3; ++round)
        {
            p.random.Seed(7);
            p.effectRandom.Seed(8);
            if (!Start(p, stage))
            {
                state.SkipWithError("the stage did not start");
                return;
            }
            if (round < 2) PlayMoves(p, 80);
        }
        const std::uint64_t before = bench::Allocations();
        const auto startFrame = static_cast<std::int64_t>(p.engine.Time().frame);
        PlayMoves(p, 20);
        playAllocations += bench::Allocations() - before;
        playFrames += static_cast<std::int64_t>(p.engine.Time().frame) - startFrame;
        frames += static_cast<std::int64_t>(p.engine.Time().frame);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(playAllocations) / static_cast<double>(playFrames ? playFrames : 1);
}

double ThreadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The heaviest pairs, swapped in the middle of a full board: the peak time of one frame of turn logic with all
// the pair's effects, and the heap allocations per frame. The pair is played once to grow the pools, then again
// on the restarted stage, where it is measured from the swap until the board waits again.
void BM_HeavyPair(benchmark::State& state)
{
    // The stages made for these pairs: a full board with the pair in the middle column.
    static constexpr int kStages[] = {121, 116, 120};
    m3::Stage stage = StageFile(kStages[state.range(0)], "/tests/fixtures/pairs/Data/Stage/");
    for (auto& goal : stage.missionInfo)
        goal.count = 9999;
    stage.limit_Move = 200;
    const int a = 4 + 9 * 3;
    const int b = 4 + 9 * 4;
    const m3::ItemType pair[2] = {stage.items[a], stage.items[b]};
    std::vector<double> frameMicros;
    std::vector<double> frameCpuMicros;
    frameMicros.reserve(1 << 16);
    frameCpuMicros.reserve(1 << 16);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        Play p;
        for (int round = 0; round < 2; ++round)
        {
            // Both rounds draw the same numbers, so the second needs exactly what the first grew.
            p.random.Seed(7);
            p.effectRandom.Seed(8);
            if (!Start(p, stage))
            {
                state.SkipWithError("the stage did not start");
                return;
            }
            m3::MatchManager& mm = *p.play.match;
            m3::Item* pa = mm.GetBoard(a)->GetItem();
            m3::Item* pb = mm.GetBoard(b)->GetItem();
            if (!pa || !pb || pa->m_ItemType != pair[0] || pb->m_ItemType != pair[1])
            {
                state.SkipWithError("the pair is not on the board");
                return;
            }
            mm.Switching(pa, pb);
            const std::uint64_t before = bench::Allocations();
            int stepped = 0;
            do
            {
                const double c0 = ThreadCpuMicros();
                const auto t0 = std::chrono::steady_clock::now();
                p.engine.Step();
                const auto t1 = std::chrono::steady_clock::now();
                const double c1 = ThreadCpuMicros();
                if (round == 1)
                {
                    frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                    frameCpuMicros.push_back(c1 - c0);
                }
                ++stepped;
            } while (!p.Waiting() && stepped < 1200);
            if (round == 1)
            {
                allocations += bench::Allocations() - before;
                frames += stepped;
            }
        }
    }
    // The peak, and the 99th percentile beside it: on a shared machine a single frame may lose its core. The peak
    // of the thread's own CPU time leaves out the time it waited for a core.
    std::sort(frameMicros.begin(), frameMicros.end());
    std::sort(frameCpuMicros.begin(), frameCpuMicros.end());
    const auto at = [](const std::vector<double>& sorted, double q)
    { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    state.counters["peak_frame_us"] = at(frameMicros, 1.0);
    state.counters["peak_frame_cpu_us"] = at(frameCpuMicros, 1.0);
    state.counters["p99_frame_us"] = at(frameMicros, 0.99);
    state.counters["median_frame_us"] = at(frameMicros, 0.5);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
// 0: rainbow + rainbow, 1: bomb + bomb, 2: rainbow + bomb.
BENCHMARK(BM_HeavyPair)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
