// The cost of drawing what a player sees, through the real SDL renderer (software, no window), at the logical size
// and at twice it: the world map left alone, a stage waiting with its hint, a stage in play, the heaviest pair of
// specials, and a still board, which the renderer must skip. Counters per frame: output pixels rasterised (overdraw
// counted), draw calls (and those SDL's own rasteriser drew), the overdraw (pixels rasterised per pixel drawn again),
// heap allocations, the slowest frame, and the quads drawn from kept rasters (hits), left to SDL (misses) or captured,
// with the bytes kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "FrameLoop.h"
#include "StagePlay.h"
#include "app/AppInput.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "board/Board.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiContext.h"
#include "pieces/Item.h"
#include "services/LocalConsentSdk.h"
#include "services/LocalGameServices.h"
#include "services/LocalShellServices.h"
#include "ui/screens/StageItemManager.h"
#include "ui/windows/WindowIds.h"
#include "ui/windows/WindowManager.h"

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

    // Into a surface, or with `window` into a window of that size in software, presented every frame.
    DrawnPlay(int width, int height, bool window = false)
    {
        renderer = eng::SdlRenderer::Create(
            {.headless = !window, .forceSoftware = window, .title = "m3 bench", .width = width, .height = height});
        if (!renderer)
        {
            failure = window ? "no window (is there a display?)" : "no software renderer";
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

    // Plays the hint's moves until `moves` of them have settled, drawing only the last `drawn` (the renderer's
    // caches fill and the textures of what the play shows load before the measured frames).
    void WarmUp(int moves, int drawn)
    {
        for (int move = 0; move < moves; ++move)
        {
            drawing = move >= moves - drawn;
            if (!p.RunUntilWait(1200)) break;
            (void)p.play.match->PlayHintMove();
        }
        drawing = true;
    }
};

// Runs one frame per iteration through `step` and adds the drawing counters and the slowest frame.
template <class Step> void MeasureDrawnFrames(benchmark::State& state, const eng::SdlRenderer& renderer, Step step)
{
    const eng::SdlRenderer::Stats before = renderer.DrawStats();
    const eng::QuadRasterCache::Stats quadsBefore = renderer.QuadCacheStats();
    const int rasterisedBefore = renderer.RasterisedFrames();
    double worst = 0.0;
    bench::MeasureFrames(state,
                         [&]
                         {
                             const auto t0 = std::chrono::steady_clock::now();
                             step();
                             const std::chrono::duration<double, std::milli> took =
                                 std::chrono::steady_clock::now() - t0;
                             worst = std::max(worst, took.count());
                         });
    const eng::SdlRenderer::Stats& after = renderer.DrawStats();
    const double frames = static_cast<double>(state.iterations() ? state.iterations() : 1);
    const auto pixels = static_cast<double>(after.pixels - before.pixels);
    const auto damaged = static_cast<double>(after.damagedPixels - before.damagedPixels);
    state.counters["pixels_per_frame"] = pixels / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
    state.counters["sdl_raster_calls_per_frame"] = static_cast<double>(after.sdlGeometry - before.sdlGeometry) / frames;
    state.counters["overdraw"] = damaged > 0.0 ? pixels / damaged : 0.0;
    state.counters["rasterised_share"] = static_cast<double>(renderer.RasterisedFrames() - rasterisedBefore) / frames;
    state.counters["worst_frame_ms"] = worst;
    const eng::QuadRasterCache::Stats& quads = renderer.QuadCacheStats();
    state.counters["quad_hits_per_frame"] = static_cast<double>(quads.hits - quadsBefore.hits) / frames;
    state.counters["quad_misses_per_frame"] = static_cast<double>(quads.misses - quadsBefore.misses) / frames;
    state.counters["quad_captures_per_frame"] = static_cast<double>(quads.captures - quadsBefore.captures) / frames;
    state.counters["quad_cache_mib"] = static_cast<double>(quads.bytes) / (1024.0 * 1024.0);
}

// The game as it starts for a player who accepted the terms and the consent form at an earlier start, from its
// loading screen on, drawn every frame into a software renderer of `width` x `height` pixels.
struct DrawnGame
{
    struct Folder // removed last, once the stores in it are closed
    {
        std::filesystem::path path;
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } folder;
    std::filesystem::path data;
    m3::Options options;
    std::unique_ptr<m3::Platform> platform;
    eng::SdlRenderer* renderer = nullptr;
    eng::Engine engine;
    eng::DrawList list;
    m3::LocalShellServices services;
    eng::RecordingUrlOpener urls;
    std::unique_ptr<eng::UiContext> uiContext;
    std::unique_ptr<m3::SceneContext> context;
    std::optional<m3::SceneContext::Bind> bound;
    std::unique_ptr<m3::AppInput> input;
    m3::GameSceneHandles game;
    std::string failure;

    DrawnGame(int width, int height)
    {
        char pattern[] = "/tmp/m3_bench_map_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
        {
            failure = "no data folder";
            return;
        }
        data = pattern;
        folder.path = data;
        if (!SeedSave())
        {
            failure = "the save could not be prepared";
            return;
        }
        options.headless = true;
        options.dataDir = data.string();
        platform = m3::Platform::Create(options);
        if (!platform)
        {
            failure = "no platform";
            return;
        }
        m3::Platform& p = *platform;
        // The platform's own surface is the logical size; the bench draws at the size it measures.
        auto sdl = eng::SdlRenderer::Create({.headless = true, .width = width, .height = height});
        if (!sdl)
        {
            failure = "no software renderer";
            return;
        }
        sdl->SetSpriteLookup(
            [sprites = eng::FolderSpriteLookup(p.assetsDir / "sprites"),
             root = eng::FolderSpriteLookup(p.assetsDir)](std::string_view name)
            {
                if (auto file = sprites(name)) return file;
                return root(name);
            });
        renderer = sdl.get();
        p.sdl = renderer;
        p.renderer = std::move(sdl);
        services.urlOpener = &urls;
        uiContext = std::make_unique<eng::UiContext>(eng::UiContext{p.renderer.get(), p.text.get(), &p.random});
        context = p.ContextFor(engine.GetScene(), &services, uiContext.get());
        bound.emplace(*context);
        engine.beforeInput = [this]
        {
            platform->BeforeFrame();
            services.Tick();
            if (game.gameServicesPlatform) game.gameServicesPlatform->Tick();
        };
        input = std::make_unique<m3::AppInput>(p, engine, *uiContext);
        engine.draw = [this](eng::Scene& scene)
        {
            list.Clear();
            eng::DrawContext ctx{
                list, [this](std::string_view name, int w, int h) { return renderer->LoadTexture(name, w, h); },
                platform->worldCamera.PixelsPerUnit(), renderer->PixelScale()};
            scene.Draw(ctx);
            renderer->Draw(list, platform->worldCamera, platform->uiCamera);
        };
        game = m3::BuildGameScene(*context, p, options, services);
        input->PrepareScene(engine.GetScene());
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    [[nodiscard]] bool OnIdleMap() const
    {
        return game.game && game.game->GetGameState() == m3::GAMESTATE::WorldMap && game.windows &&
               game.windows->OpenWindows().empty();
    }

private:
    // What an earlier start left behind: the terms agreed to, the first start-up's stage behind, and every consent
    // purpose accepted.
    [[nodiscard]] bool SeedSave() const
    {
        auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
        const eng::Settings settings = eng::Settings::Load(std::string(M3_SOURCE_DIR) + "/assets/config/settings.json");
        const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
        if (!store || !secrets) return false;
        m3::SecurityPlayerPrefs prefs(*store, *secrets);
        prefs.SetInt("GamePlayAgreement", 1);
        m3::GameData record;
        record.gameOption.GamePlayFirst = false;
        if (!record.SaveData(prefs) || !prefs.Save()) return false;
        auto platformPrefs = eng::SqliteKeyValueStore::Open(data / "m3.db", "platform_prefs");
        if (!platformPrefs) return false;
        m3::LocalConsentSdk sdk;
        sdk.prefs = platformPrefs.get();
        m3::LocalConsentSdk::Choices all;
        all.purposes.fill(true);
        all.features.fill(true);
        all.vendor = true;
        sdk.Store(all);
        return platformPrefs->Flush();
    }
};

// The world map with nothing touched: what a player sees between stages, most of the time the game is open.
void BM_DrawIdleMap(benchmark::State& state)
{
    DrawnGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!g.failure.empty())
    {
        state.SkipWithError(g.failure.c_str());
        return;
    }
    // Offers that pop up over the map on entry are closed, as a player would, until the map stays alone.
    int alone = 0;
    for (int i = 0; i < 3000 && alone < 240; ++i)
    {
        g.engine.Step();
        const bool onMap = g.game.game && g.game.game->GetGameState() == m3::GAMESTATE::WorldMap;
        if (onMap && g.game.windows && !g.game.windows->OpenWindows().empty()) g.game.windows->CloseAll();
        alone = g.OnIdleMap() ? alone + 1 : 0;
    }
    if (!g.OnIdleMap())
    {
        std::string why = "the world map did not come up (state " +
                          std::to_string(g.game.game ? static_cast<int>(g.game.game->GetGameState()) : -1) +
                          ", windows:";
        if (g.game.windows)
            for (m3::WindowIds id : g.game.windows->OpenWindows())
                why += " " + std::string(m3::WindowIdName(id));
        why += ")";
        state.SkipWithError(why.c_str());
        return;
    }
    for (int i = 0; i < 700; ++i) // the map's entrance ends and what stays put settles into the renderer's layer
        g.engine.Step();
    MeasureDrawnFrames(state, *g.renderer, [&] { g.engine.Step(); });
}
BENCHMARK(BM_DrawIdleMap)->Args({540, 960})->Args({1080, 1920})->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The world map gliding down through its regions, a screen a second: the scenery, the road and the buttons of the
// stretch in view are laid out anew as they come in, and every frame is damaged everywhere. `seen` says whether the
// player has looked over this stretch before in this session. Steady state is that: the stretch was glided over
// once, upwards and at another pace (so never on the measured frames' offsets), which rendered its stage labels
// and decoded its scenery. The first sight of a stretch is its load, and is measured on its own.
void DrawScrollingMap(benchmark::State& state, bool seen)
{
    DrawnGame g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!g.failure.empty())
    {
        state.SkipWithError(g.failure.c_str());
        return;
    }
    const auto onMap = [&] { return g.game.game && g.game.game->GetGameState() == m3::GAMESTATE::WorldMap; };
    for (int i = 0; i < 1800 && !onMap(); ++i)
        g.engine.Step();
    m3::StageItemManager* list = m3::StageItemManager::Instance();
    if (!onMap() || !list || !list->m_gridView || !g.game.windows)
    {
        state.SkipWithError("the world map did not come up");
        return;
    }
    for (int i = 0; i < 120; ++i)
        g.engine.Step();
    g.game.windows->CloseAll(); // a visit's gift or offer (they depend on the hour) is not what is measured
    for (int i = 0; i < 10; ++i)
        g.engine.Step();
    eng::ScrollGrid& grid = *list->m_gridView;
    const float step = grid.ViewportHeight() / 60.0f;
    const auto frames = static_cast<float>(state.max_iterations);
    if (seen)
        for (float offset = std::min(grid.MaxScroll(), step * frames); offset > 0.0f; offset -= step * 1.37f)
        {
            grid.SetScrollOffset(offset);
            g.engine.Step();
        }
    grid.SetScrollOffset(0.0f);
    g.engine.Step();
    MeasureDrawnFrames(state, *g.renderer,
                       [&]
                       {
                           const float next = grid.ScrollOffset() + step;
                           grid.SetScrollOffset(next > grid.MaxScroll() ? 0.0f : next);
                           g.engine.Step();
                       });
}
void BM_DrawScrollingMap(benchmark::State& state) { DrawScrollingMap(state, true); }
BENCHMARK(BM_DrawScrollingMap)->Args({540, 960})->Iterations(1200)->Unit(benchmark::kMicrosecond);
void BM_DrawScrollingMapFirstSight(benchmark::State& state) { DrawScrollingMap(state, false); }
BENCHMARK(BM_DrawScrollingMapFirstSight)->Args({540, 960})->Iterations(1200)->Unit(benchmark::kMicrosecond);

// A stage waiting for the player with its hint showing: three pieces pulse and rock, eyes blink, nothing else moves.
void BM_DrawStageWaitingWithHint(benchmark::State& state)
{
    DrawnPlay d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    for (int i = 0; i < 240 && !d.p.play.match->m_HintOffer; ++i) // the hint comes up after 3 s without a move
        d.p.engine.Step();
    if (!d.p.play.match->m_HintOffer)
    {
        state.SkipWithError("no hint came up");
        return;
    }
    for (int i = 0; i < 600; ++i) // what stays put settles into the renderer's layer
        d.p.engine.Step();
    MeasureDrawnFrames(state, *d.renderer, [&] { d.p.engine.Step(); });
}
BENCHMARK(BM_DrawStageWaitingWithHint)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// A running stage: pieces swap, burst, fall and refill every frame. Steady state is a stage some moves into play,
// as a player sees most of a stage: the effects' pools and the routine and tween blocks were made as the stage
// loaded; 100 moves (not drawn, to keep the set-up short) and 20 drawn ones fill the renderer's caches and load
// the textures of the kinds that showed up; then each iteration is one frame.
void BM_DrawRunningStage(benchmark::State& state)
{
    DrawnPlay d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    d.WarmUp(120, 20);
    for (int i = 0; i < 700; ++i) // what stays put (the backdrop, the board) settles into the renderer's layer
        d.PlayFrame();
    MeasureDrawnFrames(state, *d.renderer, [&] { d.PlayFrame(); });
}
// A fixed count of frames: the set-up is long, and one run of it gives steady figures.
BENCHMARK(BM_DrawRunningStage)->Args({540, 960})->Args({1080, 1920})->Iterations(600)->Unit(benchmark::kMillisecond);

// The heaviest pair: two rainbows swapped together burst the whole board, with every piece's effect, then the
// board refills. Whenever the board waits, two rainbows are put side by side and swapped; each iteration is one
// frame of that.
void HeaviestPair(benchmark::State& state, bool window)
{
    DrawnPlay d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), window);
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    m3::MatchManager& mm = *d.p.play.match;
    auto pair = [&]
    {
        m3::Board* a = mm.GetBoard(4, 3);
        m3::Board* b = mm.GetBoard(4, 4);
        m3::Item* ra = a ? a->GenItem(m3::ItemType::Rainbow, m3::ColorType::None, false, false, false) : nullptr;
        m3::Item* rb = b ? b->GenItem(m3::ItemType::Rainbow, m3::ColorType::None, false, false, false) : nullptr;
        if (ra && rb) mm.Switching(ra, rb);
        return ra && rb;
    };
    d.drawing = false;
    for (int round = 0; round < 12; ++round) // the play reaches its peaks, undrawn
    {
        if (!d.p.RunUntilWait(1200) || !pair())
        {
            state.SkipWithError("the pair could not be played");
            return;
        }
    }
    d.drawing = true;
    auto frame = [&]
    {
        if (d.p.Waiting()) (void)pair();
        d.p.engine.Step();
    };
    for (int i = 0; i < 2400; ++i) // the textures load and the board settles into the renderer's layer
        frame();
    MeasureDrawnFrames(state, *d.renderer, frame);
}
void BM_DrawHeaviestPair(benchmark::State& state) { HeaviestPair(state, false); }
BENCHMARK(BM_DrawHeaviestPair)->Args({540, 960})->Args({1080, 1920})->Iterations(600)->Unit(benchmark::kMillisecond);

// The same in a window (run it under X or Xvfb): each frame is stepped, drawn and presented, every one of them,
// so worst_frame_ms under 16.7 ms holds 60 frames a second through the pair.
void BM_DrawHeaviestPairInAWindow(benchmark::State& state) { HeaviestPair(state, true); }
BENCHMARK(BM_DrawHeaviestPairInAWindow)->Args({1080, 1920})->Iterations(600)->Unit(benchmark::kMillisecond);

// A still board: the stage waits for a move with no hint shown and nothing moving but the eyes' blinks. The
// frame still updates the scene and builds its draw list, but the renderer sees the same picture most frames
// and neither rasterises nor presents, and only a blinking pair of eyes when it changes.
void BM_StillBoardFrame(benchmark::State& state)
{
    DrawnPlay d(540, 960);
    if (!d.failure.empty())
    {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    m3::MatchManager& mm = *d.p.play.match;
    for (int i = 0; i < 720; ++i) // let the opening settle, and the board into the renderer's layer
    {
        mm.HintTimeInit();
        d.p.engine.Step();
    }
    MeasureDrawnFrames(state, *d.renderer,
                       [&]
                       {
                           mm.HintTimeInit(); // the player just touched the board: no hint comes up
                           d.p.engine.Step();
                       });
}
BENCHMARK(BM_StillBoardFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
