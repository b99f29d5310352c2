/*
 * Drives the effect manager on a real scene and pool, advancing time frame by frame with the
 * engine. The path under test is a template's whole round: an inactive object is registered with
 * the manager, copies are made ready in the pool on the first frame, one is taken out under the
 * game field and played, and it returns to the pool when its time is up. Templates therefore have
 * to be registered before the first step wherever the ready count matters. Other tests cover
 * particle shadows, drawing depth, and where a manager finds its field and colours when none were
 * set.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "board/MatchManager.h"
#include "core/Extensions.h"
#include "effects/ItemEffect.h"
#include "effects/ParticleShadow.h"
#include "engine/render/DrawList.h"
#include "pieces/ItemManager.h"

namespace m3::test
{
namespace
{

// Lets the case table below combine effect flags with a plain |, in a constant expression.
constexpr ItemEffectType operator|(ItemEffectType a, ItemEffectType b) { return EnumFlagsHelper::Set(a, b); }

struct DefaultEffectFixture : EffectsFixture
{
    // This initializer runs after the base fixture is fully built, so the scene and the manager
    // used by MakeDefaultTemplate already exist.
    eng::Object& templ = MakeDefaultTemplate();

    eng::Object& MakeDefaultTemplate()
    {
        eng::Object& t = scene.Create("PF_DefaultEffect");
        t.SetActive(false);
        // The names match the accessors Shine, Ring, Powder and Flash of ItemEffect. The grey
        // colour with alpha 0.75 is chosen so that a later check can tell which channels Play
        // replaces.
        for (const char* name : {"Shine", "Ring", "Powder", "Flash"})
            AddSystem(t, {name, 0.6f, 0.6f, {0.5f, 0.5f, 0.5f, 0.75f}});
        t.Add<ItemEffect>();
        mgr.SetTemplate(EffectTemplate::PF_DefaultEffect, &t);
        return t;
    }
};

TEST_F(DefaultEffectFixture, TheManagerMakesFiftySparklesReadyOnItsFirstFrame)
{
    EXPECT_EQ(pool.PoolSize(&templ), 0u);
    engine.Step();
    EXPECT_EQ(pool.PoolSize(&templ), 50u);
    // A second frame must not fill the pool again.
    engine.Step();
    EXPECT_EQ(pool.PoolSize(&templ), 50u);
    // PoolSize counts the copies made, not those still free: it stays at 50 with this one out in
    // the field.
    ItemEffect* fx = mgr.GetDefaultEffect();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetObject().Parent(), &field);
    EXPECT_EQ(pool.PoolSize(&templ), 50u); // taken from the ready ones
}

TEST_F(EffectsFixture, TheFirstFrameMakesReadyEveryEffectAStageCanHaveOutAtOnce)
{
    std::vector<std::pair<const eng::Object*, int>> ready;
    // Walks the manager's own table, so a changed count or a new row is checked without touching
    // this test.
    for (const EffectManager::ReadyCount& r : EffectManager::kReady)
    {
        eng::Object& t = scene.Create(std::string(EffectTemplateName(r.which)));
        t.SetActive(false);
        // Registered before the first step, because that is when the pool is filled.
        mgr.SetTemplate(r.which, &t);
        ready.emplace_back(&t, r.count);
    }
    engine.Step();
    for (const auto& [templ, count] : ready)
        EXPECT_EQ(pool.PoolSize(templ), static_cast<std::size_t>(count)) << templ->Name();
    // Read before anything is taken, as the baseline for the check that no further copy was made.
    const std::size_t twinLines = pool.PoolSize(mgr.Template(EffectTemplate::PF_TwinLineEffect));
    EXPECT_GE(twinLines, 21u);                  // the most that long runs of the shipped stages had out at once
    for (std::size_t i = 0; i < twinLines; ++i) // all of them out together: still no copy made
        ASSERT_NE(mgr.TakeInstance(EffectTemplate::PF_TwinLineEffect), nullptr);
    EXPECT_EQ(pool.PoolSize(mgr.Template(EffectTemplate::PF_TwinLineEffect)), twinLines);
}

TEST_F(DefaultEffectFixture, ASparklePlaysTheChosenSystemsInThePieceColourAndReturnsAfterOneAndAHalfSeconds)
{
    const struct
    {
        ItemEffectType effect;
        ColorType color;
        float scale;
        std::array<bool, 4> plays;
        // Only red, green and blue of this are compared. The last case plays nothing, so its empty
        // tint is never looked at.
        eng::Color tint;
    } cases[] = {
        {ItemEffectType::Shine | ItemEffectType::Ring,
         ColorType::None,
         1.0f,
         {true, true, false, false},
         {1, 1, 1, 0.75f}},
        {ItemEffectType::Flash, ColorType::RED, 1.5f, {false, false, false, true}, mgr.PieceColor(ColorType::RED)},
        {ItemEffectType::None, ColorType::BLUE, 1.0f, {false, false, false, false}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.effect));
        // In the first case no frame has run yet and the pool is still empty, so this also covers
        // an instance made on demand.
        ItemEffect* fx = mgr.GetDefaultEffect();
        ASSERT_NE(fx, nullptr);
        fx->Play({2, 3, 0.5f}, c.effect, c.color, c.scale);
        EXPECT_EQ(fx->GetObject().WorldPosition(), (eng::Vec3{2, 3, -0.5f})); // one unit in front
        EXPECT_EQ(fx->GetObject().LocalScale(), (eng::Vec3{c.scale, c.scale, c.scale}));
        const std::array<eng::ParticleEmitter*, 4> systems{fx->Shine(), fx->Ring(), fx->Powder(), fx->Flash()};
        for (std::size_t i = 0; i < 4; ++i)
        {
            ASSERT_NE(systems[i], nullptr);
            EXPECT_EQ(systems[i]->System().IsPlaying(), c.plays[i]) << i;
            if (c.plays[i])
            {
                // The piece colour replaces the template's grey, while the alpha stays at the
                // template's 0.75. ColorType::None counts as white.
                EXPECT_EQ(systems[i]->System().StartColor().min, (eng::Color{c.tint.r, c.tint.g, c.tint.b, 0.75f}));
            }
        }
        // At 60 frames a second this is 87 frames, and the 0.1 seconds below add 6. The return,
        // due at 1.5 seconds or frame 90, falls between the two checks. It happens even in the
        // case where no system plays, so it depends on time and not on particles dying out.
        StepSeconds(1.45f);
        EXPECT_TRUE(fx->GetObject().ActiveSelf());
        StepSeconds(0.1f);
        EXPECT_FALSE(fx->GetObject().ActiveSelf());
        EXPECT_EQ(fx->GetObject().Parent(), &pool.GetObject());
    }
}

TEST_F(EffectsFixture, ShadowsAreBuiltOnlyForInstancesMadeWhileTheSettingIsOn)
{
    // Built by hand instead of with MakeParticleTemplate, because the puff needs a ParticleShadow
    // before any instance is copied from it and m_One_MatSystem has to be off.
    eng::Object& t = scene.Create("PF_SmokeEffect");
    t.SetActive(false);
    eng::Object& puff = AddSystem(t, {"Puff", 1.0f, 1.0f, {0.8f, 0.8f, 0.8f, 0.6f}});
    puff.Add<ParticleShadow>();
    ParticleManager pm;
    pm.m_ListParticlePaths = {"Puff"};
    pm.m_One_MatSystem = false;
    t.Add<ParticleManager>(pm);
    mgr.SetTemplate(EffectTemplate::PF_SmokeEffect, &t);
    // The template has no shadow child of its own, so one found on an instance was built for that
    // instance.
    EXPECT_EQ(puff.FindChild("shadow"), nullptr);

    mgr.SmokeEffect({});
    ParticleManager* first = Active();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().FindChild("Puff/shadow"), nullptr);

    mgr.Shadow = true;
    mgr.SmokeEffect({1, 0, 0}); // the first is still out: a new instance, made with the setting on
    ParticleManager* second = nullptr;
    // Active() returns the first active child it meets, which could be the first effect again, so
    // the new instance is searched for by excluding that one.
    for (eng::Object* c : field.Children())
        if (c->ActiveSelf() && c != &first->GetObject()) second = c->Get<ParticleManager>();
    ASSERT_NE(second, nullptr);
    // Slot 0 is "Puff", the first name in m_ListParticlePaths.
    ParticleShadow* shadow = second->System(0)->GetObject().Get<ParticleShadow>();
    ASSERT_NE(shadow->Shadow(), nullptr);
    // Turning the setting on does not reach back to an instance that already exists.
    EXPECT_EQ(first->System(0)->GetObject().Get<ParticleShadow>()->Shadow(), nullptr);

    engine.Step(); // particles born; after the updates the copy follows them
    const auto src = second->System(0)->System().Particles();
    const auto copy = shadow->Shadow()->System().Particles();
    ASSERT_EQ(copy.size(), src.size());
    ASSERT_FALSE(src.empty());
    EXPECT_FLOAT_EQ(copy[0].position.y, src[0].position.y + 0.2f);
    EXPECT_FLOAT_EQ(copy[0].startSize, src[0].startSize * 0.9f);
    // The copy is black whatever the source colour, with half the source's alpha: 0.6 becomes 0.3.
    EXPECT_EQ(copy[0].startColor, (eng::Color{0, 0, 0, 0.6f * 0.5f}));
    EXPECT_GT(shadow->Shadow()->zOffset, second->System(0)->zOffset); // drawn behind its source
}

TEST_F(EffectsFixture, AnEmitterFollowsItsObjectAndDrawsAtItsDepth)
{
    eng::Object& holder = scene.Create("holder");
    holder.SetLocalPosition({3, 4, -1});
    eng::Object& o = AddSystem(holder, {"Sys", 1.0f, 1.0f});
    auto* e = o.Get<eng::ParticleEmitter>();
    e->zOffset = -0.5f;
    // The tag marks this emitter's draw commands, so they can be counted apart from anything else
    // in the scene.
    e->tag = 42;
    e->System().Play();
    engine.Step();
    // Three is the fixture's burst at time zero, so one step is enough to have them all.
    ASSERT_EQ(e->System().ParticleCount(), 3);
    eng::DrawList list;
    eng::DrawContext ctx{list, nullptr};
    scene.Draw(ctx);
    int drawn = 0;
    for (const eng::DrawCommand& c : list.Commands())
        if (c.tag == 42)
        {
            ++drawn;
            // The holder's z of -1 plus the emitter's zOffset of -0.5. The system's own object
            // sits at the holder's origin and adds nothing.
            EXPECT_FLOAT_EQ(c.z, -1.5f);
        }
    EXPECT_EQ(drawn, 3);
    const eng::ParticleTransform t = e->WorldTransform();
    EXPECT_EQ(t.position, (eng::Vec2{3, 4}));

    o.SetActive(false); // back in a pool: nothing left to show when it comes out again
    EXPECT_FALSE(e->System().IsPlaying());
    EXPECT_EQ(e->System().ParticleCount(), 0);
}

TEST_F(EffectsFixture, UnwiredEffectsGoUnderTheMatchFieldInThePieceFactorysColours)
{
    MakeParticleTemplate(EffectTemplate::PF_SmokeEffect, {{"Puff", 0.5f, 0.5f}}, {"Puff"});
    eng::Object& other = scene.Create("other");
    EffectManager& bare = other.Add<EffectManager>(); // no game field of its own
    // The match and the piece factory are created after the bare manager, so it cannot have picked
    // them up while it was being constructed.
    MatchManager& match = scene.Create("MatchManager").Add<MatchManager>();
    eng::Object& matchField = scene.Create("MatchField");
    match.m_gameField = &matchField;
    ItemManager& items = scene.Create("ItemManager").Add<ItemManager>();
    // Slot 1 is the one the manager reads for YELLOW, as the check below shows.
    items.m_itemColor[1] = {0.1f, 0.2f, 0.3f, 1.0f};

    EXPECT_EQ(bare.GameField(), &matchField);
    EXPECT_EQ(mgr.GameField(), &field); // a field set by hand wins
    EXPECT_EQ(bare.PieceColor(ColorType::YELLOW), (eng::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    // A colour function set on the manager takes precedence over the piece factory's colours.
    bare.pieceColor = [](ColorType) { return eng::Color{0, 0, 1, 1}; };
    EXPECT_EQ(bare.PieceColor(ColorType::YELLOW), (eng::Color{0, 0, 1, 1}));

    // Templates are held per manager, so the bare one has to be given the template that was
    // registered with mgr.
    bare.SetTemplate(EffectTemplate::PF_SmokeEffect, mgr.Template(EffectTemplate::PF_SmokeEffect));
    bare.SmokeEffect({});
    ASSERT_EQ(matchField.Children().size(), 1u);
    EXPECT_TRUE(matchField.Children().front()->ActiveSelf());
}

// Stands in for a scripted effect: records how it was played.
struct FakeBlink final : eng::ComponentT<FakeBlink>
{
    std::string target;
    float time = 0.0f;
    float size = 0.0f;
    // SignEffect is instantiated with this type and passes its arguments on to Play, so the
    // signature has to accept a target, a time and a scale in that order.
    void Play(const std::string& t, float seconds, float scale)
    {
        target = t;
        time = seconds;
        size = scale;
    }
};

TEST_F(EffectsFixture, ScriptedEffectsAreHandedOutFromTheirPooledTemplates)
{
    for (EffectTemplate which : {EffectTemplate::PF_SignEffect, EffectTemplate::PF_TwinLineEffect})
    {
        eng::Object& t = scene.Create(std::string(EffectTemplateName(which)));
        t.SetActive(false);
        t.Add<FakeBlink>();
        mgr.SetTemplate(which, &t);
    }
    const std::string sprite = "pieces/red";
    mgr.SignEffect<FakeBlink>(sprite, 1.5f, 0.8f);
    FakeBlink* twin = mgr.GetTwinLineEffect<FakeBlink>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetObject().Parent(), &field);
    EXPECT_EQ(mgr.GetRainbowConvertEffect<FakeBlink>(), nullptr); // no template
    // The sign and the twin line. The request without a template must not leave an object behind.
    ASSERT_EQ(field.Children().size(), 2u);
    // The sign effect was handed out first, so it is the front child. Both children carry a
    // FakeBlink, and it is the recorded values that show this one was played.
    const FakeBlink* blink = field.Children().front()->Get<FakeBlink>();
    EXPECT_EQ(blink->target, sprite);
    EXPECT_EQ(blink->time, 1.5f);
    EXPECT_EQ(blink->size, 0.8f);
}

} // namespace
} // namespace m3::test
