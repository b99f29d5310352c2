/*
 * Builds the shipped menu on a bare engine with a save in memory, clicks its buttons by path and
 * reads the effect from the menu, the sound manager, the saved data and a list of requested window
 * ids. The steps depend on their order, since each click starts from the state the one before it
 * left.
 */
#include "ui/screens/MenuLayout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/MenuManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "core/SoundManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"

namespace
{

// The shipped menu layout binds every button to its operation: the icon fans the buttons out, the music
// button flips the switch with its covers and saves it, the window buttons ask for their windows.
TEST(MenuLayout, TheShippedMenuBindsItsButtonsToTheMenusOperations)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    const eng::Resources resources({{}, {}, M3_SOURCE_DIR "/assets"});
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    const eng::UiLayouts layouts(resources, loader);
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs(store, m3::test::TestSecrets());
    eng::Scene& scene = engine.GetScene();
    m3::GameManager& game = scene.Create("GameManager").Add<m3::GameManager>();
    game.prefs = &prefs;
    game.GameDataLoad();
    m3::SoundManager* sound = m3::SoundManager::Instance();
    std::vector<std::string> windows;
    m3::MenuManager* menu = m3::MenuLayout::Build(scene, layouts, nullptr, nullptr, game, *sound,
                                                  [&](std::string_view id) { windows.emplace_back(id); });
    ASSERT_NE(menu, nullptr);
    eng::Object& root = menu->GetObject();
    const auto at = [&root](const char* path) -> eng::Object&
    {
        eng::Object* o = root.FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        // The root stands in for a missing object, so a wrong path is reported as a failure and
        // does not end in a null dereference.
        return o ? *o : root;
    };
    const auto click = [&](const char* path)
    {
        eng::Button* b = at(path).Get<eng::Button>();
        // An ASSERT in a lambda leaves just the lambda: the test is marked failed but its body
        // goes on with the next click.
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    };
    ASSERT_EQ(menu->m_OptionObjs.size(), 5u);
    EXPECT_FALSE(at("Fan").ActiveSelf());
    EXPECT_TRUE(at("Fan/Music/On").ActiveSelf());
    EXPECT_FALSE(at("Fan/Music/Off").ActiveSelf());

    click("MenuIcon");
    EXPECT_TRUE(menu->isOpen);
    EXPECT_TRUE(at("Fan").ActiveSelf());
    // Forty frames let the opening movement end, so that the exact resting values can be compared.
    for (int i = 0; i < 40; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(at("Fan/GameCenter").LocalPosition().y, 600.0f);
    EXPECT_FLOAT_EQ(at("MenuIcon/Icon").LocalEuler().z, 180.0f);

    click("Fan/Music");
    EXPECT_FALSE(sound->isBGM);
    EXPECT_TRUE(at("Fan/Music/Off").ActiveSelf());
    EXPECT_FALSE(at("Fan/Music/On").ActiveSelf());
    // Loaded afresh from the prefs, so a flip held in the sound manager alone would not pass.
    EXPECT_FALSE(m3::GameData::LoadData(prefs)->gameOption.Bg_Snd);
    click("Fan/Effect");
    EXPECT_FALSE(sound->isEffect);

    click("Fan/Shop");
    click("Fan/Option");
    click("Fan/GameCenter");
    click("Exit");
    EXPECT_EQ(windows,
              (std::vector<std::string>{"shop_window", "option_window", "game_center_window", "game_quit_window"}));
    // The flag is down straight after the clicks, while the fan is looked at once it has had forty
    // frames to close.
    EXPECT_FALSE(menu->isOpen);
    for (int i = 0; i < 40; ++i)
        engine.Step();
    EXPECT_FALSE(at("Fan").ActiveSelf());
}

} // namespace
