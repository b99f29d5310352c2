// The skeletal creatures on the shipped templates: the skin each colour wears, the animation each state plays,
// and idling that never draws from the play's random source.
#include <gtest/gtest.h>

#include <string>

#include "board/Board.h"
#include "board/PlayContext.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "pieces/ButterFlyItem.h"
#include "pieces/ItemManager.h"
#include "pieces/JellyBearItem.h"
#include "pieces/JellyMon.h"
#include "support/PlayHarness.h"

namespace
{

using test::PlayHarness;

// The sprite the body shows on a slot, or "" when the slot shows nothing.
std::string SpriteOn(eng::SkeletonRenderer& body, std::string_view slot, std::string_view attachment)
{
    // Looks in the current skin first and then in the default one, so parts that don't vary with
    // colour, such as the butterfly's body, are found too. An unknown slot gives "no slot" rather
    // than "", which keeps a misspelt slot name from passing as an empty slot.
    const eng::Skeleton& skeleton = body.GetSkeleton();
    const int s = skeleton.FindSlot(slot);
    if (s < 0) return "no slot";
    int found = skeleton.CurrentSkin().Find(s, attachment);
    if (found < 0 && body.Data().DefaultSkin()) found = body.Data().DefaultSkin()->Find(s, attachment);
    return found < 0 ? "" : body.Data().attachments[static_cast<std::size_t>(found)].sprite;
}

// Reads track 0. A body with nothing playing gives "", while a missing body gives "no body", so a
// check for a stopped animation cannot pass on a null pointer.
std::string Playing(eng::SkeletonRenderer* body)
{
    return body ? std::string(body->State().CurrentAnimationName(0)) : "no body";
}

// Follows one butterfly through idle, recolour, flight and stop. The order matters: the later idle
// request is made during flight to show that IsFly blocks it.
TEST(Creatures, AButterflyWearsItsColourIdlesAFrameLaterAndFliesWithItsShadowAndMark)
{
    PlayHarness h;
    ASSERT_TRUE(h.LoadMap("Butterfly:B R G\nR G B\nG B R"));
    auto* fly = static_cast<m3::ButterFlyItem*>(h.ItemAt(0, 0));
    ASSERT_NE(fly, nullptr);
    ASSERT_EQ(fly->m_ItemType, m3::ItemType::Butterfly);
    ASSERT_NE(fly->m_animation, nullptr);
    EXPECT_EQ(SpriteOn(*fly->m_animation, "wingL", "wing"), "creatures/butterfly_wing_blue");
    EXPECT_EQ(SpriteOn(*fly->m_animation, "body", "body"), "creatures/butterfly_body");
    EXPECT_EQ(SpriteOn(*fly->m_animation, "mark", "mark"), "") << "no line carried";
    // Idling begins a frame after creation, so the animation is read only after stepping.
    h.Step(2);
    EXPECT_EQ(Playing(fly->m_animation), "idle");

    // Recoloured: the wings change with it.
    fly->SetColor(m3::ColorType::RED);
    EXPECT_EQ(SpriteOn(*fly->m_animation, "wingR", "wing"), "creatures/butterfly_wing_red");

    fly->Animation_Fly();
    EXPECT_TRUE(fly->IsFly);
    EXPECT_EQ(Playing(fly->m_animation), "play");
    EXPECT_FLOAT_EQ(fly->m_animation->State().TrackTimeScale(0), 2.0f);
    ASSERT_NE(fly->m_shadow, nullptr);
    EXPECT_TRUE(fly->m_shadow->GetObject().ActiveSelf());
    EXPECT_EQ(Playing(fly->m_shadow), "play");
    fly->SetLineSprite(m3::ItemType::Line_Y);
    EXPECT_EQ(SpriteOn(*fly->m_animation, "mark", "mark"), "creatures/butterfly_mark_y");
    fly->AnimationIdle();
    // The same two steps that were enough for the idle to start above, so a wrongly accepted
    // request would be visible by now.
    h.Step(2);
    EXPECT_EQ(Playing(fly->m_animation), "play") << "no idle while it flies";

    fly->Animation_Stop();
    EXPECT_FALSE(fly->IsFly);
    EXPECT_EQ(Playing(fly->m_animation), "");
}

// Without a colour, Animation_Fly must leave both the flag and the track untouched.
TEST(Creatures, AColourlessButterflyDoesNotFly)
{
    PlayHarness h;
    ASSERT_TRUE(h.LoadMap("Butterfly:- R G\nR G B\nG B R"));
    auto* fly = static_cast<m3::ButterFlyItem*>(h.ItemAt(0, 0));
    ASSERT_NE(fly, nullptr);
    fly->Animation_Fly();
    EXPECT_FALSE(fly->IsFly);
    EXPECT_EQ(Playing(fly->m_animation), "");
}

TEST(Creatures, AJellyMonGulpsThenShowsFullAfterTheMealAndItsShadowCopyIdles)
{
    PlayHarness h;
    ASSERT_TRUE(h.LoadMap("JellyMon:G R B\nR G B\nG B R"));
    auto* mon = static_cast<m3::JellyMon*>(h.ItemAt(0, 0));
    ASSERT_NE(mon, nullptr);
    ASSERT_NE(mon->m_animation, nullptr);
    EXPECT_EQ(SpriteOn(*mon->m_animation, "body", "body"), "creatures/jellymon_body_green");
    h.Step(2);
    const std::string idle = Playing(mon->m_animation);
    EXPECT_TRUE(idle == "idle00" || idle == "idle01") << idle;

    // The count has to reach its maximum before Animation_Play, as this is what makes the meal end
    // in the full look instead of a return to idling.
    mon->m_EatCnt = mon->m_MaxEatCnt;
    mon->Animation_Play();
    EXPECT_EQ(Playing(mon->m_animation), "play");
    EXPECT_FLOAT_EQ(mon->m_animation->State().TrackTimeScale(0), 4.0f);
    h.Step(1);
    // The full state is recorded while the gulp is still playing; the animation changes later, so
    // the two can disagree for a few frames.
    EXPECT_TRUE(mon->IsFullShown());
    EXPECT_EQ(Playing(mon->m_animation), "play") << "the full look waits for the meal to end";
    // At four times speed the gulp takes 0.15 s, about 9 steps at 60 a second, so 20 more leave
    // ample room.
    h.Step(20); // the gulp lasts 0.6 s at four times speed
    EXPECT_EQ(Playing(mon->m_animation), "full");
    h.Step(400);
    EXPECT_EQ(Playing(mon->m_animation), "full") << "the idle routine ended when it was full";

    // The manager's Shadow switch is turned on before the copy is requested. The copy then hides
    // its main body and animates the shadow body alone.
    h.Play().items->Shadow = true;
    m3::Item* shadow = mon->CreateShadow();
    ASSERT_NE(shadow, nullptr);
    auto* copy = static_cast<m3::JellyMon*>(shadow);
    EXPECT_FALSE(copy->m_animation->GetObject().ActiveSelf());
    EXPECT_TRUE(copy->m_shadow->GetObject().ActiveSelf());
    EXPECT_EQ(Playing(copy->m_shadow), "idle00");
    shadow->DestoryShadow();
}

// Idle moves are picked at random. If they drew from the play's source, a creature's fidgeting
// would change later draws and with them the outcome of a seeded game.
TEST(Creatures, ABearIdlesOnTheEffectsRandomSourceOnly)
{
    // Two runs of one seed, one with a bear idling for a minute: the play's next draw is the same in both.
    auto nextPlayDraw = [](bool idle)
    {
        PlayHarness h;
        EXPECT_TRUE(h.LoadMap("JellyBear:R G B\nR G B\nG B R"));
        auto* bear = static_cast<m3::JellyBearItem*>(h.ItemAt(0, 0));
        EXPECT_NE(bear, nullptr);
        // A missing bear has already failed the check above; returning early merely avoids using
        // the null pointer.
        if (!bear) return -1;
        EXPECT_NE(bear->m_animation, nullptr);
        if (idle)
        {
            std::string seen;
            for (int i = 0; i < 3600; ++i)
            {
                h.Step();
                const std::string now = Playing(bear->m_animation);
                // Collects each new animation name once; frames with nothing playing are skipped.
                if (!now.empty() && seen.find(now) == std::string::npos) seen += now + " ";
            }
            // The prefix covers both "idle00" and "idle01", so either move proves that the bear
            // really idled and the comparison below means something.
            EXPECT_NE(seen.find("idle0"), std::string::npos) << "a minute passed without a move";
            EXPECT_EQ(seen.find("play"), std::string::npos);
        }
        return m3::PlayContext::For(h.Scene()).Random().Range(0, 1000000);
    };
    // The run without idling takes no steps at all, so equal draws show that 3600 steps of idling
    // used none of the play's numbers.
    EXPECT_EQ(nextPlayDraw(true), nextPlayDraw(false));
}

} // namespace
