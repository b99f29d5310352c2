#include "app/Platform.h"

#include <SDL.h>

#include "app/Options.h"
#include "core/SceneContext.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Log.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/text/FontSet.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#ifdef M3_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace m3
{
namespace
{

std::filesystem::path FromEnvOr(const char* name, const char* fallback)
{
    // A variable that is set but empty counts as unset and gives the fallback.
    const char* v = std::getenv(name);
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

// Both namespaces live in one file. The game's store opens first and mends the file when it must (moves a damaged
// or foreign file aside); when even a fresh store cannot be made there, both play from memory, said once.
void OpenStores(Platform& p, const std::filesystem::path& file)
{
    // The read-only state is asked while the concrete pointer is at hand; after the move below,
    // game is null.
    std::unique_ptr<eng::SqliteKeyValueStore> game = eng::SqliteKeyValueStore::Open(file, "game");
    if (game && game->IsReadOnly()) eng::LogWarn("app", game->ReadOnlyLine());
    p.store = std::move(game);
    if (!p.store)
    {
        eng::LogError("app", "no save store can be used in " + file.parent_path().string() +
                                 "; the game plays from memory and progress of this run is not kept");
        p.store = std::make_unique<eng::MemoryKeyValueStore>();
        p.platformPrefs = std::make_unique<eng::MemoryKeyValueStore>();
        return;
    }
    // A failure here costs only the preferences; the game's store stays on disk.
    p.platformPrefs = eng::SqliteKeyValueStore::Open(file, "platform_prefs");
    if (!p.platformPrefs)
    {
        eng::LogError("app", "the platform preferences are kept in memory for this run");
        p.platformPrefs = std::make_unique<eng::MemoryKeyValueStore>();
    }
}

} // namespace

std::unique_ptr<Platform> Platform::Create(const Options& options)
{
    auto p = std::make_unique<Platform>();
    p->assetsDir = FromEnvOr("M3_ASSETS_ROOT", M3_SOURCE_DIR "/assets");
    p->packedDir = FromEnvOr("M3_PACKED_ROOT", M3_DATA_DIR);
    p->dataDir = options.dataDir.empty() ? eng::DefaultDataDir("m3") : std::filesystem::path(options.dataDir);
    p->settings = eng::Settings::Load(p->assetsDir / "config" / "settings.json");
    p->resources = eng::Resources({options.assetsDir, p->packedDir, p->assetsDir});

    OpenStores(*p, p->dataDir / "m3.db");
    auto secrets = SecurityPlayerPrefs::Secrets::FromSettings(p->settings);
    if (!secrets)
    {
        eng::LogError("app", "the save settings are missing or malformed; cannot start");
        return nullptr;
    }
    p->prefs = std::make_unique<SecurityPlayerPrefs>(*p->store, *secrets);

    eng::SdlRendererOptions ro;
    ro.headless = options.headless;
    ro.forceSoftware = options.headless || !options.screenshot.empty();
    if (auto sdl = eng::SdlRenderer::Create(ro))
    {
        p->windowed = !sdl->IsHeadless();
        p->sdl = sdl.get();
        SDL_RendererInfo info{};
        if (sdl->NativeRenderer() && SDL_GetRendererInfo(sdl->NativeRenderer(), &info) == 0 && info.name)
            p->graphicsDevice = info.name;
        p->renderer = std::move(sdl);
#ifdef M3_HAVE_X11
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (p->windowed && p->sdl->NativeWindow() != nullptr &&
            SDL_GetWindowWMInfo(p->sdl->NativeWindow(), &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
            p->m_x11 = wm.info.x11.display;
#endif
    }
    else if (options.headless)
    {
        p->renderer = std::make_unique<eng::NullRenderer>();
    }
    else
    {
        eng::LogError("app", "no window can be opened; try --headless");
        return nullptr;
    }
    // Sprites by name under assets/sprites/; UI layouts name theirs from the asset root ("ui/sprites/panel").
    p->renderer->SetSpriteLookup(
        [sprites = eng::FolderSpriteLookup(p->assetsDir / "sprites"),
         root = eng::FolderSpriteLookup(p->assetsDir)](std::string_view name)
        {
            if (auto file = sprites(name)) return file;
            return root(name);
        });

    p->audio = eng::CreateAudioBackend(options.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device);
    p->clips = std::make_unique<eng::AudioClips>(p->packedDir / "Sound");
    // A font file per script may be set as "font_Latin", "font_Arabic", "font_Hebrew", "font_Thai", "font_Cjk".
    std::map<eng::TextScript, std::string> fonts;
    for (const auto& [script, name] : eng::kTextScriptNames)
        if (auto file = p->settings.Get("font_" + std::string(name))) fonts[script] = *file;
    p->text = std::make_unique<eng::TextEngine>(eng::FontSet::FindSystem(fonts));
    p->random.Seed(options.seed);
    p->uiCamera = eng::Camera2D::ForCanvas({eng::kLogicalWidth, eng::kLogicalHeight});
    p->worldCamera = eng::Camera2D({0.0f, 0.0f}, 5.9f);
    // Last, after the window library has put in its own handlers.
    eng::InstallQuitSignals();
    return p;
}

std::unique_ptr<SceneContext> Platform::ContextFor(eng::Scene& scene, IShellServices* services, eng::UiContext* ui)
{
    auto context = std::make_unique<SceneContext>(scene);
    context->renderer = renderer.get();
    context->text = text.get();
    context->audio = audio.get();
    context->clips = clips.get();
    context->resources = &resources;
    context->prefs = prefs.get();
    // "platformSharedPreferences": "false" plays the platform without default shared preferences.
    if (settings.GetOr("platformSharedPreferences", "true") != "false") context->platformPrefs = platformPrefs.get();
    context->services = services;
    context->random = &random;
    context->ui = ui;
    return context;
}

eng::ScreenFacts Platform::Screen() const
{
    // Without a window the logical size stands in for it, so picture and window match and no bars
    // are left.
    eng::Vec2 window{eng::kLogicalWidth, eng::kLogicalHeight};
    if (sdl && windowed) window = sdl->CurrentLetterbox().windowSize;
    return eng::ScreenFacts::Letterboxed(static_cast<int>(window.x), static_cast<int>(window.y), eng::kLogicalWidth,
                                         eng::kLogicalHeight);
}

bool Platform::WaitForEvents(double seconds)
{
    if (seconds <= 0.0) return false;
    if (!windowed)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return false;
    }
    // Whole milliseconds, rounded up: waking before the frame is due would only mean waiting again.
    const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
#ifdef M3_HAVE_X11
    if (m_x11 != nullptr)
    {
        // SDL's own wait takes in the window's events twice before it sleeps, each time asking the X connection
        // again and again for more: most of what a resting window costs between its frames. Everything the
        // window gets comes through that connection, so the wait is a look at what is queued already (SDL's
        // queue, Xlib's) and one poll of it; the frame after it takes the events in.
        auto* display = static_cast<Display*>(m_x11);
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || XEventsQueued(display, QueuedAlready) > 0)
            return true;
        XFlush(display);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        const int ready = poll(&connection, 1, ms);
        if (ready > 0) return true;
        if (ready == 0) m_askedAt = m_clock.Seconds(); // nothing came: the frames after it need not ask
        return false;
    }
#endif
    const bool came = SDL_WaitEventTimeout(nullptr, ms) == 1;
    m_askedAt = m_clock.Seconds(); // the wait took in all the window had sent
    return came;
}

void Platform::TakeWindowEvents()
{
    if (!windowed) return;
    // An ask less than a millisecond old saw all there is. Skipping the next one loses no time: what comes in
    // between wakes the wait after the pass at once, and the frame that answers it is brought forward.
    constexpr double kAskedRecently = 0.001;
    const double now = m_clock.Seconds();
    const bool ask = m_askedAt < 0.0 || now - m_askedAt >= kAskedRecently;
    eng::PollSdlEvents(input, ask);
    if (ask) m_askedAt = now;
}

void Platform::BeforeFrame()
{
    if (const int signal = eng::QuitSignalReceived(); signal != 0 && !quitRequested)
    {
        eng::LogInfo("app", std::string(eng::QuitSignalName(signal)) + ": quitting");
        quitRequested = true;
    }
    store->RetryPending();
    platformPrefs->RetryPending();
}

} // namespace m3
