/*
 * Triggers particle effects through the fixture's manager and checks what the live ParticleManager
 * shows, when it goes back to the pool and what state it carries into its next use. Every test but
 * the last builds a template first; the list of slot names passed with it decides which index
 * System(i) answers to. Time moves only when a test steps the engine, so a return is checked by
 * stepping to just before and just after its moment. Tests that play several effects in a row
 * restore each one, or let it run out, before the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "core/Util.h"
#include "engine/core/Log.h"

namespace m3::test
{
namespace
{

constexpr eng::Color kRedTint{0.9f, 0.1f, 0.2f, 1.0f};
constexpr eng::Color kGreenTint{0.1f, 0.8f, 0.3f, 1.0f};

eng::Color StartColor(const eng::ParticleEmitter& e) { return e.System().StartColor().min; }

TEST_F(EffectsFixture, ATintedEffectReturnsAfterItsLongestSystemAndComesBackWithTemplateColours)
{
    // Three slots, the middle one empty: colours must still go back to the right systems.
    const SystemSpec a{"A", 1.2f, 0.8f, {0.2f, 0.3f, 0.4f, 0.6f}};
    const SystemSpec b{"B", 0.5f, 0.5f, {0.7f, 0.7f, 0.1f, 0.9f}};
    // The slot list puts A at index 0, leaves index 1 null and puts B at index 2, so slot numbers
    // and system numbers differ from the second system on.
    eng::Object& templ = MakeParticleTemplate(EffectTemplate::PF_BombEffect, {a, b}, {"A", "", "B"});

    mgr.BombEffect({1.0f, 2.0f, 0.5f}, kRedTint, 0.8f);
    ParticleManager* fx = Active();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetObject().Parent(), &field);
    EXPECT_EQ(fx->GetObject().WorldPosition(), (eng::Vec3{1.0f, 2.0f, -1.5f}));
    // A needs 1.2 + 0.8 = 2.0 s and B 0.5 + 0.5 = 1.0 s; the longer one decides.
    EXPECT_FLOAT_EQ(fx->DestroyItem, 2.0f);
    for (std::size_t slot : {0u, 2u})
    {
        eng::ParticleEmitter* s = fx->System(slot);
        ASSERT_NE(s, nullptr);
        // A tint replaces red, green and blue but keeps the template's alpha: 0.6 and 0.9 survive
        // although kRedTint has alpha 1.
        const float ownAlpha = slot == 0 ? 0.6f : 0.9f;
        EXPECT_EQ(StartColor(*s), (eng::Color{kRedTint.r, kRedTint.g, kRedTint.b, ownAlpha}));
        EXPECT_EQ(s->GetObject().LocalScale(), (eng::Vec3{0.8f, 0.8f, 0.8f}));
        EXPECT_TRUE(s->System().IsPlaying());
    }
    EXPECT_EQ(fx->System(1), nullptr);

    // 1.95 s is just short of the 2.0 s return and the next step ends at 2.05 s, so the pair
    // brackets it without depending on an exact frame.
    StepSeconds(1.95f);
    EXPECT_TRUE(fx->GetObject().ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(fx->GetObject().ActiveSelf());
    EXPECT_EQ(fx->GetObject().Parent(), &pool.GetObject());
    // The template colours must be back as soon as the instance is in the pool, because a reused
    // instance would otherwise take the old tint for its own colour.
    EXPECT_EQ(StartColor(*fx->System(0)), a.color);
    EXPECT_EQ(StartColor(*fx->System(2)), b.color);

    // The next effect reuses the instance; a second tint still returns the template colours, not the first tint.
    mgr.BombEffect({}, kGreenTint, 1.0f);
    EXPECT_EQ(Active(), fx);
    // Still one instance for this template: the second effect took the pooled one and made no
    // other.
    EXPECT_EQ(pool.PoolSize(&templ), 1u);
    EXPECT_EQ(StartColor(*fx->System(2)), (eng::Color{kGreenTint.r, kGreenTint.g, kGreenTint.b, 0.9f}));
    StepSeconds(2.1f);
    EXPECT_EQ(StartColor(*fx->System(0)), a.color);
    EXPECT_EQ(StartColor(*fx->System(2)), b.color);
}

TEST_F(EffectsFixture, AColourListTintsThePresentSystemsInTurn)
{
    const SystemSpec s{"S", 0.5f, 0.5f, {1, 1, 1, 0.5f}};
    SystemSpec s2 = s, s3 = s;
    s2.name = "S2";
    s3.name = "S3";
    // The empty second slot separates counting by slot from counting by present system. By slot,
    // index 2 would be red (2 % 2 = 0) and index 3 green; by present system they are green and
    // red.
    MakeParticleTemplate(EffectTemplate::PF_BombBigEffect, {s, s2, s3}, {"S", "", "S2", "S3"});
    const std::array colors{kRedTint, kGreenTint};
    mgr.BombBigEffect({}, colors);
    ParticleManager* fx = Active();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(StartColor(*fx->System(0)), (eng::Color{kRedTint.r, kRedTint.g, kRedTint.b, 0.5f}));
    EXPECT_EQ(StartColor(*fx->System(2)), (eng::Color{kGreenTint.r, kGreenTint.g, kGreenTint.b, 0.5f}));
    EXPECT_EQ(StartColor(*fx->System(3)), (eng::Color{kRedTint.r, kRedTint.g, kRedTint.b, 0.5f}));
    EXPECT_EQ(fx->System(0)->GetObject().LocalScale(), (eng::Vec3{1, 1, 1})); // a colour list does not scale
}

// The frame each system's particles show after a piece effect of the given colour.
std::vector<int> FramesShown(EffectsFixture& f, ColorType color)
{
    f.mgr.PieceEffect({}, color);
    ParticleManager* fx = f.Active();
    // The function returns a value, so a fatal ASSERT cannot be used here; the null case is
    // reported and then left by hand.
    EXPECT_NE(fx, nullptr);
    if (!fx) return {};
    f.engine.Step(); // the burst is born
    std::vector<int> frames;
    for (std::size_t i = 0; i < fx->SlotCount(); ++i)
    {
        const eng::ParticleEmitter* s = fx->System(i);
        // A system without particles adds nothing, so a burst that fails to appear makes the list
        // shorter than the expected one.
        if (!s || s->System().Particles().empty()) continue;
        frames.push_back(s->System().SheetFrame(s->System().Particles().front()));
    }
    // Hands the instance back early, so that the next colour starts with no effect of the previous
    // one still live.
    fx->Restore();
    return frames;
}

TEST_F(EffectsFixture, APieceEffectShowsTheFramesOfItsColoursBundle)
{
    // Six colour bundles of two frames; each of the two systems shows its own frame of the bundle.
    MakeParticleTemplate(EffectTemplate::PF_DefaultPiece, {{"Chips", 1, 0.5f, {}, 12}, {"Dust", 1, 0.5f, {}, 12}},
                         {"Chips", "Dust"}, 12, 2);
    // Bundle b starts at frame b * 2: RED is bundle 0 (frames 0 and 1), GREEN bundle 2 (4 and 5)
    // and ORANGE bundle 5 (10 and 11), the last of the twelve.
    const struct
    {
        ColorType color;
        std::vector<int> frames;
    } cases[] = {{ColorType::RED, {0, 1}}, {ColorType::GREEN, {4, 5}}, {ColorType::ORANGE, {10, 11}}};
    for (const auto& c : cases)
        EXPECT_EQ(FramesShown(*this, c.color), c.frames) << ColorTypeName(c.color);
}

TEST_F(EffectsFixture, RandomFramesStayInTheSpanAndAreFixedWhenTheSpanRunsPastTheSheet)
{
    eng::Object& t = MakeParticleTemplate(EffectTemplate::PF_WaferEffect, {{"Bits", 1, 0.5f, {}, 8}}, {"Bits"}, 8, 2);
    // Set on the template before the first effect is played, since the instances are made from it.
    t.Get<ParticleManager>()->m_ImageRandom = true;
    t.Get<ParticleManager>()->m_ImageRandomCnt = 2;
    // The limits are fractions of the eight-frame sheet. Index 1 starts at frame 1 * 2 = 2 and
    // spans 2/8 to 4/8. Index 3 starts at 6, and 6 + 2 = 8 still fits. Index 4 starts at 8, so
    // both ends become 8/8.
    const struct
    {
        int index;
        float min, max;
    } cases[] = {{1, 2.0f / 8, 4.0f / 8}, {3, 6.0f / 8, 8.0f / 8}, {4, 1.0f, 1.0f}}; // a + 2 > 8: fixed at a
    for (const auto& c : cases)
    {
        mgr.WaferEffect({}, c.index);
        ParticleManager* fx = Active();
        ASSERT_NE(fx, nullptr);
        const eng::ParticleSheet& sheet = fx->System(0)->System().Desc().textureSheet;
        EXPECT_EQ(sheet.frameMode, eng::ParticleFrameMode::RandomBetween) << c.index;
        EXPECT_FLOAT_EQ(sheet.frameMin, c.min) << c.index;
        EXPECT_FLOAT_EQ(sheet.frameMax, c.max) << c.index;
        fx->Restore();
    }
}

TEST_F(EffectsFixture, MissingSheetCountsAreLoggedAndTheEffectStillPlays)
{
    MakeParticleTemplate(EffectTemplate::PF_CrackerEffect, {{"Crumbs", 1, 0.5f, {}, 4}}, {"Crumbs"}, 0, 0);
    // The flag is global, so its old value is put back below; otherwise later tests in the same
    // process would run with it changed.
    const bool before = Util::Debug::bLogError;
    Util::Debug::bLogError = true;
    std::vector<std::string> lines;
    {
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        mgr.CrackerEffect({}, 3);
    }
    Util::Debug::bLogError = before;
    // Comparing the whole list also rules out any further line.
    EXPECT_EQ(lines, std::vector<std::string>{"EffectManager Setting PF_CrackerEffect"});
    ParticleManager* fx = Active();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->System(0)->System().IsPlaying());
    EXPECT_EQ(fx->System(0)->System().Desc().textureSheet.frameMin, 0.0f); // the template's frame
}

TEST_F(EffectsFixture, PlayOnePlaysOnlyItsSystemAndAnIndexOutsideTheListNothing)
{
    MakeParticleTemplate(EffectTemplate::PF_LollyCageEffect, {{"L0", 0.5f, 0.5f}, {"L1", 1.5f, 0.5f}}, {"L0", "L1"});
    mgr.LollyCageEffect({}, 1);
    ParticleManager* fx = Active();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->System(0)->System().IsPlaying());
    EXPECT_TRUE(fx->System(1)->System().IsPlaying());
    fx->Restore();

    // Index 2 is one past the last system. The effect object still becomes active and has to find
    // its own way back.
    mgr.LollyCageEffect({}, 2);
    fx = Active();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->System(0)->System().IsPlaying());
    EXPECT_FALSE(fx->System(1)->System().IsPlaying());
    StepSeconds(2.05f); // the return is scheduled all the same, after the longest system
    EXPECT_FALSE(fx->GetObject().ActiveSelf());
}

TEST_F(EffectsFixture, ACombineEffectFollowsThePieceItIsAttachedTo)
{
    MakeParticleTemplate(EffectTemplate::PF_ItemCombineEffect, {{"Glow", 0.5f, 0.5f}}, {"Glow"});
    eng::Object& piece = scene.Create("piece", &field);
    piece.SetLocalPosition({1, 1, 0});
    mgr.ItemCombineEffect({1, 1, 0}, &piece);
    // The effect is parented to the piece, so it is looked up among the piece's children.
    ASSERT_EQ(piece.Children().size(), 1u);
    eng::Object& fx = *piece.Children().front();
    EXPECT_EQ(fx.WorldPosition(), (eng::Vec3{1, 1, 0})); // z offset 0
    // No engine step follows: the effect moves through its parent's transform alone.
    piece.SetLocalPosition({2, 3, 0});
    EXPECT_EQ(fx.WorldPosition(), (eng::Vec3{2, 3, 0}));
}

TEST_F(EffectsFixture, WithoutATemplateNothingIsPlayedAndNothingIsLeftInTheField)
{
    mgr.SmokeEffect({});
    EXPECT_TRUE(field.Children().empty());
    eng::Object& bare = scene.Create("bare");
    bare.SetActive(false);
    mgr.SetTemplate(EffectTemplate::PF_JamEffect, &bare); // a template without particles
    mgr.JamEffect({});
    EXPECT_EQ(Active(), nullptr);
    // Here a child may remain in the field as long as it is inactive, unlike the case above, where
    // the field must be empty.
    for (eng::Object* c : field.Children())
        EXPECT_FALSE(c->ActiveSelf());
}

} // namespace
} // namespace m3::test
