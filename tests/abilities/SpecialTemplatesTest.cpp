/*
 * Checks the shipped JSON templates of the special pieces against the components that use them.
 * Load puts a kind's parts under the "sprite" child of its piece template, runs the result through
 * the real template loader and returns an instance. One test then looks at the pointers the piece
 * components hold; the other reads the parts file alone and looks for the picture behind each
 * sprite name. Both take the kind as a string that is also the file name.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "abilities/AbilityFixture.h"
#include "board/PlayTemplates.h"
#include "effects/EffectTemplates.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/FrameAnimator.h"
#include "engine/ui/UiComponents.h"
#include "pieces/ButterFlyItem.h"
#include "pieces/JellyBearItem.h"
#include "pieces/JellyMon.h"

namespace m3::test
{
namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(M3_SOURCE_DIR) / "assets";

// Does not throw on bad input. A missing file leaves the text empty, and empty or broken text
// parses to a discarded value, which callers can test with is_discarded.
json ReadJson(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// Walks the tree depth first and keeps duplicates. {"sprite": "a", "frames": ["b", "c"],
// "children": [{"sprite": "d"}]} yields a, b, c, d. A discarded value is neither object nor array
// and adds nothing.
void CollectSprites(const json& node, std::vector<std::string>& out)
{
    if (node.is_object())
    {
        for (const char* key : {"sprite"})
            if (auto it = node.find(key); it != node.end() && it->is_string()) out.push_back(it->get<std::string>());
        if (auto it = node.find("frames"); it != node.end() && it->is_array())
            for (const json& f : *it)
                out.push_back(f.get<std::string>());
        // This visits "sprite" and "frames" again, but plain strings are ignored by the recursion,
        // so no name is added twice.
        for (const auto& [key, value] : node.items())
            CollectSprites(value, out);
    }
    else if (node.is_array())
    {
        for (const json& v : node)
            CollectSprites(v, out);
    }
}

// The special parts put into the piece template the way the game's templates carry them: under "sprite".
class SpecialTemplates : public AbilityFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    // Returns null when the loader refuses the merged template. The checks are EXPECT and
    // ADD_FAILURE because GoogleTest's ASSERT macros work just in functions that return void.
    eng::Object* Load(const std::string& kind)
    {
        // Component types have to be known to the loader before LoadText meets their names in the
        // template.
        RegisterPlayComponents(loader);
        eng::RegisterSkeletonRenderer(loader, kAssets / "templates" / "skeletons");
        RegisterEffectComponents(loader, random);
        eng::RegisterUiComponents(loader);
        json piece = ReadJson(kAssets / "templates" / "pieces" / (kind + ".json"));
        const json parts = ReadJson(kAssets / "templates" / "specials" / (kind + ".json"));
        EXPECT_FALSE(piece.is_discarded() || parts.is_discarded()) << kind;
        // The "kind" inside the file must match the file's name, which catches a parts file copied
        // from another kind and not adjusted.
        EXPECT_EQ(parts.value("kind", ""), kind);
        bool merged = false;
        // Looks at direct children alone. The parts are appended, so what the "sprite" child
        // already holds keeps its place in front.
        for (json& child : piece["children"])
            if (child.value("name", "") == "sprite")
            {
                for (const json& part : parts["children"])
                    child["children"].push_back(part);
                merged = true;
            }
        EXPECT_TRUE(merged) << kind << ": the piece template has no \"sprite\" child";
        auto loaded = loader.LoadText(scene, piece.dump(), kind, templates);
        if (!loaded)
        {
            ADD_FAILURE() << loaded.Error().message;
            return nullptr;
        }
        return &scene.Instantiate(*loaded.Value(), field, false);
    }
    eng::TemplateLoader loader;
};

TEST_P(SpecialTemplates, PieceFindsEveryPartItDrives)
{
    const std::string kind = GetParam();
    eng::Object* o = Load(kind);
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    const eng::ParticleEmitter* light = nullptr;
    // Stays true when one of the four glowing kinds matched, even if its Light is null. A missing
    // glow therefore fails below instead of passing as a kind without one.
    bool glows = true;
    if (auto* x = o->Get<LineXItem>())
        light = x->Light;
    else if (auto* y = o->Get<LineYItem>())
        light = y->Light;
    else if (auto* c = o->Get<LineCItem>())
        light = c->Light;
    else if (auto* b = o->Get<BombItem>())
        light = b->Light;
    else
        glows = false;
    if (glows)
    {
        ASSERT_NE(light, nullptr) << kind;
        // The product is compared, so a 6 by 1 sheet and a 3 by 2 sheet both fit.
        EXPECT_EQ(light->System().Desc().textureSheet.tilesX * light->System().Desc().textureSheet.tilesY, 6)
            << "one frame per colour";
    }
    if (auto* rainbow = o->Get<RainbowItem>())
    {
        EXPECT_NE(rainbow->m_AuraEffect, nullptr);
        EXPECT_NE(rainbow->m_spriteAni1, nullptr);
        EXPECT_NE(rainbow->m_spriteAni2, nullptr);
        ASSERT_NE(rainbow->m_Effect, nullptr);
        EXPECT_FALSE(rainbow->m_Effect->ActiveSelf()) << "shown only while the ability runs";
    }
    if (auto* ghost = o->Get<GhostItem>())
    {
        ASSERT_NE(ghost->m_animation, nullptr);
        // The animation must not start by itself when the object is switched on.
        EXPECT_FALSE(ghost->m_animation->playOnEnable);
        EXPECT_NE(ghost->m_shadow, nullptr);
        EXPECT_NE(ghost->m_Effect, nullptr);
        EXPECT_EQ(ghost->m_startPos.size(), 3u);
    }
    // The creatures draw a skeleton; their flat sprite stays, hidden, for what reads it.
    eng::SkeletonRenderer* body = nullptr;
    // Stays null for JellyBear, which has no shadow to check here.
    eng::SkeletonRenderer* shadow = nullptr;
    if (auto* b = o->Get<ButterFlyItem>())
    {
        body = b->m_animation;
        shadow = b->m_shadow;
        EXPECT_NE(b->Light, nullptr);
        EXPECT_NE(b->Effect, nullptr);
    }
    if (auto* bear = o->Get<JellyBearItem>())
    {
        body = bear->m_animation;
        EXPECT_NE(bear->AnimEffect, nullptr);
        EXPECT_NE(bear->Effect, nullptr);
    }
    if (auto* mon = o->Get<JellyMon>())
    {
        body = mon->m_animation;
        shadow = mon->m_shadow;
        ASSERT_NE(mon->m_Actor, nullptr);
        // A null body is turned into a null parent, which cannot equal the actor asserted above,
        // so the check fails without dereferencing it.
        EXPECT_EQ(body ? body->GetObject().Parent() : nullptr, mon->m_Actor) << "the body turns with the actor";
        EXPECT_NE(mon->TouchEffect, nullptr);
        EXPECT_NE(mon->TutorialEffect, nullptr);
    }
    // Asks for the kind again instead of testing `body`, so a creature whose skeleton was not
    // found fails here and is not skipped.
    if (o->Get<ButterFlyItem>() || o->Get<JellyBearItem>() || o->Get<JellyMon>())
    {
        ASSERT_NE(body, nullptr) << kind;
        EXPECT_TRUE(body->GetObject().ActiveSelf());
        if (shadow)
        {
            EXPECT_FALSE(shadow->GetObject().ActiveSelf()) << "a shadow shows only on shadow copies";
        }
        auto* piece = o->Get<Item>();
        ASSERT_NE(piece->m_SpriteRender, nullptr);
        EXPECT_FALSE(piece->m_SpriteRender->visible);
    }
    auto* item = o->Get<Item>();
    ASSERT_NE(item, nullptr);
    // The parts hang below "sprite" and may carry pictures of their own; the piece must still hold
    // the one on "sprite" itself. A null renderer compares as an empty name and fails.
    EXPECT_EQ(item->m_SpriteRender ? item->m_SpriteRender->GetObject().Name() : "", "sprite")
        << "the parts never take the place of the piece's own picture";
}

TEST_P(SpecialTemplates, EverySpriteOfThePartsExists)
{
    const json parts = ReadJson(kAssets / "templates" / "specials" / (std::string(GetParam()) + ".json"));
    std::vector<std::string> sprites;
    CollectSprites(parts, sprites);
    // Without this an unreadable parts file would pass, since the loop below would have nothing to
    // look at.
    EXPECT_FALSE(sprites.empty());
    for (const std::string& s : sprites)
        EXPECT_TRUE(fs::exists(kAssets / "sprites" / (s + ".svg"))) << s;
}

// A new kind needs a file of this name under both templates/pieces and templates/specials.
INSTANTIATE_TEST_SUITE_P(Pieces, SpecialTemplates,
                         ::testing::Values("Line_X", "Line_Y", "Line_C", "Bomb", "Rainbow", "Ghost", "Butterfly",
                                           "JellyBear", "JellyMon"));

} // namespace
} // namespace m3::test
