// The head-up display over a stage, drawn headless by the SDL software renderer and compared with
// tests/fixtures/ui/hud_stage.png at half size (2 x 2 pixels averaged), so antialiased edges hardly matter and the
// golden image stays small. The board is a fixed 9 x 9 stage on the real templates; the display is fed as the play
// would feed it: goals, moves, a running score count, score numbers, a goal icon in flight and a combo praise.
// After a deliberate change of the look, run this test with M3_UPDATE_GOLDEN=1 (e.g.
// `M3_UPDATE_GOLDEN=1 ctest -R HudGolden`), look at the new PNG, and commit it.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>
#include <map>

#include "board/MatchManager.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/IRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiLayouts.h"
#include "support/PlayHarness.h"
#include "ui/hud/UI_ThreeMatch.h"

namespace
{

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "tests/fixtures/ui/hud_stage.png";
constexpr int kChannelTolerance = 24;       // a little room for the font rasteriser of another library build
constexpr double kMaxDifferentShare = 0.01; // ... on a small share of the pixels

// A PNG as RGBA bytes at half its size.
struct HalfImage
{
    int width = 0;
    int height = 0;
    std::vector<int> rgba;

    [[nodiscard]] static HalfImage Load(const std::filesystem::path& file, bool halve)
    {
        HalfImage out;
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (!raw) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return out;
        const int k = halve ? 2 : 1;
        out.width = s->w / k;
        out.height = s->h / k;
        out.rgba.assign(static_cast<std::size_t>(out.width * out.height * 4), 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    int sum = 0;
                    for (int dy = 0; dy < k; ++dy)
                        for (int dx = 0; dx < k; ++dx)
                            sum += static_cast<const Uint8*>(s->pixels)[(y * k + dy) * s->pitch + (x * k + dx) * 4 + c];
                    out.rgba[static_cast<std::size_t>((y * out.width + x) * 4 + c)] = sum / (k * k);
                }
        SDL_FreeSurface(s);
        return out;
    }
    // Writes this image as a PNG (the golden file).
    [[nodiscard]] bool Save(const std::filesystem::path& file) const
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 4; ++x)
                static_cast<Uint8*>(s->pixels)[y * s->pitch + x] =
                    static_cast<Uint8>(rgba[static_cast<std::size_t>(y * width * 4 + x)]);
        const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

// The English column of the text table.
std::map<int, std::string> EnglishTexts()
{
    std::map<int, std::string> texts;
    std::ifstream in(M3_SOURCE_DIR "/assets/Table/Text.txt");
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t a = line.find('|');
        const std::size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find('|', b + 1);
        if (c == std::string::npos) continue;
        texts[std::atoi(line.substr(0, a).c_str())] = line.substr(b + 1, c - b - 1);
    }
    return texts;
}

TEST(HudGolden, TheDisplayOverAStageMatchesTheGoldenImage)
{
    auto renderer = eng::SdlRenderer::Create({.headless = true});
    ASSERT_TRUE(renderer);
    const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
    renderer->SetSpriteLookup(
        [sprites = eng::FolderSpriteLookup(assets / "sprites"),
         root = eng::FolderSpriteLookup(assets)](std::string_view name)
        {
            if (auto file = sprites(name)) return file;
            return root(name);
        });
    renderer->SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    eng::TextEngine text;
    ASSERT_TRUE(text.IsReady());
    eng::SeededRandom random(7);
    eng::UiContext context{renderer.get(), &text, &random};
    const std::map<int, std::string> texts = EnglishTexts();
    const std::filesystem::path shot = std::filesystem::path(M3_BINARY_DIR) / "hud_stage.png";
    {
        test::PlayHarness h; // destroyed before the renderer: its labels free their textures through it
        const eng::Resources resources({{}, {}, assets});
        eng::TemplateLoader loader;
        eng::RegisterUiComponents(loader);
        const eng::UiLayouts layouts(resources, loader);
        auto made = layouts.Instantiate(h.Scene(), "ui/UI_ThreeMatch", nullptr);
        ASSERT_TRUE(made) << made.Error().message;
        const eng::Camera2D world({0.0f, 0.0f}, 5.9f);
        eng::Canvas& canvas = *made.Value()->Get<eng::Canvas>();
        canvas.context = &context;
        canvas.SetWorldCamera(world);
        m3::UI_ThreeMatch& hud = h.Scene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        hud.localize = [&texts](int id)
        {
            const auto it = texts.find(id);
            return it == texts.end() ? std::string("NULL") : it->second;
        };
        hud.stageNumber = [] { return 12; };
        hud.Build(*made.Value());
        hud.StartUI();
        canvas.Layout();

        // The play sees the display (the board sits under its top bar); the feeds below then set what it shows.
        h.Match().m_ui = &hud;
        std::string map;
        for (int y = 0; y < 9; ++y)
            map += (y == 0 || y == 8) ? "_ * * * * * * * _\n" : "* * * * * * * * *\n";
        ASSERT_TRUE(h.StartMap(map));

        hud.UI_Init();
        hud.starScores = {1000, 2600, 4000};
        hud.ScoreUIInit();
        hud.MissionInit({{m3::MissionType::OrderN, m3::MissionKind::Red, 14},
                         {m3::MissionType::OrderN, m3::MissionKind::Bomb_Line, 2},
                         {m3::MissionType::OrderN, m3::MissionKind::Cracker, 0}});
        hud.MoveCountSetting(17);
        hud.ScoreUpdate(1860);
        eng::Object& from = h.Scene().Create("burst");
        from.SetLocalPosition({-0.72f, -0.72f, 0.0f});
        hud.GetMissionItemAnim(from, 0, m3::MissionKind::Red, 2, false, {});
        for (int i = 0; i < 3; ++i)
            hud.ScoreText(60, {-1.44f + 0.72f * static_cast<float>(i), 0.72f, 0.0f}, m3::ColorType::RED);
        (void)hud.SetComboText(5);

        eng::DrawList list;
        h.Engine().draw = [&](eng::Scene& scene)
        {
            list.Clear();
            eng::DrawContext dc{
                list, [&](std::string_view name, int w, int pxh) { return renderer->LoadTexture(name, w, pxh); },
                world.PixelsPerUnit(), 1.0f};
            scene.Draw(dc);
            renderer->Draw(list, world, eng::Canvas::SceneUiCamera(scene));
        };
        h.Step(16); // the flight under way, the numbers risen, the count at its total, the praise shown
        const bool written = renderer->Screenshot(shot);
        h.Match().m_ui = &h.Ui();
        ASSERT_TRUE(written);
    }

    const HalfImage now = HalfImage::Load(shot, true);
    ASSERT_GT(now.width, 0) << "no screenshot at " << shot;
    const char* update = std::getenv("M3_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(now.Save(kGolden));
        GTEST_SKIP() << "golden image rewritten: " << kGolden;
    }
    const HalfImage golden = HalfImage::Load(kGolden, false);
    ASSERT_GT(golden.width, 0) << "no golden image; make it with M3_UPDATE_GOLDEN=1";
    ASSERT_EQ(now.width, golden.width);
    ASSERT_EQ(now.height, golden.height);
    long different = 0;
    int worst = 0;
    for (int p = 0; p < now.width * now.height; ++p)
    {
        int d = 0;
        for (int c = 0; c < 4; ++c)
        {
            const auto i = static_cast<std::size_t>(p * 4 + c);
            d = std::max(d, std::abs(now.rgba[i] - golden.rgba[i]));
        }
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++different;
    }
    const double share = static_cast<double>(different) / (now.width * now.height);
    EXPECT_LE(share, kMaxDifferentShare) << different << " pixels differ by more than " << kChannelTolerance
                                         << " (worst " << worst << "); see " << shot;
}

} // namespace
