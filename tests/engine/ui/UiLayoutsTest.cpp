/*
 * Checks that JSON layouts become object trees: what a good file yields, what message a broken one
 * gives, and that the layouts in the asset folder load. The fixture points its Resources at a
 * folder of its own, so a test calls Write first and then asks UiLayouts for the path without its
 * extension. Instantiate hands out a new copy under the canvas, while Template returns the one
 * inactive original kept in the scene.
 */
#include "engine/ui/UiLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace
{

namespace fs = std::filesystem;

// The window stretches over its parent with a size delta of -40 on both axes, so on a 540 x 960
// canvas it measures 540 - 40 = 500 by 960 - 40 = 920. The event of the state "In" sits at 0.5,
// exactly the clip's length, and is accepted; the BadClip case below puts one at 2 in a clip of
// length 1 and is refused.
constexpr const char* kWindow = R"({
  "name": "Window",
  "components": [
    {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}},
    {"type": "Image", "properties": {"sprite": "ui/panel", "type": "Sliced", "border": [8, 8, 8, 8]}}
  ],
  "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform", "properties": {"anchoredPosition": [0, 100], "sizeDelta": [300, 50]}},
      {"type": "Text", "properties": {"text": "Paused", "size": 32, "align": "Center"}}]},
    {"name": "Close", "components": [
      {"type": "RectTransform", "properties": {}},
      {"type": "Image", "properties": {}},
      {"type": "Button", "properties": {"interactable": false}},
      {"type": "Animator", "properties": {"defaultState": "In", "parameters": {"TO_TOP": false},
        "states": [{"name": "In", "clip": {"length": 0.5, "events": [{"time": 0.5, "function": "Shown"}]}},
                   {"name": "Out", "clip": {"length": 0.2}}],
        "transitions": [{"from": "*", "to": "Out", "conditions": {"TO_TOP": true}}]}}]}
  ]
})";

class UiLayoutsFixture : public ::testing::Test
{
protected:
    UiLayoutsFixture()
    {
        // A run that was cut short leaves its folder behind, so it is cleared here as well as in
        // the destructor. m_dir is already set, because member initialisers run before the
        // constructor's body.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "ui");
        eng::RegisterUiComponents(loader);
        canvas.Add<eng::Canvas>();
    }
    ~UiLayoutsFixture() override { fs::remove_all(m_dir); }
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a test asks for the layout.
        std::ofstream(m_dir / "ui" / (name + ".json"), std::ios::binary) << text;
    }

    // One folder per test: CTest runs the tests of this fixture in parallel processes.
    const fs::path m_dir =
        fs::path(M3_BINARY_DIR) / "ui_layouts_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Members are initialised in the order they are declared: this one needs m_dir, layouts needs
    // resources and loader, and canvas needs scene, so the order must stay.
    eng::Resources resources{{{}, {}, m_dir}};
    eng::TemplateLoader loader;
    eng::UiLayouts layouts{resources, loader};
    eng::Scene scene;
    eng::Object& canvas = scene.Create("Canvas");
};

TEST_F(UiLayoutsFixture, BuildsATemplateOnceAndCopiesIt)
{
    Write("Window", kWindow);
    auto a = layouts.Instantiate(scene, "ui/Window", &canvas);
    auto b = layouts.Instantiate(scene, "ui/Window", &canvas);
    ASSERT_TRUE(a) << a.Error().message;
    ASSERT_TRUE(b);
    EXPECT_NE(a.Value(), b.Value());
    // Two copies were made above, yet both calls give the same object: copying does not use the
    // template up.
    auto t1 = layouts.Template(scene, "ui/Window");
    auto t2 = layouts.Template(scene, "ui/Window");
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1.Value(), t2.Value());
    EXPECT_FALSE(t1.Value()->ActiveInHierarchy());

    eng::Object& w = *a.Value();
    EXPECT_EQ(w.Name(), "Window");
    EXPECT_TRUE(w.ActiveInHierarchy());
    EXPECT_EQ(w.Get<eng::RectTransform>()->Size(), (eng::Vec2{500, 920})); // stretched in the 540 x 960 canvas
    EXPECT_EQ(w.Get<eng::UiImage>()->type, eng::ImageType::Sliced);
    EXPECT_EQ(w.FindChild("Title")->Get<eng::UiText>()->Text(), "Paused");
    EXPECT_FLOAT_EQ(w.FindChild("Title")->LocalPosition().y, 100);
    eng::Object* close = w.FindChild("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->Get<eng::Button>()->interactable);
    eng::Animator* anim = close->Get<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsInState("In")); // played when the copy became active
    // The transition from "*" stays a single entry, although the animator has two states.
    EXPECT_EQ(anim->transitions.size(), 1u);
}

// One faulty layout and a part of the message it must give. The name is both the file's name and
// the label in failure output, so renaming a case means changing the path in wantInMessage too.
struct BrokenCase
{
    const char* name;
    const char* json;
    const char* wantInMessage;
};

TEST_F(UiLayoutsFixture, ErrorsNameTheFileAndTheObject)
{
    const BrokenCase cases[] = {
        {"UnknownType", R"({"name":"Root","children":[{"name":"Child","components":[{"type":"Imag"}]}]})",
         "ui/UnknownType.json: Root/Child: unknown component type \"Imag\""},
        {"Misspelt", R"({"name":"Root","children":[{"name":"Child","components":[
            {"type":"Image","properties":{"sprit":"x"}}]}]})",
         "ui/Misspelt.json: Root/Child: Image: unknown property \"sprit\""},
        {"BadName", R"({"name":"Root","components":[{"type":"Image","properties":{"type":"Tiled"}}]})",
         "ui/BadName.json: Root: Image: \"type\" must be one of Simple, Sliced, Filled, not \"Tiled\""},
        {"BadState", R"({"name":"Root","components":[{"type":"Animator","properties":{"defaultState":"Nope"}}]})",
         "ui/BadState.json: Root: Animator: \"defaultState\" names no state"},
        {"BadClip", R"({"name":"Root","components":[{"type":"Animator","properties":{"states":[
            {"name":"A","clip":{"length":1,"events":[{"time":2,"function":"F"}]}}]}}]})",
         "lies outside the clip"},
        {"NotJson", R"({"name":"Root",)", "ui/NotJson.json: not JSON"},
    };
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel level, std::string_view, std::string_view)
                            { warnings += level == eng::LogLevel::Warning; });
    for (const BrokenCase& c : cases)
    {
        Write(c.name, c.json);
        // Taken anew for each case, so objects left by an earlier one do not count against the
        // next.
        const std::size_t before = scene.ObjectCount();
        auto made = layouts.Instantiate(scene, std::string("ui/") + c.name, &canvas);
        ASSERT_FALSE(made) << c.name;
        EXPECT_NE(made.Error().message.find(c.wantInMessage), std::string::npos)
            << c.name << ": " << made.Error().message;
        scene.CommitPending();
        EXPECT_LE(scene.ObjectCount(), before + 1) << c.name; // at most the template store, made once
    }
    // Six broken files must give six warnings. The check stands before the missing file below, so
    // that load's logging is not part of the sum.
    EXPECT_EQ(warnings, static_cast<int>(std::size(cases)));
    auto missing = layouts.Instantiate(scene, "ui/Nowhere", &canvas);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().message.find("ui/Nowhere.json"), std::string::npos);
}

// Stands in for the game's own layout components, which the engine cannot know.
class GamePart final : public eng::ComponentT<GamePart>
{
};

TEST(UiLayoutAssets, EveryLayoutInTheAssetsLoads)
{
    const fs::path assets = fs::path(M3_SOURCE_DIR) / "assets";
    eng::Resources resources({{}, {}, assets});
    eng::TemplateLoader loader;
    eng::RegisterUiComponents(loader);
    // The windows' close-animation parts and the map bar's pulses and safe area (the game's layout tests load
    // them with the real ones).
    for (const char* part : {"Banner", "Child", "Parent", "ScaleAnimator", "AutoSetAnchorPosForIphonex"})
        loader.Register(
            part,
            [](const nlohmann::json&) -> eng::Result<std::unique_ptr<eng::Component>, std::string>
            { return eng::Result<std::unique_ptr<eng::Component>, std::string>(std::make_unique<GamePart>()); });
    const eng::UiLayouts layouts(resources, loader);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(assets / "ui"))
    {
        if (entry.path().extension() != ".json") continue;
        // A fresh scene for each file keeps the templates of one layout from being found while the
        // next is loaded.
        eng::Scene scene;
        const std::string path = "ui/" + entry.path().stem().string();
        auto made = layouts.Template(scene, path);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every layout that
        // fails.
        EXPECT_TRUE(made) << path << ": " << (made ? "" : made.Error().message);
        ++count;
    }
    // With no layout found the loop would check nothing and still pass; this makes an empty folder
    // a failure.
    EXPECT_GT(count, 0);
}

} // namespace
