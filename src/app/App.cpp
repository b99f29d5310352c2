#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "app/AppInput.h"
#include "app/DemoScene.h"
#include "app/GameScene.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "board/MatchManager.h"
#include "board/MovePlayer.h"
#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/TimeManager.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/null/VirtualAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WindowLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiFind.h"
#include "engine/ui/UiGallery.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalGameServices.h"
#include "services/LocalShellServices.h"
#include "services/StateDump.h"
#include "ui/flow/StageRunner.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/tutorial/TutorialManager.h"
#include "ui/windows/WindowManager.h"

namespace m3
{
namespace
{

#ifdef M3_DEVELOPER_BUILD
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

} // namespace

int RunApp(const Options& options, std::optional<int>* editorStage)
{
    std::unique_ptr<Platform> platform = Platform::Create(options);
    if (!platform) return 1;
    Platform& p = *platform;
    eng::Engine engine;

    eng::DrawList drawList;
    bool uiCanvas = false; // the scene has a UI canvas whose camera the renderer uses
    bool drawFrame = true; // the window loop draws only the last frame of each pass
    int undrawn = 0;       // frames stepped since the last draw, this one included
    const long long limit = options.frames.value_or(-1);
    engine.draw = [&](eng::Scene& scene)
    {
        ++undrawn;
        // Headless, only the frame a screenshot is taken of is drawn: nothing the game does depends on drawing.
        if (!p.windowed && (options.screenshot.empty() || static_cast<long long>(engine.Time().frame) != limit)) return;
        if (p.windowed && !drawFrame) return;
        if (p.sdl) p.sdl->SetDrawSpan(undrawn);
        undrawn = 0;
        drawList.Clear();
        eng::DrawContext ctx{drawList,
                             [&](std::string_view name, int w, int h) { return p.renderer->LoadTexture(name, w, h); },
                             p.worldCamera.PixelsPerUnit(), p.renderer->PixelScale()};
        scene.Draw(ctx);
        p.renderer->Draw(drawList, p.worldCamera, uiCanvas ? eng::Canvas::SceneUiCamera(scene) : p.uiCamera);
    };
    std::optional<InputScript> script;
    if (!options.script.empty())
    {
        script = InputScript::Load(options.script);
        if (!script) return 1;
    }
    LocalShellServices services;
    // Links open in the desktop's browser or mail program; a run without a window only notes them.
    eng::SystemUrlOpener systemUrls;
    eng::RecordingUrlOpener headlessUrls;
    services.urlOpener = p.windowed ? static_cast<eng::IUrlOpener*>(&systemUrls) : &headlessUrls;
    services.graphicsDevice = p.graphicsDevice;
    services.onQuit = [&p] { p.quitRequested = true; };
    eng::UiContext uiContext{p.renderer.get(), p.text.get(), &p.random};
    // Each scene gets its own context, bound while the scene runs: what the scene finds as single instances and
    // the services it draws and plays with.
    std::unique_ptr<SceneContext> context;
    std::optional<SceneContext::Bind> bound;
    const auto contextFor = [&](eng::Scene& scene) -> SceneContext&
    {
        bound.reset();
        context = p.ContextFor(scene, &services, &uiContext);
        bound.emplace(*context);
        return *context;
    };
    contextFor(engine.GetScene());
    GameSceneHandles game;
    const bool hasEditor = editorStage && (options.editor || kDeveloperBuild);
    const auto build = [&](SceneContext& sceneContext, const Options& with)
    {
        game = BuildGameScene(sceneContext, p, with, services);
        const PlayScene* play = game.stages ? game.stages->Play() : nullptr;
        if (hasEditor && play && play->match)
        {
            play->match->onGoToEditor = [&p, editorStage](int stage)
            {
                *editorStage = stage;
                p.quitRequested = true;
            };
            // A stage started from the command line is already on screen by now.
            if (game.hud) game.hud->UpdateEditorButton();
        }
    };
    engine.beforeInput = [&]
    {
        p.BeforeFrame();
        p.audio->Update(eng::kFrameDt);
        services.Tick();
        if (game.gameServicesPlatform) game.gameServicesPlatform->Tick();
        if (script) script->Feed(static_cast<long long>(engine.Time().frame), p.input);
        if (options.autoplay && game.stages)
            game.stages->AutoPlay(AutoPlayerFromName(options.player).value_or(AutoPlayer::Hint));
    };

    AppInput input(p, engine, uiContext); // the frame's input after the hooks above
    // The board camera follows the screen's size; the scene's canvas converts through a copy of it.
    struct Resized
    {
        eng::Event<>::Token token;
        ~Resized() { GameManager::ResolutionChange.Unsubscribe(token); } // on every way out of the run
    } resized{GameManager::ResolutionChange.Subscribe([&] { (void)input.PrepareScene(engine.GetScene()); })};
    // Going to the background and coming back: the window manager shows the pause window in a stage.
    struct Paused
    {
        eng::Engine& engine;
        eng::Event<bool>::Token token;
        ~Paused() { engine.applicationPause.Unsubscribe(token); }
    } paused{engine, engine.applicationPause.Subscribe(
                         [&](bool isPaused)
                         {
                             if (game.ads) game.ads->OnApplicationPause(isPaused);
                             if (game.windows) game.windows->OnApplicationPause(isPaused);
                         })};
    if (options.uiGallery)
    {
        if (!eng::BuildUiGallery(*context->scene, *context->ui, *context->resources)) return 1;
        uiCanvas = true;
    }
    else if (options.demo)
    {
        BuildDemoScene(*context->scene,
                       {*context->renderer, *context->text, *context->audio, *context->clips, p.random});
    }
    else if (options.stage)
    {
        // Straight into the stage, as a play from the editor starts: no splash, no loading screen.
        build(*context, options);
    }
    else
    {
        BuildSplash(*context, [&] { engine.LoadScene([&](eng::Scene& scene) { build(contextFor(scene), options); }); });
    }
    input.PrepareScene(engine.GetScene());
    // After a full reset the game starts again from the loading screen over the emptied store; the stage of the
    // command line is not entered again.
    Options restartOptions = options;
    restartOptions.stage.reset();
    services.onRestart = [&]
    { engine.LoadScene([&](eng::Scene& scene) { build(contextFor(scene), restartOptions); }); };

    if (script)
        script->cellToScreen = [&](int x, int y) -> std::optional<eng::Vec2>
        {
            const std::optional<eng::Vec3> w = game.stages ? game.stages->CellWorldPosition(x, y) : std::nullopt;
            if (!w) return std::nullopt;
            return p.worldCamera.ToScreen({w->x, w->y});
        };
    if (script)
        script->uiObjectToScreen = [&](std::string_view name) -> std::optional<eng::Vec2>
        {
            const eng::Object* o = eng::FindActiveUiObject(engine.GetScene(), name);
            return o ? eng::UiScreenCentre(*o) : std::nullopt;
        };

    long long frames = 0;
    if (!p.windowed && limit < 0) eng::LogWarn("app", "headless without --frames runs until the game quits");
    const eng::RealClock realClock;
    eng::WindowLoop windowLoop(realClock);
    bool eventWaiting = false; // an event woke the loop before its frame was due
    while (!p.quitRequested && (limit < 0 || frames < limit))
    {
        if (p.windowed)
        {
            // Real time in fixed 1/60 s frames, drawn once per pass; then wait until the next pass is due, or
            // until input comes. A picture that stayed the same lets the loop rest (see WindowLoop).
            const int rasterised = p.sdl ? p.sdl->RasterisedFrames() : -1;
            const std::uint64_t drawn = p.sdl ? p.sdl->DrawStats().pixels : 0;
            const int ran = windowLoop.RunPass(
                [&](bool draw)
                {
                    drawFrame = draw;
                    engine.Step(eng::kFrameDt);
                    ++frames;
                    return !p.quitRequested;
                },
                limit < 0 ? -1 : limit - frames);
            drawFrame = true;
            if (ran > 0)
            {
                // Without the SDL renderer nothing tells a still picture: every pass counts as changed.
                const bool changed = !p.sdl || p.sdl->RasterisedFrames() != rasterised;
                windowLoop.NotePass(changed, p.sdl ? p.sdl->DrawStats().pixels - drawn : 0);
                eventWaiting = false; // the frames run took the window's events
            }
            const double wait = std::min(windowLoop.SecondsToNextPass(), 0.05);
            if (wait <= 0.0) continue;
            if (eventWaiting) // it stays in the queue until the next frame: waiting for it again would spin
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            else if (p.WaitForEvents(wait))
            {
                // Answer the input now rather than at the next tick (see WindowLoop::InputArrived).
                windowLoop.InputArrived();
                eventWaiting = true;
            }
            continue;
        }
        engine.Step(eng::kFrameDt);
        ++frames;
        if (options.untilEnd && game.stages && game.stages->StageOver()) break;
    }

    if (game.game) game.game->OnApplicationQuit();
    if (game.time) game.time->OnApplicationQuit();
    if (game.analytics) game.analytics->OnApplicationQuit();
    // A stage asked for on the command line that could not start is a failed run.
    const bool stageFailed = options.stage && game.stages && game.stages->StartFailed();

    int code = stageFailed ? 2 : 0;
    if (!options.screenshot.empty() && !p.renderer->Screenshot(options.screenshot))
    {
        eng::LogError("app", "cannot write the screenshot " + options.screenshot);
        code = 1;
    }
    if (!options.dumpState.empty())
    {
        StateDumpSources sources;
        sources.frames = frames;
        sources.game = game.game;
        sources.windows = game.windows;
        if (game.adNetwork) sources.adsShown = &game.adNetwork->shown;
        if (game.stages)
        {
            const PlayScene* play = game.stages->Play();
            sources.match = play ? play->match : nullptr;
            sources.stage = game.stages->CurrentStage();
            if (options.autoplay) sources.autoplay = &game.stages->AutoplayRecord();
        }
        if (game.hud && game.game)
        {
            BoosterDumpState boosters;
            const UI_ThreeMatch::CashItem armed = game.hud->SelectedCashItem();
            if (armed != UI_ThreeMatch::CashItem::None) boosters.armed = static_cast<int>(armed);
            boosters.covered = game.game->m_GameData.gameAsset.CashItemCover;
            sources.boosters = boosters;
        }
        if (game.tutorial)
        {
            sources.hasTutorial = true;
            if (const TutorialInfo* page = game.tutorial->CurrentPage())
            {
                TutorialDumpState state;
                state.page = page->m_Page;
                for (const BoardInfo& b : page->List_MaskBoard)
                    state.cells.push_back({b.X(), b.Y()});
                sources.tutorial = state;
            }
        }
        if (p.audio->Kind() == eng::AudioBackendKind::Virtual)
            sources.clips = &static_cast<const eng::VirtualAudioBackend&>(*p.audio).PlayedClips();
        if (!WriteStateDump(options.dumpState, sources))
        {
            eng::LogError("app", "cannot write the state dump " + options.dumpState);
            code = 1;
        }
    }
    return code;
}

} // namespace m3
