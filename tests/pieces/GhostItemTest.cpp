/*
 * Checks when a ghost's body animation runs, at which frame rate, and which of its child objects
 * show. Each test builds its ghost through MakeGhost, then drives it by time, by a burst, by a
 * return to the pool or by a shadow copy. Anything that shapes creation, such as the scripted
 * effect source, has to be set before that call.
 */
#include "pieces/GhostItem.h"

#include "abilities/AbilityFixture.h"
#include "engine/ui/FrameAnimator.h"

namespace m3::test
{
namespace
{

class GhostItemTest : public AbilityFixture
{
protected:
    GhostItem* MakeGhost()
    {
        // The template has to be registered before Put makes the piece; it is also what makes the
        // unchecked cast below valid.
        AddTemplate<GhostItem>(ItemType::Ghost,
                               [&](eng::Object& o)
                               {
                                   eng::Object& body = scene.Create("body", &o);
                                   body.Add<eng::SpriteRenderer>();
                                   auto& anim = body.Add<eng::FrameAnimator>();
                                   anim.frames = {"ghost_0", "ghost_1", "ghost_2"};
                                   scene.Create("effect", &o);
                                   eng::Object& shadow = scene.Create("shadow", &o);
                                   shadow.Add<eng::SpriteRenderer>();
                               });
        return static_cast<GhostItem*>(Put(4, 4, ItemType::Ghost, ColorType::None));
    }
};

TEST_F(GhostItemTest, RestsPausedThenIdlesSlowlyAndStopsAgain)
{
    // Random waits, from the effects' source (they only change the look): 4 s before the idle play, 2 s of playing.
    eng::ScriptedRandom look;
    look.PushFloat(4.0f);
    look.PushFloat(2.0f);
    PlayContext::For(scene).SetEffectRandom(&look);
    GhostItem* ghost = MakeGhost();
    ASSERT_NE(ghost->m_animation, nullptr);
    EXPECT_TRUE(ghost->IsIdle);
    EXPECT_FALSE(ghost->m_animation->IsPlaying()) << "created rewound and paused";
    EXPECT_FALSE(ghost->m_Effect->ActiveSelf());
    EXPECT_FALSE(ghost->m_shadow->GetObject().ActiveSelf()) << "the shadow picture is for shadow copies only";

    // The wait ends at 4.0 s: still paused at 3.9 s, playing at 4.1 s. Two seconds of play end
    // near 6.0 s, so the ghost rests again at 6.2 s.
    RunSeconds(3.9f);
    EXPECT_FALSE(ghost->m_animation->IsPlaying());
    RunSeconds(0.2f);
    EXPECT_TRUE(ghost->m_animation->IsPlaying());
    EXPECT_FLOAT_EQ(ghost->m_animation->framerate, GhostItem::kIdleFramerate);
    RunSeconds(2.1f);
    EXPECT_FALSE(ghost->m_animation->IsPlaying());
}

TEST_F(GhostItemTest, BurstEndsTheIdleAndPlaysFast)
{
    GhostItem* ghost = MakeGhost();
    int completions = 0;
    ghost->Brust([&] { ++completions; });
    EXPECT_FALSE(ghost->IsIdle);
    EXPECT_TRUE(ghost->m_animation->IsPlaying());
    EXPECT_FLOAT_EQ(ghost->m_animation->framerate, GhostItem::kBurstFramerate);
    EXPECT_TRUE(ghost->m_Effect->ActiveSelf());
    // Long enough for a leftover idle step to fire, which would put the frame rate back to
    // kIdleFramerate.
    RunSeconds(10.0f);
    EXPECT_EQ(completions, 1) << "when the ghost's shot is over";
    EXPECT_FLOAT_EQ(ghost->m_animation->framerate, GhostItem::kBurstFramerate) << "no idle step comes back";
}

TEST_F(GhostItemTest, ReturnToThePoolStopsEverything)
{
    GhostItem* ghost = MakeGhost();
    ghost->PlayBrust();
    Cell(4, 4)->ItemDestroy();
    // The pointer can still be read here because ItemDestroy returns the piece to the pool instead
    // of deleting it.
    EXPECT_FALSE(ghost->IsIdle);
    EXPECT_FALSE(ghost->m_animation->IsPlaying());
    EXPECT_FALSE(ghost->m_Effect->ActiveSelf());
}

TEST_F(GhostItemTest, ShadowCopyShowsOnlyTheShadowPicture)
{
    // CreateShadow returns null while this switch is off.
    items->Shadow = true;
    GhostItem* ghost = MakeGhost();
    auto* copy = static_cast<GhostItem*>(ghost->CreateShadow());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->m_animation->GetObject().ActiveSelf());
    EXPECT_TRUE(copy->m_shadow->GetObject().ActiveSelf());
    // A larger z lies farther from the viewer, so the picture sits behind the copy's own origin.
    EXPECT_FLOAT_EQ(copy->m_shadow->GetObject().LocalPosition().z, 0.1f);
}

} // namespace
} // namespace m3::test
