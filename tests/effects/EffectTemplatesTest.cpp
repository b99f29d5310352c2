/*
 * Checks the effect templates stored as JSON assets, from loading to playing. The fixture hangs an
 * inactive container under the effect manager and registers the effect components with a loader;
 * each test then calls LoadEffectTemplates, which hands templates to the manager and reports a
 * count and a list of errors. On that base the tests check slots, sheets and sprites, play effects
 * until they are back in the pool, and load a damaged copy of the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/Util.h"
#include "effects/EffectTemplates.h"
#include "effects/ItemEffect.h"
#include "engine/core/Log.h"
#include "engine/scene/TemplateLoader.h"

namespace m3::test
{
namespace
{

namespace fs = std::filesystem;

const fs::path kTemplates = fs::path(M3_SOURCE_DIR) / "assets" / "templates" / "effects";
const fs::path kSprites = fs::path(M3_SOURCE_DIR) / "assets" / "sprites";

// Templates whose plays pass a colour index (colour - 1): six bundles.
const std::set<EffectTemplate> kColourIndexed{EffectTemplate::PF_DefaultPiece, EffectTemplate::PF_TimeBombEffect,
                                              EffectTemplate::PF_JellyBearEffect, EffectTemplate::PF_CrackerEffect,
                                              EffectTemplate::PF_ChameleonEffect};

struct LoadedEffects : EffectsFixture
{
    eng::TemplateLoader loader;
    // Must stay below loader: members are initialised in order of declaration, and MakeContainer
    // already registers components in loader.
    eng::Object& container = MakeContainer();

    eng::Object& MakeContainer()
    {
        eng::Object& c = scene.Create("EffectTemplates", &mgr.GetObject());
        c.SetActive(false);
        RegisterEffectComponents(loader, random);
        return c;
    }
};

TEST_F(LoadedEffects, EveryTemplateLoadsAndEverySlotFindsItsSystem)
{
    const EffectTemplateLoad load = LoadEffectTemplates(scene, loader, kTemplates, container, mgr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    EXPECT_EQ(load.loaded, 33);
    for (const auto& [which, name] : kEffectTemplateNames)
    {
        SCOPED_TRACE(std::string(name));
        eng::Object* t = mgr.Template(which);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Name(), name);
        EXPECT_FALSE(t->ActiveSelf()); // copies start inactive: nothing plays before it is asked to
        const ParticleManager* pm = t->Get<ParticleManager>();
        if (!pm) continue;
        ASSERT_GT(pm->SlotCount(), 0u);
        std::set<int> sheetSizes;
        for (std::size_t i = 0; i < pm->SlotCount(); ++i)
        {
            const eng::ParticleEmitter* s = pm->System(i);
            ASSERT_NE(s, nullptr) << "slot " << i;
            const eng::ParticleSystemDesc& d = s->System().Desc();
            EXPECT_TRUE(fs::exists(kSprites / (d.sprite + ".svg"))) << d.sprite;
            // Only slots below m_ImageBundleCnt count. With 12 frames in total and a bundle of 2,
            // say, a sheet in slot 0 or 1 must have 12 tiles, such as 4 by 3, and the set holds
            // just 12. Another size adds a second entry and no sheet leaves the set empty; both
            // fail below.
            if (d.textureSheet.enabled && i < static_cast<std::size_t>(pm->m_ImageBundleCnt))
                sheetSizes.insert(d.textureSheet.tilesX * d.textureSheet.tilesY);
        }
        if (pm->m_One_MatSystem)
        {
            // The systems that show a bundle's frames hold the whole sheet.
            EXPECT_EQ(sheetSizes, std::set<int>{pm->m_ImageTotalCnt});
            // max keeps a bundle count of 0 from dividing by zero. In the same example 12 / 2
            // gives 6 bundles, enough for colour indices 0 to 5.
            const int bundles = pm->m_ImageTotalCnt / std::max(1, pm->m_ImageBundleCnt);
            EXPECT_GE(bundles, kColourIndexed.contains(which) ? 6 : 1);
        }
    }
    const ItemEffect* sparkle = mgr.Template(EffectTemplate::PF_DefaultEffect)->Get<ItemEffect>();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->Shine() && sparkle->Ring() && sparkle->Powder() && sparkle->Flash());
}

TEST_F(LoadedEffects, EveryEffectPlaysWithoutComplaintAndReturnsToThePool)
{
    ASSERT_TRUE(LoadEffectTemplates(scene, loader, kTemplates, container, mgr).errors.empty());
    const bool before = Util::Debug::bLogError;
    Util::Debug::bLogError = true;
    std::vector<std::string> lines;
    {
        // The sink takes lines of whatever level, so even an informational one fails the test.
        // lines is declared outside this block and is still there after the sink is gone.
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        const eng::Vec3 p{0.72f, 1.44f, 0.0f};
        const std::vector<eng::Color> colors{mgr.PieceColor(ColorType::RED), mgr.PieceColor(ColorType::BLUE)};
        eng::Object& piece = scene.Create("piece", &field);
        for (ColorType c : {ColorType::RED, ColorType::ORANGE})
            mgr.PieceEffect(p, c);
        mgr.BombEffect(p);
        mgr.BombEffect(p, colors[0], 0.8f);
        mgr.BombBigEffect(p);
        mgr.BombBigEffect(p, colors);
        mgr.SpiralEffect(p);
        mgr.DonutEffect(p);
        mgr.SmokeEffect(p);
        mgr.JamEffect(p);
        mgr.JewelTreeEffect(p);
        mgr.ItemChangeEffect(p);
        mgr.BonusItemChangeEffect(p);
        mgr.ItemCombineEffect(p, &piece);
        mgr.BigBrustEffect(p);
        mgr.RainbowBrustEffect(p);
        mgr.RainbowBigBrustEffect(p);
        mgr.ItemSpecialEffect(p);
        // 0 and 5 are the first and last colour index of six bundles.
        for (int i : {0, 5})
        {
            mgr.TimeBombEffect(p, i);
            mgr.JellyBearEffect(p, i);
            mgr.CrackerEffect(p, i);
            mgr.ChameleonEffect(p, i);
        }
        for (int defence : {0, 1, 2})
        {
            mgr.WaferEffect(p, defence);
            mgr.BreadEffect(p, defence);
            mgr.LollyCageEffect(p, defence);
            mgr.IceCageEffect(p, defence);
            mgr.IceCreamEffect(p, defence);
            mgr.BottleEffect(p, defence);
            mgr.S_TreeEffect(p, defence);
            mgr.SteleHideEffect(p, defence);
        }
        mgr.CakeEffect(p, 0);
        ItemEffect* sparkle = mgr.GetDefaultEffect();
        ASSERT_NE(sparkle, nullptr);
        sparkle->Play(p, ItemEffectType::Shine, ColorType::GREEN, 1.0f);

        engine.Step();
        int drawn = 0;
        eng::DrawList list;
        eng::DrawContext ctx{list, nullptr};
        scene.Draw(ctx);
        drawn = static_cast<int>(list.Commands().size());
        EXPECT_GT(drawn, 100); // bursts of particles, not empty shells
        // 180 steps are 3 seconds at 60 steps a second, by which time the effects must be back.
        for (int i = 0; i < 60 * 3; ++i)
            engine.Step();
        // piece is itself an active child of the field, so only children with a ParticleManager
        // are judged here; whatever was attached to piece is looked at in the next loop.
        for (eng::Object* c : field.Children())
            EXPECT_FALSE(c->ActiveSelf() && c->Get<ParticleManager>()) << c->Name();
        for (eng::Object* c : piece.Children())
            EXPECT_FALSE(c->ActiveSelf()) << c->Name();
    }
    Util::Debug::bLogError = before;
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(LoadedEffects, ABrokenTemplateIsLeftOutAndTheOthersStillLoad)
{
    const fs::path dir = fs::path(M3_BINARY_DIR) / "effects_broken_templates";
    // Clears what an interrupted run may have left; copy_file reports an error when the target
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(kTemplates))
        fs::copy_file(e.path(), dir / e.path().filename());
    // The array and the object are never closed, so parsing fails. The temporary stream is closed
    // at the end of this statement, so the text is written out before the load.
    std::ofstream(dir / "PF_SmokeEffect.json", std::ios::trunc) << "{\"name\": \"PF_SmokeEffect\", \"children\": [";
    fs::remove(dir / "PF_JamEffect.json");

    const EffectTemplateLoad load = LoadEffectTemplates(scene, loader, dir, container, mgr);
    // 33 templates less the cut-off one and the removed one. The checks on errors also fix their
    // order: smoke before jam.
    EXPECT_EQ(load.loaded, 31);
    ASSERT_EQ(load.errors.size(), 2u);
    EXPECT_NE(load.errors[0].find("PF_SmokeEffect.json"), std::string::npos) << load.errors[0];
    EXPECT_NE(load.errors[1].find("PF_JamEffect.json"), std::string::npos) << load.errors[1];
    EXPECT_EQ(mgr.Template(EffectTemplate::PF_SmokeEffect), nullptr);
    mgr.SmokeEffect({}); // an effect without template is skipped
    mgr.PieceEffect({}, ColorType::RED);
    // The smoke call made nothing, so the active instance must come from PieceEffect, whose
    // template loaded despite the two failures.
    EXPECT_NE(Active(), nullptr);
    fs::remove_all(dir);
}

} // namespace
} // namespace m3::test
