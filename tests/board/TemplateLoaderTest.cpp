// The generic template loader is tested here, next to the play templates it loads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/PlayTemplates.h"
#include "effects/EffectTemplates.h"
#include "engine/core/Random.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/UiComponents.h"

namespace
{

// A component with one property, to see factories and the order of hooks.
class Probe final : public eng::ComponentT<Probe>
{
public:
    int value = 0;
    // Filled in by OnCreated, so it tells how many children existed when the component was made; 0
    // on a parent would mean its components came first.
    std::size_t childrenAtCreation = 0;
    int activations = 0;
    void OnCreated() override { childrenAtCreation = GetObject().Children().size(); }
    void OnActivated() override { ++activations; }
};

// Adds Probe to the types a new loader already knows. The factory reads its properties, calls
// Finish, and returns either the component or the reader's error text as a failure.
eng::TemplateLoader LoaderWithProbe()
{
    eng::TemplateLoader loader;
    loader.Register("Probe",
                    [](const nlohmann::json& p) -> eng::Result<std::unique_ptr<eng::Component>, std::string>
                    {
                        auto c = std::make_unique<Probe>();
                        eng::PropertyReader r(p);
                        r.Read("value", c->value);
                        // Finish reports a wrong type as well as a leftover key, so the result of
                        // Read above needs no check of its own. On failure c is destroyed with the
                        // lambda's scope.
                        if (!r.Finish())
                            return eng::Result<std::unique_ptr<eng::Component>, std::string>::Fail(r.Error());
                        return eng::Result<std::unique_ptr<eng::Component>, std::string>(std::move(c));
                    });
    return loader;
}

// Follows the order of building: children, then the parent's components, then one activation for
// the finished tree. Collider and SpriteRenderer are not registered here, so they must come with
// the loader.
TEST(TemplateLoader, BuildsTheTreeWithTransformsComponentsAndActivity)
{
    eng::Scene scene;
    const auto loader = LoaderWithProbe();
    const char* text = R"({
        "name": "root",
        "transform": {"position": [1, 2, 3], "euler": [0, 0, 90], "scale": [2, 2, 1]},
        "components": [{"type": "Probe", "properties": {"value": 7}}, {"type": "Collider", "properties": {"size": [0.5, 0.25]}}],
        "children": [
            {"name": "sprite", "components": [{"type": "SpriteRenderer", "properties": {"sprite": "a/b", "color": [1, 0, 0]}}]},
            {"name": "hidden", "active": false}
        ]
    })";
    auto made = loader.LoadText(scene, text, "probe.json", nullptr);
    ASSERT_TRUE(made.Ok()) << made.Error().message;
    eng::Object& root = *made.Value();
    EXPECT_EQ(root.LocalPosition(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(root.LocalEuler(), (eng::Vec3{0, 0, 90}));
    EXPECT_EQ(root.LocalScale(), (eng::Vec3{2, 2, 1}));
    const Probe* probe = root.Get<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->childrenAtCreation, 2u); // children first, so a component sees them when it is made
    EXPECT_EQ(probe->activations, 1);         // activated once, when the whole object is ready
    EXPECT_FLOAT_EQ(root.Get<eng::Collider>()->size.y, 0.25f);
    const auto* sprite = root.FindChild("sprite")->Get<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, "a/b");
    // The template gives three numbers, which leaves alpha at 1.
    EXPECT_EQ(sprite->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_FALSE(root.FindChild("hidden")->ActiveSelf());
    EXPECT_TRUE(root.ActiveSelf());
}

// The cases fail at different depths, and the message must give the file, then the path of the
// object where there is one, then the cause. In the a/b case the fault lies in the child, and the
// parent has to go with it.
TEST(TemplateLoader, ErrorsNameTheFileAndTheObjectAndLeaveNothingBehind)
{
    struct Case
    {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{", "probe.json: not JSON"},
        {R"({"components": []})", "probe.json: an object needs a non-empty \"name\""},
        {R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]})",
         "probe.json: a/b: unknown component type \"Nope\""},
        {R"({"name": "a", "components": [{"type": "Probe", "properties": {"value": "x"}}]})",
         "probe.json: a: Probe: \"value\" must be an integer"},
        {R"({"name": "a", "transform": {"position": [1, 2]}})", "probe.json: a: \"position\""},
        {R"({"name": "a", "active": 1})", "probe.json: a: \"active\" must be true or false"},
    };
    for (const Case& c : cases)
    {
        eng::Scene scene;
        const auto loader = LoaderWithProbe();
        auto made = loader.LoadText(scene, c.text, "probe.json", nullptr);
        ASSERT_FALSE(made.Ok()) << c.text;
        EXPECT_NE(made.Error().message.find(c.mentions), std::string::npos) << made.Error().message;
        // The count is taken after pending changes are applied, so an object still waiting to
        // enter or leave the scene cannot distort it.
        scene.CommitPending();
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.text;
    }
}

// The failure comes back as a Result whose message holds the path asked for, so the caller can
// report which file was missing.
TEST(TemplateLoader, AMissingFileIsAnErrorNotACrash)
{
    eng::Scene scene;
    eng::TemplateLoader loader;
    auto made = loader.LoadFile(scene, "/nonexistent/x.json", nullptr);
    ASSERT_FALSE(made.Ok());
    EXPECT_NE(made.Error().message.find("/nonexistent/x.json"), std::string::npos);
}

// Each Read or Take makes its key known, even when the key is absent, and Finish refuses any key
// that was never asked for. So sprit is caught while sprite keeps its default. The error lists the
// known keys alphabetically, not in the order they were asked for.
TEST(PropertyReader, ReadsWhatItIsAskedAndRefusesTheRest)
{
    // nlohmann turns a braced list of pairs that each start with a string into an object, while
    // {2.0, 3.0} becomes an array of two numbers.
    const nlohmann::json props = {{"size", {2.0, 3.0}}, {"tag", 4}, {"sprit", "gem"}, {"extra", nullptr}};
    eng::PropertyReader r(props);
    eng::Vec2 size;
    int tag = 0;
    std::string sprite = "keep";
    EXPECT_TRUE(r.Read("size", size));
    EXPECT_TRUE(r.Read("tag", tag));
    EXPECT_TRUE(r.Read("sprite", sprite)); // absent: the value stays
    // Take gives a pointer to the raw value, so a key that is present with a JSON null still
    // yields a non-null pointer.
    EXPECT_TRUE(r.Take("extra") != nullptr);
    EXPECT_FALSE(r.Finish());
    EXPECT_EQ(r.Error(), "unknown property \"sprit\" (known: extra, size, sprite, tag)");
    EXPECT_EQ(size, (eng::Vec2{2.0f, 3.0f}));
    EXPECT_EQ(tag, 4);
    EXPECT_EQ(sprite, "keep");

    // A wrong type is the error that stays; later reads do nothing.
    const nlohmann::json wrongType{{"tag", "four"}, {"size", {1.0, 1.0}}};
    eng::PropertyReader bad(wrongType);
    EXPECT_FALSE(bad.Read("tag", tag));
    eng::Vec2 untouched{9.0f, 9.0f};
    EXPECT_FALSE(bad.Read("size", untouched));
    EXPECT_EQ(untouched, (eng::Vec2{9.0f, 9.0f}));
    EXPECT_FALSE(bad.Finish());
    EXPECT_EQ(bad.Error(), "\"tag\" must be an integer");

    // An empty object has no key left over, so Finish succeeds; an empty array has none either,
    // but is refused for not being an object.
    const nlohmann::json empty = nlohmann::json::object();
    eng::PropertyReader none(empty);
    EXPECT_TRUE(none.Finish());
    const nlohmann::json list = nlohmann::json::array();
    eng::PropertyReader notAnObject(list);
    EXPECT_FALSE(notAnObject.Finish());
}

// A misspelt key in a template of any of the three registrars, or in the template's own structure, fails the load
// with a message that names the key and the object, instead of a default that silently wins.
TEST(TemplateLoader, AMisspeltKeyFailsTheLoadWithAClearError)
{
    // One scene and one loader serve all the cases, so the correct template at the end also shows
    // that the failed loads left them usable.
    eng::Scene scene;
    eng::TemplateLoader loader;
    eng::SeededRandom random(1);
    m3::RegisterPlayComponents(loader);
    m3::RegisterEffectComponents(loader, random);
    eng::RegisterUiComponents(loader);
    struct Case
    {
        const char* json;
        const char* expected; // part of the error
    };
    const Case cases[] = {
        {R"({"name":"N","components":[{"type":"NormalItem","properties":{"CreatScore":10}}]})",
         "t.json: N: NormalItem: unknown property \"CreatScore\""},
        {R"({"name":"P","components":[{"type":"CreatorPanel","properties":{"rotaton":[0,0,90]}}]})",
         "unknown property \"rotaton\""},
        {R"({"name":"B","components":[{"type":"Board","properties":{"size":1}}]})",
         "Board: unknown property \"size\" (it takes none)"},
        {R"({"name":"E","components":[{"type":"ParticleShadow","properties":{"m_Hieght":1}}]})",
         "ParticleShadow: unknown property \"m_Hieght\""},
        {R"({"name":"S","components":[{"type":"PlayEffectSound","properties":{"Clip":"hit"}}]})",
         "unknown property \"Clip\""},
        {R"({"name":"U","components":[{"type":"Image","properties":{"colour":[1,1,1]}}]})",
         "Image: unknown property \"colour\""},
        {R"({"name":"R","components":[{"type":"SpriteRenderer","properties":{"sprit":"gem"}}]})",
         "SpriteRenderer: unknown property \"sprit\""},
        {R"({"name":"O","compnents":[]})", "O: unknown key \"compnents\""},
        {R"({"name":"T","transform":{"postion":[0,0,0]}})", "T: unknown transform key \"postion\""},
        {R"({"name":"C","components":[{"type":"Collider","propreties":{}}]})", "Collider: unknown key \"propreties\""},
        {R"({"name":"K","children":[{"name":"inner","components":[{"type":"NormalItem","properties":{"Drops":true}}]}]})",
         "K/inner: NormalItem: unknown property \"Drops\""},
    };
    for (const Case& c : cases)
    {
        auto made = loader.LoadText(scene, c.json, "t.json", nullptr);
        ASSERT_FALSE(made.Ok()) << c.json;
        EXPECT_NE(made.Error().message.find(c.expected), std::string::npos) << made.Error().message;
    }
    // The same templates spelt right load.
    EXPECT_TRUE(loader
                    .LoadText(scene,
                              R"({"name":"N","components":[{"type":"NormalItem","properties":{"CreateScore":10}}]})",
                              "t.json", nullptr)
                    .Ok());
}

TEST(PlayTemplates, EveryShippedTemplateLoadsWithItsComponent)
{
    eng::Scene scene;
    eng::TemplateLoader loader;
    eng::SeededRandom random(1);
    // A shipped template may name a component from any of these registrars, and an unknown type
    // fails the load, so a new registrar used by the templates must be added here too.
    m3::RegisterPlayComponents(loader);
    m3::RegisterEffectComponents(loader, random); // panels carry particles and frame animations, as in the play
    eng::RegisterUiComponents(loader);
    const std::filesystem::path root = std::string(M3_SOURCE_DIR) + "/assets/templates";
    eng::RegisterSkeletonRenderer(loader, root / "skeletons");
    int files = 0;
    for (const char* folder : {"board", "pieces", "panels"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        {
            auto made = loader.LoadFile(scene, entry.path(), nullptr);
            // An expect instead of an assert, so one run reports every template that fails to
            // load.
            EXPECT_TRUE(made.Ok()) << (made.Ok() ? "" : made.Error().message);
            ++files;
        }
    // Without a lower bound the test would pass on empty folders, having checked nothing.
    EXPECT_GT(files, 60);
}

} // namespace

namespace
{

// Walks the JSON depth first and gathers the names found under four keys, each holding one name or
// an array of names. The recursion into a value already gathered adds nothing, because a plain
// string ends the walk: {"sprite": "a/b"} gives a/b once. Names used by several nodes are kept as
// repeats.
void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out)
{
    if (node.is_object())
    {
        for (const auto& [key, value] : node.items())
        {
            if ((key == "sprite" || key == "List_Sprite" || key == "List_KindSprite" || key == "m_dropDirections"))
            {
                if (value.is_string()) out.push_back(value.get<std::string>());
                // get throws on an element that is not a string, so an array under these keys may
                // hold names alone.
                if (value.is_array())
                    for (const auto& v : value)
                        out.push_back(v.get<std::string>());
            }
            CollectSprites(value, out);
        }
    }
    else if (node.is_array())
    {
        for (const auto& v : node)
            CollectSprites(v, out);
    }
}

// Reads the templates as plain JSON, so it needs no scene and no registered components. The name
// a/b must exist as sprites/a/b.svg under assets.
TEST(PlayTemplates, EverySpriteATemplateNamesExists)
{
    const std::filesystem::path root = std::string(M3_SOURCE_DIR) + "/assets";
    std::vector<std::string> names;
    for (const char* folder : {"board", "pieces", "panels"})
        for (const auto& entry : std::filesystem::directory_iterator(root / "templates" / folder))
        {
            std::ifstream in(entry.path());
            CollectSprites(nlohmann::json::parse(in), names);
        }
    // Stops the test from passing with next to nothing checked, for example after a key is renamed
    // and CollectSprites no longer finds it. Repeats and empty names count towards the 100.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names)
    {
        // Without this skip an empty name would be looked up as a file called .svg.
        if (name.empty()) continue;
        EXPECT_TRUE(std::filesystem::exists(root / "sprites" / (name + ".svg"))) << name;
    }
}

} // namespace
