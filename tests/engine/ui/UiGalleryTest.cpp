// The gallery drawn by the SDL software renderer, compared pixel for pixel with tests/fixtures/ui/gallery.png.
// To refresh the golden image after a deliberate change of the look, run this test with M3_UPDATE_GOLDEN=1
// (e.g. `M3_UPDATE_GOLDEN=1 ctest -R UiGallery`), look at the new PNG, and commit it.
#include "engine/ui/UiGallery.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/IRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiContext.h"

namespace
{

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "tests/fixtures/ui/gallery.png";
constexpr int kChannelTolerance = 24;        // antialiased edges may differ a little between library builds
constexpr double kMaxDifferentShare = 0.002; // ... on a small share of the pixels

// An RGBA copy of a PNG file.
class Png
{
public:
    explicit Png(const std::filesystem::path& file)
    {
        if (SDL_Surface* raw = IMG_Load(file.string().c_str()))
        {
            m_surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png()
    {
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    [[nodiscard]] bool IsLoaded() const { return m_surface != nullptr; }
    [[nodiscard]] int Width() const { return m_surface->w; }
    [[nodiscard]] int Height() const { return m_surface->h; }
    [[nodiscard]] const Uint8* At(int x, int y) const
    {
        return static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    }

private:
    SDL_Surface* m_surface = nullptr;
};

TEST(UiGallery, MatchesTheGoldenScreenshot)
{
    auto renderer = eng::SdlRenderer::Create({.headless = true});
    ASSERT_TRUE(renderer);
    renderer->SetSpriteLookup(eng::FolderSpriteLookup(std::filesystem::path(M3_SOURCE_DIR) / "assets"));
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    eng::TextEngine text;
    ASSERT_TRUE(text.IsReady());
    eng::SeededRandom random(7);
    eng::UiContext context{renderer.get(), &text, &random};
    const eng::Resources resources({{}, {}, std::filesystem::path(M3_SOURCE_DIR) / "assets"});
    const std::filesystem::path shot = std::filesystem::path(M3_BINARY_DIR) / "ui_gallery.png";
    {
        eng::Engine engine; // destroyed before the renderer: its labels free their textures through it
        ASSERT_NE(eng::BuildUiGallery(engine.GetScene(), context, resources), nullptr);
        eng::DrawList list;
        engine.draw = [&](eng::Scene& scene)
        {
            list.Clear();
            eng::DrawContext dc{list,
                                [&](std::string_view name, int w, int h) { return renderer->LoadTexture(name, w, h); }};
            scene.Draw(dc);
            renderer->Draw(list, eng::Camera2D({0.0f, 0.0f}, 4.8f), eng::Canvas::SceneUiCamera(scene));
        };
        for (int i = 0; i < 30; ++i)
            engine.Step();
        ASSERT_TRUE(renderer->Screenshot(shot));
    }

    const char* update = std::getenv("M3_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        std::filesystem::copy_file(shot, kGolden, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image rewritten: " << kGolden;
    }
    const Png golden(kGolden);
    ASSERT_TRUE(golden.IsLoaded()) << "no golden image; make it with M3_UPDATE_GOLDEN=1";
    const Png now(shot);
    ASSERT_TRUE(now.IsLoaded());
    ASSERT_EQ(now.Width(), golden.Width());
    ASSERT_EQ(now.Height(), golden.Height());
    long different = 0;
    int worst = 0;
    for (int y = 0; y < now.Height(); ++y)
        for (int x = 0; x < now.Width(); ++x)
        {
            const Uint8* a = now.At(x, y);
            const Uint8* b = golden.At(x, y);
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
            worst = std::max(worst, d);
            if (d > kChannelTolerance) ++different;
        }
    const double share = static_cast<double>(different) / (now.Width() * now.Height());
    EXPECT_LE(share, kMaxDifferentShare) << different << " pixels differ by more than " << kChannelTolerance
                                         << " (worst " << worst << "); see " << shot;
}

} // namespace
