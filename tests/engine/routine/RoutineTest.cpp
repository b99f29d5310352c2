#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace
{

using eng::Object;

struct Host final : eng::ComponentT<Host>
{
};

eng::Routine Steps(std::vector<int>* log, float seconds)
{
    log->push_back(1);
    co_await eng::WaitSeconds{seconds};
    log->push_back(2);
}

TEST(Routine, FirstStepRunsInsideStartAndHalfSecondResumesOnFrame30)
{
    eng::Engine engine;
    Host& host = engine.GetScene().Create("host").Add<Host>();
    std::vector<int> log;
    const eng::RoutineId id = host.StartRoutine(Steps(&log, 0.5f));
    EXPECT_EQ(log, (std::vector<int>{1}));
    int resumedAt = 0;
    for (int frame = 1; frame <= 40 && resumedAt == 0; ++frame)
    {
        engine.Step();
        if (log.size() == 2) resumedAt = frame;
    }
    EXPECT_EQ(resumedAt, 30);
    EXPECT_FALSE(engine.GetScene().Routines().IsRunning(id));
}

eng::Routine Child(std::vector<int>* log)
{
    log->push_back(10);
    co_await eng::NextFrame{};
    log->push_back(11);
}

eng::Routine Parent(std::vector<int>* log, bool* flag)
{
    co_await Child(log); // runs the child under the same owner and waits for it
    log->push_back(20);
    co_await eng::WaitUntil{[flag] { return *flag; }};
    log->push_back(21);
    co_await eng::WaitWhile{[flag] { return *flag; }};
    log->push_back(22);
}

TEST(Routine, WaitsOnChildPredicatesAndFrames)
{
    eng::Engine engine;
    Host& host = engine.GetScene().Create("host").Add<Host>();
    std::vector<int> log;
    bool flag = false;
    host.StartRoutine(Parent(&log, &flag));
    EXPECT_EQ(log, (std::vector<int>{10}));
    engine.Step();
    engine.Step();
    EXPECT_EQ(log, (std::vector<int>{10, 11, 20}));
    flag = true;
    engine.Step();
    EXPECT_EQ(log.back(), 21);
    flag = false;
    engine.Step();
    EXPECT_EQ(log.back(), 22);
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
}

eng::Routine Forever(int* ticks)
{
    for (;;)
    {
        co_await eng::NextFrame{};
        ++*ticks;
    }
}

TEST(Routine, StopsByHandleByOwnerAndOnDeactivation)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    Host& host = o.Add<Host>();
    int a = 0, b = 0, c = 0;
    const eng::RoutineId ra = host.StartRoutine(Forever(&a));
    host.StartRoutine(Forever(&b));
    engine.Step();
    host.StopRoutine(ra);
    engine.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    o.SetActive(false); // the owner going inactive ends its routines
    engine.Step();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
    EXPECT_FALSE(host.StartRoutine(Forever(&c))); // an inactive owner starts nothing

    o.SetActive(true);
    host.StartRoutine(Forever(&c));
    host.StopAllRoutines();
    engine.Step();
    EXPECT_EQ(c, 0);
}

eng::Routine DeactivatesItsOwner(Object* o, int* after)
{
    co_await eng::NextFrame{};
    o->SetActive(false); // stops this very routine: the current step ends, the next wait never resumes
    ++*after;
    co_await eng::NextFrame{};
    ++*after;
}

TEST(Routine, StoppingItselfFromInsideIsSafe)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    int after = 0;
    o.Add<Host>().StartRoutine(DeactivatesItsOwner(&o, &after));
    engine.Step();
    engine.Step();
    engine.Step();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.GetScene().Routines().Count(), 0u);
}

eng::Routine DeactivatesItsOwnerThenAwaits(Object* o, int* ticks)
{
    co_await eng::NextFrame{};
    o->SetActive(false);
    co_await Forever(ticks); // adopted after its owner stopped its routines: ends with this one
}

// Each use of a pooled object stops exactly the routines of that use, whether the object ran none since its last
// stop, ran some, or stopped itself from inside one and went on to await another; a neighbour keeps its own.
TEST(Routine, EveryDeactivationStopsWhatTheUseStarted)
{
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    Object& o = scene.Create("pooled");
    Host& host = o.Add<Host>();
    Object& neighbour = scene.Create("neighbour");
    int kept = 0;
    neighbour.Add<Host>().StartRoutine(Forever(&kept));
    for (int use = 0; use < 3; ++use)
    {
        SCOPED_TRACE(use);
        int ticks = 0;
        if (use != 1) host.StartRoutine(Forever(&ticks)); // the second use runs none
        engine.Step();
        o.SetActive(false);
        o.SetActive(false);
        engine.Step();
        EXPECT_EQ(ticks, use != 1 ? 1 : 0);
        o.SetActive(true);
    }
    int nested = 0;
    host.StartRoutine(DeactivatesItsOwnerThenAwaits(&o, &nested));
    engine.Step(); // deactivates, and the awaited routine runs its first step
    o.SetActive(true);
    for (int i = 0; i < 3; ++i)
        engine.Step();
    EXPECT_EQ(nested, 0);
    int destroyed = 0;
    host.StartRoutine(Forever(&destroyed));
    engine.Step();
    scene.Destroy(o);
    engine.Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.Routines().Count(), 1u); // the neighbour's
    EXPECT_EQ(kept, 12);                     // one tick in every frame stepped
}

enum class ChildWait : std::uint8_t
{
    Frames,
    Seconds,
    FixedStep
};

// Ends after a few waits of the given kind and notes the frame it ended in.
eng::Routine Ending(const eng::Engine* engine, ChildWait wait, std::uint64_t* endedAt)
{
    for (int i = 0; i < 3; ++i)
    {
        if (wait == ChildWait::Frames) co_await eng::NextFrame{};
        if (wait == ChildWait::Seconds) co_await eng::WaitSeconds{0.05f};
        if (wait == ChildWait::FixedStep) co_await eng::NextFixedStep{};
    }
    *endedAt = engine->Time().frame;
}

// Frees a lower slot first (when given one) so that the child it awaits lands below it.
eng::Routine Awaiting(const eng::Engine* engine, eng::RoutineRunner* runner, eng::RoutineId freeFirst, ChildWait wait,
                      std::uint64_t* childEndedAt, std::uint64_t* resumedAt)
{
    if (freeFirst) runner->Stop(freeFirst);
    co_await Ending(engine, wait, childEndedAt);
    *resumedAt = engine->Time().frame;
}

eng::Routine AwaitingById(const eng::Engine* engine, eng::RoutineId child, std::uint64_t* resumedAt)
{
    co_await eng::WaitRoutine{child};
    *resumedAt = engine->Time().frame;
}

TEST(Routine, AnAwaitingRoutineResumesInTheFrameItsChildEndsWhateverTheSlotOrder)
{
    for (const ChildWait wait : {ChildWait::Frames, ChildWait::Seconds, ChildWait::FixedStep})
        for (const bool childBelow : {false, true})
        {
            SCOPED_TRACE(std::string(childBelow ? "child in a lower slot" : "child in a higher slot") + ", wait " +
                         std::to_string(static_cast<int>(wait)));
            eng::Engine engine;
            Host& host = engine.GetScene().Create("host").Add<Host>();
            eng::RoutineRunner& runner = engine.GetScene().Routines();
            int ticks = 0;
            const eng::RoutineId filler = childBelow ? host.StartRoutine(Forever(&ticks)) : eng::RoutineId{};
            std::uint64_t childEnded = 0, resumed = 0;
            host.StartRoutine(Awaiting(&engine, &runner, filler, wait, &childEnded, &resumed));
            for (int frame = 0; frame < 60 && resumed == 0; ++frame)
                engine.Step();
            ASSERT_NE(childEnded, 0u);
            EXPECT_EQ(resumed, childEnded);
        }

    // The same for a wait on a routine started on its own, in either order of starting.
    for (const bool waiterFirst : {false, true})
    {
        SCOPED_TRACE(waiterFirst ? "waiter in the lower slot" : "waiter in the higher slot");
        eng::Engine engine;
        Host& host = engine.GetScene().Create("host").Add<Host>();
        eng::RoutineRunner& runner = engine.GetScene().Routines();
        std::uint64_t childEnded = 0, resumed = 0;
        int ticks = 0;
        const eng::RoutineId placeholder = waiterFirst ? host.StartRoutine(Forever(&ticks)) : eng::RoutineId{};
        const eng::RoutineId child = host.StartRoutine(Ending(&engine, ChildWait::Frames, &childEnded));
        if (placeholder) runner.Stop(placeholder); // the waiter takes the slot below the child
        host.StartRoutine(AwaitingById(&engine, child, &resumed));
        for (int frame = 0; frame < 60 && resumed == 0; ++frame)
            engine.Step();
        ASSERT_NE(childEnded, 0u);
        EXPECT_EQ(resumed, childEnded);
    }
}

} // namespace
