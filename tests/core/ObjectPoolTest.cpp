/*
 * Exercises the object pool, the components that send pooled objects back by themselves, the
 * scene-bound single instances, and small helpers for enumerations, flags and CSV text. The pool
 * tests share a fixture: they ask for copies of an inactive template, advance time with
 * engine.Step(), then look at the active flag, the parent and the pool size. The single-instance
 * tests turn on which SceneContext is bound when Instance() is called, so their nested blocks,
 * which end bindings, are part of what is tested.
 */
#include <gtest/gtest.h>

#include "core/CsvParser.h"
#include "core/Extensions.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Animator.h"
#include "stage/ConveyerBeltDir.h"
#include "stage/DROP_DIR.h"
#include "stage/ItemType.h"

namespace
{

using eng::Object;
using m3::ObjectPool;

// Carries no data: the PoolKeepOnRestoreAll base is what makes Restore_All leave its object handed
// out.
struct CellMark final : eng::ComponentT<CellMark>, m3::PoolKeepOnRestoreAll
{
};

// Members are built in the order they are declared, and that order matters: the scene comes from
// the engine, the context needs the scene, and the binding needs the context. Destruction runs in
// reverse, so the binding ends before the context and the engine go.
struct PoolFixture : ::testing::Test
{
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    m3::SceneContext context{scene};
    m3::SceneContext::Bind bound{context};
    ObjectPool& pool = scene.Create("ObjectPool").Add<ObjectPool>();
    Object& templ = MakeTemplate("piece");

    // The template stays inactive while its copies come out of the pool active. Its address also
    // tells the pool which set of copies is meant.
    Object& MakeTemplate(const char* name)
    {
        Object& t = scene.Create(name);
        t.SetActive(false);
        return t;
    }
};

TEST_F(PoolFixture, GetObjectMakesOneThenReusesTheRestoredInstance)
{
    Object* parent = &scene.Create("board");
    Object* a = pool.GetObject(&templ, parent);
    ASSERT_NE(a, nullptr);
    // No CreatePool call came first: the request itself made the pool. The size counts copies that
    // are out as well as idle ones, so it reaches 2 below while both are in use.
    EXPECT_EQ(pool.PoolSize(&templ), 1u);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), parent);
    Object* b = pool.GetObject(&templ, parent); // the first is still out: a second copy
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.PoolSize(&templ), 2u);

    a->SetLocalScale({3, 3, 3});
    a->SetLocalEuler({0, 0, 45});
    pool.Restore(a);
    EXPECT_FALSE(a->ActiveSelf());
    // Without arguments GetObject() gives the object that the pool component sits on, and idle
    // copies are parked under it; with a template it hands out a copy.
    EXPECT_EQ(a->Parent(), &pool.GetObject());
    EXPECT_EQ(a->LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(a->LocalEuler(), (eng::Vec3{}));
    // The second copy is still out, so the restored one is the only idle one and must come back.
    EXPECT_EQ(pool.GetObject(&templ, parent), a);

    EXPECT_FALSE(pool.CreatePool(&templ, 5)); // already has a pool: nothing added
    EXPECT_EQ(pool.PoolSize(&templ), 2u);
    EXPECT_FALSE(pool.CreatePool(nullptr, 5));
}

TEST_F(PoolFixture, RestoreStopsTweensWithoutCompletingThem)
{
    Object* a = pool.GetObject(&templ, nullptr);
    int done = 0;
    scene.Tweens().Play(eng::MoveTo(*a, {5, 0, 0}, 1.0f).OnComplete([&] { ++done; }));
    engine.Step();
    pool.Restore(a);
    // 80 steps run past the tween's one second, so a tween that had survived the restore would
    // have finished and raised the count to 1.
    for (int i = 0; i < 80; ++i)
        engine.Step();
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(scene.Tweens().IsTweening(a->Key()));
}

TEST_F(PoolFixture, RestoreAllKeepsBoardCellsAndStaleTimedRestoreNeverTakesAReusedObject)
{
    Object& cellTempl = MakeTemplate("cell");
    cellTempl.Add<CellMark>();
    Object* cell = pool.GetObject(&cellTempl, nullptr);
    Object& fxTempl = MakeTemplate("effect");
    fxTempl.Add<m3::EffectRestore>().RestoreTime = 0.5f;
    Object* fx = pool.GetObject(&fxTempl, nullptr);
    Object* piece = pool.GetObject(&templ, nullptr);

    pool.Restore_All();
    EXPECT_TRUE(cell->ActiveSelf());
    EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_FALSE(fx->ActiveSelf());

    // The effect was returned early; handed out again, its old timer must not take it back.
    for (int i = 0; i < 20; ++i)
        engine.Step();
    Object* again = pool.GetObject(&fxTempl, nullptr);
    ASSERT_EQ(again, fx);
    for (int i = 0; i < 20; ++i)
        engine.Step(); // 40 frames after the first hand-out, 20 after the second
    // Half a second is about 30 steps. The timer of the first hand-out would have fired some 10
    // steps into the second one, while the new timer still has about 10 to go.
    EXPECT_TRUE(fx->ActiveSelf());
    for (int i = 0; i < 15; ++i)
        engine.Step();
    EXPECT_FALSE(fx->ActiveSelf()); // its own 0.5 s ran out
}

TEST_F(PoolFixture, AnEffectUnderAPooledPieceGoesBackWithThePiece)
{
    Object& fxTempl = MakeTemplate("glow");
    fxTempl.Add<m3::EffectRestore>().RestoreTime = 1.0f;
    Object& plain = scene.Create("plain child");
    for (int round = 0; round < 3; ++round)
    {
        Object* piece = pool.GetObject(&templ, nullptr);
        Object* fx = pool.GetObject(&fxTempl, piece);
        ASSERT_EQ(fx->Parent(), piece);
        plain.SetParent(piece, false); // not the pool's: stays where it is
        engine.Step();
        // Restoring the piece also looks at what hangs under it: a child that came from a pool
        // goes back to that pool, and other children stay attached.
        pool.Restore(piece); // long before the glow's own second is up
        EXPECT_FALSE(fx->ActiveSelf());
        EXPECT_EQ(fx->Parent(), &pool.GetObject());
        EXPECT_EQ(plain.Parent(), piece);
        plain.SetParent(nullptr, false);
    }
    EXPECT_EQ(pool.PoolSize(&fxTempl), 1u); // reused each round, never stranded under a hidden piece
    EXPECT_EQ(pool.PoolSize(&templ), 1u);
}

TEST_F(PoolFixture, AnimatorRestoreRestartsTheCurrentStateAndGivesTheObjectBackWhenItHasPlayed)
{
    Object& fxTempl = MakeTemplate("burst");
    fxTempl.Add<m3::AnimatorRestore>();
    // The Animator sits on a child, not beside AnimatorRestore, so the component has to search
    // below its own object.
    Object& body = scene.Create("body", &fxTempl);
    auto& anim = body.Add<eng::Animator>();
    eng::AnimatorState pop;
    pop.name = "pop";
    pop.clip.length = 0.5f;
    pop.speed = 2.0f; // plays through in 0.25 s
    anim.states.push_back(pop);
    anim.defaultState = "pop";

    Object* fx = pool.GetObject(&fxTempl, nullptr);
    auto* restore = fx->Get<m3::AnimatorRestore>();
    ASSERT_NE(restore->m_Animator, nullptr); // found on the child when the copy was made
    EXPECT_EQ(restore->m_AnimStateInfo, "pop");
    // 14 steps come to about 0.23 s, just short of the 0.25 s that the state takes at double
    // speed.
    for (int i = 0; i < 14; ++i)
        engine.Step();
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_GT(restore->m_Animator->StateTime(), 0.2f);
    for (int i = 0; i < 2; ++i)
        engine.Step(); // 16 frames: past 0.25 s
    EXPECT_FALSE(fx->ActiveSelf());

    // Handed out again, the state starts from its beginning.
    Object* again = pool.GetObject(&fxTempl, nullptr);
    ASSERT_EQ(again, fx);
    // The copy went back with its state played through, so a time of zero shows that the hand-out
    // rewound it.
    EXPECT_FLOAT_EQ(restore->m_Animator->StateTime(), 0.0f);
}

TEST_F(PoolFixture, DestroyedInstancesDropOutOfTheirPool)
{
    Object* a = pool.GetObject(&templ, nullptr);
    scene.Destroy(*a);
    // Destroy takes effect during the step. Afterwards the first pointer is dangling, so the
    // checks below use only the new copy and the size, which is 1 because the dead entry was
    // dropped.
    engine.Step();
    Object* b = pool.GetObject(&templ, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool.PoolSize(&templ), 1u);
}

struct Audio final : m3::Singleton<Audio>
{
    static constexpr std::string_view kObjectName = "Audio";
};

// Unlike the Singleton and MonoSingleton types below, the pool is not made on demand: in a scene
// without one, Instance() gives null.
TEST_F(PoolFixture, InstanceIsTheFirstPoolOfTheBoundScene)
{
    EXPECT_EQ(ObjectPool::Instance(), &pool);
    // A second pool in the scene (a copied object) does not take over, and its going leaves the first.
    Object& copy = scene.Instantiate(pool.GetObject());
    EXPECT_EQ(ObjectPool::Instance(), &pool);
    scene.Destroy(copy);
    // Carries out the pending destruction at once, without running a frame.
    scene.CommitPending();
    EXPECT_EQ(ObjectPool::Instance(), &pool);

    eng::Scene other;
    m3::SceneContext otherContext{other};
    {
        m3::SceneContext::Bind inner{otherContext};
        EXPECT_EQ(ObjectPool::Instance(), nullptr); // the other scene has none
        ObjectPool& second = other.Create("ObjectPool").Add<ObjectPool>();
        EXPECT_EQ(ObjectPool::Instance(), &second);
    }
    EXPECT_EQ(ObjectPool::Instance(), &pool);
}

TEST(SceneContext, ABindingEndsWithTheOneBeforeItCurrentAgain)
{
    // Holds only if no earlier test has left a binding behind; the Bind objects are locals or
    // fixture members, so they end with their test.
    EXPECT_EQ(m3::SceneContext::Current(), nullptr);
    eng::Scene a;
    eng::Scene b;
    m3::SceneContext ca{a};
    m3::SceneContext cb{b};
    {
        m3::SceneContext::Bind outer{ca};
        {
            m3::SceneContext::Bind inner{cb};
            EXPECT_EQ(m3::SceneContext::CurrentScene(), &b);
        }
        EXPECT_EQ(m3::SceneContext::CurrentScene(), &a);
    }
    EXPECT_EQ(m3::SceneContext::Current(), nullptr);
    EXPECT_EQ(m3::SceneContext::CurrentScene(), nullptr);
}

struct Strict final : m3::MonoSingleton<Strict>
{
    static constexpr std::string_view kObjectName = "Strict";
};

// Once its instance is destroyed the strict single instance gives none in that scene, but a new scene (with its
// own context) starts afresh.
TEST(MonoSingleton, ADestroyedInstanceGivesNoneInItsSceneOnly)
{
    {
        eng::Scene scene;
        m3::SceneContext context{scene};
        m3::SceneContext::Bind bound{context};
        // The scene is still empty here, so this first call creates the instance. Its object gets
        // kObjectName with "(singleton) " in front, while a plain Singleton uses the name as it
        // stands.
        Strict* s = Strict::Instance();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetObject().Name(), "(singleton) Strict");
        EXPECT_EQ(Strict::Instance(), s);
        scene.Destroy(s->GetObject());
        scene.CommitPending();
        EXPECT_EQ(Strict::Instance(), nullptr);
    }
    eng::Scene next;
    m3::SceneContext context{next};
    m3::SceneContext::Bind bound{context};
    EXPECT_NE(Strict::Instance(), nullptr);
}

TEST(Singleton, FindsOrMakesOneInstanceInTheCurrentScene)
{
    // Declared outside the block so that the scene is still alive at the last check: the null
    // there comes from the ended binding, not from a lost scene.
    eng::Scene scene;
    {
        m3::SceneContext context{scene};
        m3::SceneContext::Bind bound{context};
        Audio* a = Audio::Instance();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetObject().Name(), "Audio");
        EXPECT_EQ(Audio::Instance(), a);
    }
    EXPECT_EQ(Audio::Instance(), nullptr);
}

TEST(Extensions, NextAndBeforeStepThroughStoredEnumerationsInValueOrderAndWrap)
{
    using m3::ConveyerBeltDir;
    using m3::Extensions;
    using m3::ItemType;
    // Bottom has the highest stored value and Left the lowest, so stepping on from Bottom wraps
    // round to Left, and stepping back from Left gives Bottom.
    EXPECT_EQ(Extensions::Next(ConveyerBeltDir::Bottom), ConveyerBeltDir::Left);
    EXPECT_EQ(Extensions::Before(ConveyerBeltDir::Left), ConveyerBeltDir::Bottom);
    EXPECT_EQ(Extensions::Next(ConveyerBeltDir::Left), ConveyerBeltDir::Top);
    // Item kinds have gaps and a negative first value: stepping follows the stored values, not the declaration.
    EXPECT_EQ(Extensions::Next(ItemType::Rainbow), ItemType::CondItem_Last);
    EXPECT_EQ(Extensions::Next(ItemType::CondItem_Last), ItemType::Donut);
    EXPECT_EQ(Extensions::Next(ItemType::Key), ItemType::BonusCross);
    EXPECT_EQ(Extensions::Next(ItemType::Misson_Food6), ItemType::None);
    EXPECT_EQ(Extensions::Before(ItemType::None), ItemType::Misson_Food6);
    EXPECT_EQ(Extensions::Before(ItemType::Normal), ItemType::None);
    // Checked while compiling, so Next must stay usable in constant expressions. List is the
    // highest value here and wraps to U.
    static_assert(Extensions::Next(m3::DROP_DIR::List) == m3::DROP_DIR::U);
}

TEST(EnumFlagsHelper, SetIsSetAndUnset)
{
    enum class F : unsigned
    {
        A = 1,
        B = 2,
        C = 4
    };
    // Set returns the combined value, here 1 | 4 = 5, whereas Unset changes its first argument in
    // place and leaves 4.
    F f = m3::EnumFlagsHelper::Set(F::A, F::C);
    EXPECT_TRUE(m3::EnumFlagsHelper::IsSet(f, F::C));
    EXPECT_FALSE(m3::EnumFlagsHelper::IsSet(f, F::B));
    m3::EnumFlagsHelper::Unset(f, F::A);
    EXPECT_FALSE(m3::EnumFlagsHelper::IsSet(f, F::A));
}

TEST(CsvParser, FieldsQuotesAndLineEnds)
{
    // One input covers an empty field, a comma inside quotes, both quote characters with a doubled
    // quote read as one, both line ends, and a last row with no line end.
    m3::CsvParser csv("a,b,,c\r\n\"x, y\",'it''s',\"say \"\"hi\"\"\"\nlast");
    const std::vector<std::vector<std::string>> expected{{"a", "b", "", "c"}, {"x, y", "it's", "say \"hi\""}, {"last"}};
    EXPECT_EQ(csv.Rows(), expected);
    m3::StreamTokenizer tok("a,'b'");
    ASSERT_EQ(tok.Lines().size(), 1u);
    const auto& t = tok.Lines()[0];
    // The quote marks are tokens of their own, so the text splits into a, comma, quote, b, quote.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].Type, m3::TokenType::Comma);
    EXPECT_EQ(t[2].Type, m3::TokenType::Quote);
    EXPECT_EQ(t[3].Value, "b");
}

} // namespace
