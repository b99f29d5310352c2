// The gallery drawn by the SDL software renderer, compared pixel for pixel with tests/fixtures/ui/gallery.png.
// To refresh the golden image after a deliberate change of the look, run this test with M3_UPDATE_GOLDEN=1
// (e.g. `M3_UPDATE_GOLDEN=1 ctest -R UiGallery`), look at the new PNG, and commit it.
#include "engine/ui/UiGallery.h"

#include <gtest/gtest.h>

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
#include "support/GoldenImage.h"

namespace
{

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "tests/fixtures/ui/gallery.png";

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

    if (m3::test::UpdateGolden(shot, kGolden)) GTEST_SKIP() << "golden image rewritten: " << kGolden;
    EXPECT_TRUE(m3::test::MatchesGolden(shot, kGolden));
}

} // namespace
