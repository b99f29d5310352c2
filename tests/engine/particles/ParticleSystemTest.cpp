/*
 * Drives a particle system by hand, with chosen time steps and seeded random numbers, and checks
 * what is alive and what is drawn. Tests build a description, create the system from it, then
 * start emission with Play or make particles directly with Emit; Simulate moves time on, and Draw
 * turns the live particles into quads in a draw list. Fixed lifetimes and rates let the expected
 * counts be worked out by hand. The random source is handed in from outside, so two systems that
 * must match need separate sources with equal seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"

namespace
{

// Frame counts below turn into seconds through this: 6 frames are 0.1 s, 30 are 0.5 s and 45 are
// 0.75 s.
constexpr float kDt = 1.0f / 60.0f;

// Calls Simulate once per frame instead of once for the total, so births and deaths are spread
// over many steps.
void Step(eng::ParticleSystem& ps, int frames)
{
    for (int i = 0; i < frames; ++i)
        ps.Simulate(kDt);
}

// Long-lived particles, so counts show emission only.
eng::ParticleSystemDesc CountingDesc()
{
    eng::ParticleSystemDesc d;
    d.duration = 1.0f;
    d.startLifetime = {10.0f, 10.0f};
    d.rateOverTime = 10.0f;
    d.bursts = {{0.5f, 3}, {0.0f, 5}}; // out of order on purpose
    return d;
}

TEST(ParticleSystem, CountsFollowBurstsAndRate)
{
    struct Case
    {
        int frames;
        int expected;
    };
    // Burst of 5 at once, 3 more at 0.5 s, 10 per second by rate until the one-second cycle ends.
    const Case cases[] = {{0, 0}, {1, 5}, {6, 6}, {29, 9}, {30, 13}, {45, 15}, {60, 18}, {120, 18}};
    // After 45 frames (0.75 s) the rate has given 7, so 5 + 3 + 7 = 15; after 60 it has given 10,
    // so 18. The first particle by rate comes at 0.1 s, not at zero, which is why one frame shows
    // only the burst of 5. At 120 frames the count still stands at 18, because the cycle is over
    // and nothing has reached its 10 s lifetime.
    for (const Case& c : cases)
    {
        eng::SeededRandom random(1);
        eng::ParticleSystem ps(CountingDesc(), random);
        ps.Play();
        Step(ps, c.frames);
        EXPECT_EQ(ps.ParticleCount(), c.expected) << "after " << c.frames << " frames";
    }
}

// Both systems cover the same 0.75 s, one in 45 steps and one in a single step. The large step
// passes both bursts and seven births by rate, and has to produce them in the same order, or the
// comparison by index would pair different particles.
TEST(ParticleSystem, OneLargeStepEmitsWhatManySmallStepsDo)
{
    // One source per system with the same seed. A shared source would give the second system the
    // numbers that follow the first one's draws.
    eng::SeededRandom randomA(3);
    eng::SeededRandom randomB(3);
    eng::ParticleSystemDesc d = CountingDesc();
    d.gravity = 4.0f;
    eng::ParticleSystem small(d, randomA);
    eng::ParticleSystem large(d, randomB);
    small.Play();
    large.Play();
    Step(small, 45);
    large.Simulate(45 * kDt);
    ASSERT_EQ(small.ParticleCount(), 15);
    ASSERT_EQ(large.ParticleCount(), 15);
    // Births happen at their own times inside the step, so ages and gravity-bent paths agree too.
    for (int i = 0; i < 15; ++i)
    {
        const eng::Particle& a = small.Particles()[static_cast<std::size_t>(i)];
        const eng::Particle& b = large.Particles()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(a.age, b.age, 1e-4f) << i;
        EXPECT_NEAR(a.position.x, b.position.x, 1e-3f) << i;
        EXPECT_NEAR(a.position.y, b.position.y, 1e-3f) << i;
    }
}

// A cycle lasts 30 frames, so bursts fall due at 0, 0.5 and 1.0 s. Nothing dies within the test,
// so the count goes 4, 8, and then 10 instead of 12: the third burst gets only the two free
// places.
TEST(ParticleSystem, LoopingRestartsBurstsEachCycleAndPoolCapsCount)
{
    eng::ParticleSystemDesc d;
    d.duration = 0.5f;
    d.loop = true;
    d.startLifetime = {10.0f, 10.0f};
    d.bursts = {{0.0f, 4}};
    d.maxParticles = 10;
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    // Taken before Play, so the pool must have its full storage as soon as the system is
    // constructed.
    const eng::Particle* storage = ps.Particles().data();
    ps.Play();
    Step(ps, 1);
    EXPECT_EQ(ps.ParticleCount(), 4);
    Step(ps, 30); // second cycle's burst
    EXPECT_EQ(ps.ParticleCount(), 8);
    Step(ps, 30); // third burst only partly fits
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_EQ(ps.Particles().data(), storage) << "the pool must not reallocate while playing";
}

// The last particle by rate is born at 1.0 s and lives 0.5 s, so the system is done at 1.5 s. The
// checks at 1.45 s and 1.55 s stand on either side of that moment, clear of rounding in the summed
// steps.
TEST(ParticleSystem, PlaysUntilDurationPlusLifetime)
{
    eng::ParticleSystemDesc d;
    d.duration = 1.0f;
    d.startLifetime = {0.5f, 0.5f};
    d.rateOverTime = 10.0f;
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    Step(ps, 62); // just past the cycle: emission is over, the last ones still live
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.ParticleCount(), 0);
    Step(ps, 25); // 1.45 s
    EXPECT_TRUE(ps.IsPlaying());
    Step(ps, 6); // 1.55 s
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FLOAT_EQ(ps.Duration() + ps.StartLifetime(), 1.5f);
}

// Fourteen frames are 0.233 s, still inside the delay; the fifteenth reaches 0.25 s, and the burst
// set for time zero appears. Burst times therefore count from the end of the delay, and waiting
// already counts as playing.
TEST(ParticleSystem, StartDelayHoldsBackEmission)
{
    eng::ParticleSystemDesc d = CountingDesc();
    d.startDelay = 0.25f;
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    ps.Play();
    Step(ps, 14);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());
    Step(ps, 1);
    EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST(ParticleSystem, StopKeepsLiveParticlesUntilTheyDie)
{
    eng::ParticleSystemDesc d;
    d.loop = true;
    d.startLifetime = {1.0f, 1.0f};
    d.rateOverTime = 20.0f;
    d.bursts = {{0.0f, 10}};
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    ps.Play();
    Step(ps, 6);
    const int alive = ps.ParticleCount();
    // The burst gives 10 and 0.1 s at 20 per second gives 2 more. An exact number here makes sure
    // the later comparison with this count means something.
    ASSERT_EQ(alive, 12);
    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    Step(ps, 30);
    EXPECT_EQ(ps.ParticleCount(), alive) << "no new particles after Stop, the old ones live on";
    Step(ps, 31); // the youngest was born at 0.1 s and dies at 1.1 s
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());

    ps.Play(); // a fresh cycle starts with its bursts again
    Step(ps, 1);
    EXPECT_EQ(ps.ParticleCount(), 10);
    // Unlike a plain Stop, this drops the live particles at once, so the system stops playing
    // without another step.
    ps.Stop(eng::ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

// The drawn colour is the particle's start colour times the gradient at its age. Emit and Simulate
// work here without Play: the particle still ages to half its life.
TEST(ParticleSystem, StartColorTintsNewParticlesAndColorOverLifetimeFades)
{
    eng::ParticleSystemDesc d;
    d.startLifetime = {1.0f, 1.0f};
    d.startColor = {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, false};
    d.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);

    // Starting from the system's own colour keeps its alpha of 0.5; a new colour built from
    // scratch would lose it.
    eng::Color tint = ps.StartColor().min;
    tint.r = 0.2f;
    tint.g = 0.4f;
    tint.b = 0.6f; // alpha stays the system's own
    ps.SetStartColor(tint);
    ps.Emit(1);
    ps.Simulate(0.5f);
    eng::DrawList list;
    ps.Draw(list, {}, 0.0f);
    ASSERT_EQ(list.Commands().size(), 1u);
    const eng::Color c = list.Vertices()[0].color;
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_NEAR(c.a, 0.25f, 1e-5f); // own alpha 0.5 × half-faded gradient
}

// With a blend factor t the two end colours give red = t and green = 0.5 t, so green must be half
// of red in each particle. Separate factors per channel would break that ratio.
TEST(ParticleSystem, RandomStartColorBlendsBetweenItsTwoColors)
{
    eng::ParticleSystemDesc d;
    d.startColor = {{0, 0, 0, 1}, {1, 0.5f, 0, 1}, true};
    eng::SeededRandom random(5);
    eng::ParticleSystem ps(d, random);
    ps.Emit(20);
    bool differs = false;
    for (const eng::Particle& p : ps.Particles())
    {
        EXPECT_GE(p.startColor.r, 0.0f);
        EXPECT_LE(p.startColor.r, 1.0f);
        EXPECT_FLOAT_EQ(p.startColor.g, p.startColor.r * 0.5f); // one blend factor for all channels
        // The first particle is compared with itself and adds nothing; one later particle with
        // another red is enough.
        differs |= std::abs(p.startColor.r - ps.Particles()[0].startColor.r) > 1e-3f;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, SheetFrameSelection)
{
    eng::ParticleSystemDesc d;
    d.startLifetime = {1.0f, 1.0f};
    d.textureSheet.enabled = true;
    d.textureSheet.tilesX = 4;
    d.textureSheet.tilesY = 2;
    eng::SeededRandom random(1);

    // A fixed value k / total shows frame k, even where k / 8 · 8 rounds a hair below k.
    for (int k = 0; k < 8; ++k)
    {
        eng::ParticleSystem ps(d, random);
        ps.SetSheetFrames(eng::ParticleFrameMode::Constant, static_cast<float>(k) / 8.0f, 0.0f);
        ps.Emit(1);
        EXPECT_EQ(ps.SheetFrame(ps.Particles()[0]), k);
        eng::DrawList list;
        ps.Draw(list, {}, 0.0f);
        // Frames run left to right, then down; uv y grows downwards from the top row.
        const eng::Vertex& topLeft = list.Vertices()[3];
        // Frame 5 on this 4 by 2 sheet is column 1, row 1, so its top-left corner is at (0.25,
        // 0.5).
        EXPECT_FLOAT_EQ(topLeft.uv.x, static_cast<float>(k % 4) * 0.25f) << k;
        EXPECT_FLOAT_EQ(topLeft.uv.y, static_cast<float>(k / 4) * 0.5f) << k;
        // Vertex 1 lies on the quad's right edge, one tile width of 0.25 further on.
        EXPECT_FLOAT_EQ(list.Vertices()[1].uv.x, static_cast<float>(k % 4) * 0.25f + 0.25f) << k;
    }

    // A start frame shifts the choice and wraps round the sheet.
    {
        eng::ParticleSystemDesc shifted = d;
        shifted.textureSheet.startFrame = 3;
        eng::ParticleSystem ps(shifted, random);
        // The value selects frame 6, the start frame adds 3, and 9 wraps round the 8 frames to 1.
        ps.SetSheetFrames(eng::ParticleFrameMode::Constant, 6.0f / 8.0f, 0.0f);
        ps.Emit(1);
        EXPECT_EQ(ps.SheetFrame(ps.Particles()[0]), 1);
    }

    // Random per particle within [2/8, 4/8]: frames 2, 3 or (at the very top) 4, never outside.
    {
        eng::ParticleSystem ps(d, random);
        ps.SetSheetFrames(eng::ParticleFrameMode::RandomBetween, 2.0f / 8.0f, 4.0f / 8.0f);
        // All 30 fit in the default pool of 100, enough draws for frames 2 and 3 both to turn up
        // with this seed.
        ps.Emit(30);
        std::vector<int> seen(8, 0);
        for (const eng::Particle& p : ps.Particles())
            ++seen[static_cast<std::size_t>(ps.SheetFrame(p))];
        EXPECT_EQ(seen[0] + seen[1] + seen[5] + seen[6] + seen[7], 0);
        EXPECT_GT(seen[2], 0);
        EXPECT_GT(seen[3], 0);
    }

    // Over the lifetime along a curve.
    {
        eng::ParticleSystemDesc animated = d;
        animated.textureSheet.frameMode = eng::ParticleFrameMode::Curve;
        animated.textureSheet.frameCurve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
        eng::ParticleSystem ps(animated, random);
        ps.Emit(1);
        EXPECT_EQ(ps.SheetFrame(ps.Particles()[0]), 0);
        // The curve is a straight line, so age 0.55 of a 1 s life gives 0.55 × 8 = 4.4, frame 4.
        // The next step leads to 0.95 × 8 = 7.6, frame 7, while the particle is still alive.
        ps.Simulate(0.55f);
        EXPECT_EQ(ps.SheetFrame(ps.Particles()[0]), 4);
        ps.Simulate(0.4f);
        EXPECT_EQ(ps.SheetFrame(ps.Particles()[0]), 7);

        // Another system (a shadow copy, say) takes the whole sheet setup over.
        eng::ParticleSystem copy(eng::ParticleSystemDesc{}, random);
        copy.SetTextureSheet(ps.Desc().textureSheet);
        // The particles bring their age along, so the copy picks frame 7 as well: column 3, row 1,
        // which is uv (0.75, 0.5).
        copy.SetParticles(ps.Particles());
        eng::DrawList list;
        copy.Draw(list, {}, 0.0f);
        EXPECT_FLOAT_EQ(list.Vertices()[3].uv.x, 0.75f);
        EXPECT_FLOAT_EQ(list.Vertices()[3].uv.y, 0.5f);
    }
}

// Lifetime, speed, size and place on the circle are all left to chance, so a different seed shows
// up in the positions.
eng::ParticleSystemDesc SprayDesc()
{
    eng::ParticleSystemDesc d;
    d.duration = 1.0f;
    d.startLifetime = {0.5f, 2.0f};
    d.startSpeed = {1.0f, 3.0f};
    d.startSize = {0.1f, 0.4f};
    d.rateOverTime = 30.0f;
    d.bursts = {{0.0f, 6}};
    d.shape.type = eng::ParticleShapeType::Circle;
    d.shape.radius = 0.5f;
    d.gravity = 1.0f;
    return d;
}

// Builds its own source and system on each call, so a result depends on nothing but the seed and
// the frame count.
std::vector<eng::Vec2> Positions(std::uint32_t seed, int frames)
{
    eng::SeededRandom random(seed);
    eng::ParticleSystem ps(SprayDesc(), random);
    ps.Play();
    Step(ps, frames);
    std::vector<eng::Vec2> out;
    for (const eng::Particle& p : ps.Particles())
        out.push_back(p.position);
    return out;
}

TEST(ParticleSystem, SameSeedGivesSamePositions)
{
    const std::vector<eng::Vec2> a = Positions(42, 40);
    ASSERT_FALSE(a.empty());
    // Compared exactly, without a tolerance: the same seed and the same steps must repeat the same
    // arithmetic.
    EXPECT_EQ(a, Positions(42, 40));
    EXPECT_NE(a, Positions(43, 40));
}

// Local particles take the pose passed to Draw, world particles the one set when they were born.
// Both systems are drawn with the same later pose, so only the simulation space explains the
// different corners.
TEST(ParticleSystem, LocalParticlesFollowTheEmitterWorldParticlesStayBehind)
{
    eng::ParticleSystemDesc d;
    d.startSpeed = {0.0f, 0.0f};
    d.startSize = {1.0f, 1.0f};
    eng::SeededRandom random(1);

    const eng::ParticleTransform at{{5.0f, 0.0f}, {2.0f, 2.0f}, 0.0f};
    const eng::ParticleTransform movedOn{{8.0f, 1.0f}, {2.0f, 2.0f}, 90.0f};

    eng::ParticleSystem local(d, random);
    local.Emit(1);
    eng::DrawList localList;
    local.Draw(localList, movedOn, 0.0f);
    // Unit quad scaled 2× and turned a quarter: its bottom-left corner (-0.5, -0.5) lands at (+1, -1) from (8, 1).
    EXPECT_NEAR(localList.Vertices()[0].pos.x, 9.0f, 1e-5f);
    EXPECT_NEAR(localList.Vertices()[0].pos.y, 0.0f, 1e-5f);

    d.simulationSpace = eng::ParticleSpace::World;
    eng::ParticleSystem world(d, random);
    // Must come before Emit, since a world-space particle takes its position and scale from the
    // transform at birth.
    world.SetTransform(at);
    world.Emit(1);
    eng::DrawList worldList;
    world.Draw(worldList, movedOn, 0.0f);
    // Born at (5, 0) with size 2, it ignores the later pose.
    EXPECT_NEAR(worldList.Vertices()[0].pos.x, 4.0f, 1e-5f);
    EXPECT_NEAR(worldList.Vertices()[0].pos.y, -1.0f, 1e-5f);
}

TEST(ParticleSystem, DrawUsesResolvedTextureZAndTag)
{
    eng::ParticleSystemDesc d;
    d.sprite = "fx/star";
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    std::vector<std::string> asked;
    ps.ResolveTexture(
        [&](std::string_view name)
        {
            asked.emplace_back(name);
            return eng::TextureId{17};
        });
    ps.Emit(3);
    ps.SetDrawSpace(eng::DrawSpace::Ui);
    eng::DrawList list;
    ps.Draw(list, {}, -2.0f, 99u);
    ASSERT_EQ(list.Commands().size(), 3u);
    // Three particles share the sprite, yet the resolver has been asked for its name just once.
    EXPECT_EQ(asked, std::vector<std::string>{"fx/star"});
    for (const eng::DrawCommand& c : list.Commands())
    {
        EXPECT_EQ(c.texture, 17u);
        EXPECT_FLOAT_EQ(c.z, -2.0f);
        EXPECT_EQ(c.tag, 99u);
        EXPECT_EQ(c.space, eng::DrawSpace::Ui);
    }
}

TEST(ParticleSystem, SetParticlesReplacesTheLiveSetWithinThePool)
{
    eng::ParticleSystemDesc d;
    d.maxParticles = 3;
    eng::SeededRandom random(1);
    eng::ParticleSystem ps(d, random);
    std::vector<eng::Particle> copy(5);
    for (std::size_t i = 0; i < copy.size(); ++i)
        copy[i].position = {static_cast<float>(i), 0.0f};
    // Five particles go into a pool of three; the first three are kept in order and the rest are
    // dropped.
    ps.SetParticles(copy);
    ASSERT_EQ(ps.ParticleCount(), 3);
    EXPECT_FLOAT_EQ(ps.Particles()[2].position.x, 2.0f);
}

} // namespace
