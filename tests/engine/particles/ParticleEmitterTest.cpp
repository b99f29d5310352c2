// A particle system on a scene object: where its particles are born and drawn as the object moves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"

namespace
{

// One still particle born at each burst time, living long enough to be seen at the end.
eng::ParticleSystemDesc OneAtEachBurst(eng::ParticleSpace space)
{
    eng::ParticleSystemDesc d;
    d.duration = 1.0f;
    d.simulationSpace = space;
    d.startLifetime = {5.0f, 5.0f};
    d.startSpeed = {0.0f, 0.0f};
    d.startSize = {1.0f, 1.0f};
    d.bursts = {{0.0f, 1}, {0.5f, 1}};
    return d;
}

// The quads' centres, in draw order.
std::vector<eng::Vec2> Centres(const eng::DrawList& list)
{
    std::vector<eng::Vec2> out;
    for (std::size_t q = 0; q + 3 < list.Vertices().size(); q += 4)
    {
        eng::Vec2 c;
        for (std::size_t v = q; v < q + 4; ++v)
            c = {c.x + list.Vertices()[v].pos.x / 4.0f, c.y + list.Vertices()[v].pos.y / 4.0f};
        out.push_back(c);
    }
    return out;
}

// The emitter sits under a parent that is moved between the two births: world-space particles stay where they
// were born, at the pose of their own frame; local-space ones are drawn wherever the object is now.
TEST(ParticleEmitter, BirthsInWorldSpaceTakeThePoseOfTheirFrame)
{
    struct Case
    {
        eng::ParticleSpace space;
        std::vector<eng::Vec2> centres;
    };
    const Case cases[] = {
        {eng::ParticleSpace::World, {{3.0f, 1.0f}, {-2.0f, 5.0f}}},
        {eng::ParticleSpace::Local, {{-2.0f, 5.0f}, {-2.0f, 5.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.space == eng::ParticleSpace::World ? "world" : "local");
        eng::Engine engine;
        eng::Scene& scene = engine.GetScene();
        eng::SeededRandom random(3);
        eng::Object& parent = scene.Create("parent");
        parent.SetLocalPosition({2.0f, 1.0f, 0.0f});
        eng::Object& o = scene.Create("emitter", &parent);
        o.SetLocalPosition({1.0f, 0.0f, 0.0f});
        auto& emitter = o.Add<eng::ParticleEmitter>(OneAtEachBurst(c.space), random);
        emitter.System().Play();
        engine.Step(); // the first birth
        parent.SetLocalPosition({-2.0f, 4.0f, 0.0f});
        parent.SetLocalEuler({0.0f, 0.0f, 90.0f}); // the child's offset now points up
        for (int i = 0; i < 40; ++i)
            engine.Step(); // the second birth, 0.5 s in
        ASSERT_EQ(emitter.System().ParticleCount(), 2);
        eng::DrawList list;
        eng::DrawContext context{list, {}};
        emitter.Draw(context);
        const std::vector<eng::Vec2> centres = Centres(list);
        ASSERT_EQ(centres.size(), c.centres.size());
        for (std::size_t i = 0; i < centres.size(); ++i)
        {
            EXPECT_NEAR(centres[i].x, c.centres[i].x, 1e-4f) << i;
            EXPECT_NEAR(centres[i].y, c.centres[i].y, 1e-4f) << i;
        }
    }
}

} // namespace
