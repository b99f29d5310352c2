#include "app/Platform.h"

#include "app/Options.h"
#include "core/SceneContext.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Log.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/text/FontSet.h"

namespace m3
{
namespace
{

std::filesystem::path FromEnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

std::unique_ptr<eng::IKeyValueStore> OpenStore(const std::filesystem::path& file, std::string_view ns)
{
    if (auto s = eng::SqliteKeyValueStore::Open(file, ns)) return s;
    // The file is kept as it is (it may hold the player's progress); this run saves nothing to it.
    eng::LogError("app", "the save store cannot be opened; progress of this run is not kept");
    return std::make_unique<eng::MemoryKeyValueStore>();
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

    const std::filesystem::path db = p->dataDir / "m3.db";
    p->store = OpenStore(db, "game");
    p->platformPrefs = OpenStore(db, "platform_prefs");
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
        p->renderer = std::move(sdl);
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
    return p;
}

std::unique_ptr<SceneContext> Platform::ContextFor(eng::Scene& scene, IShellServices* services)
{
    auto context = std::make_unique<SceneContext>(scene);
    context->renderer = renderer.get();
    context->text = text.get();
    context->audio = audio.get();
    context->clips = clips.get();
    context->resources = &resources;
    context->prefs = prefs.get();
    context->services = services;
    context->random = &random;
    return context;
}

} // namespace m3
