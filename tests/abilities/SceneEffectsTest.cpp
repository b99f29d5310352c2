/*
 * Checks the scene effects against the effect templates in the asset folder, loaded into a real
 * effect manager. A test fires an effect, directly or by bursting a bomb, and then looks for the
 * active object that carries the template's name. Time moves only when the test runs it, so
 * position, tint and the return to the pool are read at chosen moments. An effect that is over is
 * recognised by its object being inactive.
 */
#include "abilities/SceneEffects.h"

#include <filesystem>

#include "abilities/AbilityFixture.h"
#include "effects/EffectManager.h"
#include "effects/EffectTemplates.h"
#include "effects/RainbowConvertEffect.h"
#include "effects/TwinLineEffect.h"
#include "engine/scene/TemplateLoader.h"

namespace m3::test
{
namespace
{

class SceneEffectsTest : public AbilityFixture
{
protected:
    // The order matters: the manager needs the base fixture's field, the container hangs under the
    // manager, and the component types are registered before the loader reads templates that use
    // them. A failed assert here makes gtest skip the test body.
    void SetUp() override
    {
        AbilityFixture::SetUp();
        manager = &scene.Create("EffectManager").Add<EffectManager>();
        manager->SetGameField(field);
        eng::Object& container = scene.Create("EffectTemplates", &manager->GetObject());
        // Children of an inactive container are inactive in the hierarchy, so templates kept here
        // don't count as effects on show.
        container.SetActive(false);
        RegisterEffectComponents(loader, random);
        const auto folder = std::filesystem::path(M3_SOURCE_DIR) / "assets" / "templates" / "effects";
        ASSERT_TRUE(LoadEffectTemplates(scene, loader, folder, container, *manager).errors.empty());
    }

    // The one active instance of a template under the game field; null when none is out.
    [[nodiscard]] eng::Object* Out(EffectTemplate which) const
    {
        // With several matches the last one in scene order is returned, so a non-null result
        // doesn't prove there is exactly one.
        eng::Object* found = nullptr;
        for (eng::Object* o : scene.Objects())
            if (o && o->ActiveInHierarchy() && o->Name() == EffectTemplateName(which) && o != manager->Template(which))
                found = o;
        return found;
    }

    eng::TemplateLoader loader;
    EffectManager* manager = nullptr;
    // Built from the scene alone, before SetUp creates the manager, so the manager has to be found
    // later than construction.
    SceneEffects shots{scene};
};

TEST_F(SceneEffectsTest, RowShotSlidesItsHalvesApartInThePieceColourAndGoesBack)
{
    shots.LineXEffect({1.0f, -2.0f, 0.0f}, ColorType::GREEN, 1.0f);
    eng::Object* shot = Out(EffectTemplate::PF_TwinLineEffect);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->WorldPosition(), (eng::Vec3{1.0f, -2.0f, TwinLineEffect::kDepth}));
    EXPECT_TRUE(shot->FindChild("Line0")->ActiveSelf());
    for (const char* other : {"Line1", "Line2", "Line3"})
        EXPECT_FALSE(shot->FindChild(other)->ActiveSelf()) << other;
    EXPECT_EQ(shot->FindChild("Line0/alpha")->Get<eng::SpriteRenderer>()->sprite, "fx/line_green")
        << "the line sprite of the piece colour";
    const eng::Color green = manager->PieceColor(ColorType::GREEN);
    EXPECT_FLOAT_EQ(shot->FindChild("Line0/alpha/Trail")->Get<eng::SpriteRenderer>()->color.g, green.g);

    // Out-sine at half of the 1 s slide gives sin(45°), about 0.71 of the way, where a linear
    // slide would give 0.5.
    RunSeconds(0.5f);
    EXPECT_GT(shot->FindChild("Line0/alpha")->LocalPosition().y, 5.0f) << "out-sine: most of the way at half time";
    EXPECT_LT(shot->FindChild("Line0/beta")->LocalPosition().y, -5.0f);
    RunSeconds(0.55f);
    EXPECT_FALSE(shot->FindChild("Line0")->ActiveSelf()) << "hidden when the slide is over";
    EXPECT_TRUE(shot->ActiveSelf()) << "stays out a moment after the slide";
    // The clock already stands at 1.05 s, 0.05 s past the slide's end, so adding the full delay
    // lands just after the return.
    RunSeconds(TwinLineEffect::kReturnDelay);
    EXPECT_FALSE(shot->ActiveSelf()) << "back in the pool";
}

TEST_F(SceneEffectsTest, CrossShotShowsBothDiagonalsOnly)
{
    shots.LineCEffect({}, ColorType::RED, 0.8f);
    eng::Object* shot = Out(EffectTemplate::PF_TwinLineEffect);
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->FindChild("Line0")->ActiveSelf());
    EXPECT_FALSE(shot->FindChild("Line1")->ActiveSelf());
    EXPECT_TRUE(shot->FindChild("Line2")->ActiveSelf());
    EXPECT_TRUE(shot->FindChild("Line3")->ActiveSelf());
    // A scale other than 1 is passed so that this check can tell an applied scale from an
    // untouched one.
    EXPECT_FLOAT_EQ(shot->FindChild("Line3/beta")->LocalScale().x, 0.8f);
}

TEST_F(SceneEffectsTest, LightningAndGhostShotComeFromTheirTemplates)
{
    Item* from = Put(1, 1, ItemType::Rainbow, ColorType::None);
    Item* to = Put(6, 3, ItemType::Normal, ColorType::RED);
    shots.LightningEffect(from->GetObject(), to->GetObject(), 0.4f, 0.4f, IAbilityEffects::kPlayWorldModule);
    eng::Object* bolt = Out(EffectTemplate::PF_RainbowConvertEffect);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->Get<RainbowConvertEffect>()->linePointCount, 3);
    Item* ghost = Put(4, 4, ItemType::Ghost, ColorType::None);
    shots.GhostEffect(*ghost, to->GetObject(), 1.0f);
    eng::Object* shot = Out(EffectTemplate::PF_GhostEffect);
    ASSERT_NE(shot, nullptr);
    RunSeconds(0.55f);
    EXPECT_NEAR(shot->WorldPosition().x, to->GetObject().WorldPosition().x, 1e-3f) << "landed on its piece";
    // This brings the clock to 1.05 s, past the ghost shot's 1 s and the bolt's 0.4 + 0.3 = 0.7 s.
    RunSeconds(0.5f);
    EXPECT_FALSE(shot->ActiveSelf());
    EXPECT_FALSE(bolt->ActiveSelf()) << "the bolt is back 0.3 s after its time";
}

TEST_F(SceneEffectsTest, BlinkCoversTheSpriteFromDarkAndLeavesAfterItsTime)
{
    Item* bomb = Put(2, 2, ItemType::Bomb, ColorType::BLUE);
    bomb->m_SpriteRender->sprite = "pieces/bomb_blue";
    shots.SignEffect(*bomb->m_SpriteRender, 0.5f, 1.0f);
    eng::Object* blink = Out(EffectTemplate::PF_SignEffect);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->Parent(), &bomb->m_SpriteRender->GetObject()) << "it follows the piece";
    const auto* sprite = blink->Get<eng::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "pieces/bomb_blue");
    // Read before any time runs, so this is the starting tint.
    EXPECT_FLOAT_EQ(sprite->color.r, 0.0f);
    RunSeconds(0.45f);
    EXPECT_TRUE(blink->ActiveInHierarchy());
    // The two runs bracket the 0.5 s duration: still out at 0.45 s, gone at 0.55 s.
    RunSeconds(0.1f);
    // ActiveSelf shows that the blink itself was switched off, not merely hidden by an inactive
    // parent.
    EXPECT_FALSE(blink->ActiveSelf());
}

TEST_F(SceneEffectsTest, UnwiredAbilitiesShowTheirEffectsThroughTheScenesManager)
{
    abilities->m_EffectMgr = nullptr;
    Item* bomb = Put(4, 4, ItemType::Bomb, ColorType::YELLOW);
    bomb->Brust([] {});
    // The moment must fall while both effects are still out, since Out gives null once they are
    // back in the pool.
    RunSeconds(0.65f);
    EXPECT_NE(Out(EffectTemplate::PF_BombEffect), nullptr);
    EXPECT_NE(Out(EffectTemplate::PF_DefaultPiece), nullptr);
}

TEST_F(SceneEffectsTest, WithoutEffectManagerNothingIsShown)
{
    scene.Destroy(manager->GetObject());
    Step();
    shots.LineXEffect({}, ColorType::RED, 1.0f);
    // No expectation follows for the bomb effect; the call only has to return without a manager.
    shots.BombEffect({}, eng::Color{}, 1.0f);
    EXPECT_EQ(Out(EffectTemplate::PF_TwinLineEffect), nullptr);
}

} // namespace
} // namespace m3::test
