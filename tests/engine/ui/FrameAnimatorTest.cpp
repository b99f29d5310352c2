/*
 * Feeds hand-made time steps to a frame animator and a particle emitter, and checks the sprite
 * names, indices and draw commands that come out. The animator cases share a scene whose one
 * object holds both the animator and the image it writes to, so the shown frame is read back from
 * the image. The particle case builds a scene of its own for each run, so that two runs can be
 * compared vertex by vertex.
 */
#include "engine/ui/FrameAnimator.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticles.h"

namespace
{

class FrameAnimatorFixture : public ::testing::Test
{
protected:
    FrameAnimatorFixture()
    {
        o.Add<eng::UiImage>();
        anim.frames = {"f0", "f1", "f2"};
        anim.framerate = 10.0f; // a frame every 0.1 s
    }
    void Step(float dt)
    {
        scene.BeginFrame({dt, 0.0, 0});
        scene.Update();
    }
    [[nodiscard]] const std::string& Shown() const { return o.Get<eng::UiImage>()->sprite; }

    eng::Scene scene;
    // The references are bound in declaration order, so the scene has to stay above the object and
    // the object above its animator.
    eng::Object& o = scene.Create("Food");
    eng::FrameAnimator& anim = o.Add<eng::FrameAnimator>(); // added after the object is active: not autoplayed
};

TEST_F(FrameAnimatorFixture, OneShotRunEndsOnItsLastFrameAndCallsBackOnce)
{
    anim.loop = false;
    int ended = 0;
    anim.Play([&] { ++ended; });
    EXPECT_EQ(Shown(), "f0");
    Step(0.1f);
    EXPECT_EQ(Shown(), "f1");
    // The run is now 0.35 s old and its three frames last 0.3 s, so it ends in this step and holds
    // f2.
    Step(0.25f); // past two frame times: the run leaves the list
    EXPECT_EQ(Shown(), "f2");
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(ended, 1);
    Step(1.0f);
    EXPECT_EQ(ended, 1);

    anim.Play(); // played again after it ended: from the first frame, without the old callback
    EXPECT_EQ(Shown(), "f0");
    Step(1.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(FrameAnimatorFixture, LoopsBothWaysAndFeedsTheMask)
{
    auto& mask = o.Add<eng::SpriteMask>();
    anim.feedMask = true;
    // A negative rate plays backwards, which makes index 2 the beginning that the reset goes to.
    anim.framerate = -10.0f;
    anim.ResetToBeginning();
    EXPECT_EQ(anim.FrameIndex(), 2);
    anim.Play();
    Step(0.1f);
    EXPECT_EQ(Shown(), "f1");
    // Two more frames back from f1: f0, then round to f2.
    Step(0.2f);
    EXPECT_EQ(Shown(), "f2"); // wrapped round
    EXPECT_EQ(mask.sprite, "f2");
    anim.Pause();
    Step(1.0f);
    EXPECT_EQ(Shown(), "f2");
    // Pausing kept the sprite on show, while stopping empties both the image and the mask.
    anim.Stop();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(mask.sprite.empty());
}

TEST(UiParticlesTest, SimulatesOnEngineTimeAndDrawsInTheCanvasDeterministically)
{
    auto run = [](std::uint32_t seed)
    {
        // The generator is made inside the run, so the seed alone decides its sequence.
        eng::SeededRandom random(seed);
        eng::UiContext context{nullptr, nullptr, &random};
        eng::Scene scene;
        eng::Canvas& canvas = uitest::MakeCanvas(scene, &context);
        eng::Object& o = uitest::MakeRect(scene, canvas.GetObject(), "Sparks", {100, 50}, {10, 10});
        auto& p = o.Add<eng::UiParticles>(); // plays at once, with an empty desc
        eng::ParticleSystemDesc desc;
        desc.bursts = {{0.0f, 8}};
        desc.startSpeed = {10.0f, 50.0f};
        p.SetDesc(desc); // remade, and playing on
        p.tag = 7;
        for (int i = 0; i < 10; ++i)
        {
            scene.BeginFrame({1.0f / 60.0f, 0.0, 0});
            scene.Update();
        }
        eng::DrawList list;
        eng::DrawContext dc{list, {}};
        scene.Draw(dc);
        return list;
    };
    const eng::DrawList a = run(3);
    // One command for each of the 8 particles of the burst at time 0, all still alive after 10
    // frames.
    ASSERT_EQ(a.Commands().size(), 8u);
    for (const eng::DrawCommand& c : a.Commands())
    {
        EXPECT_EQ(c.space, eng::DrawSpace::Ui);
        EXPECT_EQ(c.tag, 7u);
        EXPECT_FLOAT_EQ(c.z, -100.0f);
    }
    // Born at the emitter's place on the canvas and spread from there.
    const eng::Vec2 p0 = a.Vertices()[0].pos;
    // The fastest particle covers 50 * 10 / 60, about 8.3 units, so 20 leaves room for the extent
    // of its quad.
    EXPECT_NEAR(p0.x, 100.0f, 20.0f);
    EXPECT_NEAR(p0.y, 50.0f, 20.0f);
    const eng::DrawList b = run(3);
    ASSERT_EQ(b.Vertices().size(), a.Vertices().size());
    for (std::size_t i = 0; i < a.Vertices().size(); ++i)
        EXPECT_EQ(a.Vertices()[i].pos, b.Vertices()[i].pos);
}

} // namespace
