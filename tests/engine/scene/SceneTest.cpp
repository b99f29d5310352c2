/*
 * Drives scenes through their public calls and reads back what the components recorded. The
 * component types here count or log their own hooks, and assertions compare those records with the
 * expected number or order. Object and clone cases run on a bare scene, where hooks fire inside
 * the call that changes the object and deletion waits for CommitPending. Frame, routine and
 * pointer cases need an engine, because queued events and per-frame hooks run when Step is called.
 * Log and counter pointers are set after Add returns, so a component whose hooks use one must not
 * be activated or stepped before then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace
{

using eng::Object;
using eng::Vec3;

struct Counter final : eng::ComponentT<Counter>
{
    // A clone starts with its template's counts, so a case that clones either zeroes them in the
    // template first or compares the copy with the template's count plus one.
    int created = 0, activated = 0, deactivated = 0;
    void OnCreated() override { ++created; }
    void OnActivated() override { ++activated; }
    void OnDeactivated() override { ++deactivated; }
};

// Rotations given in degrees leave small rounding errors, so exact comparison would fail where a
// cosine of 90 degrees is not quite 0. A failure is reported at these lines, not at the caller's;
// the values printed tell which check it was.
void ExpectNear(Vec3 a, Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Object, ActivationHooksFireOncePerRealChange)
{
    eng::Scene scene;
    Object& o = scene.Create("piece");
    Counter& c = o.Add<Counter>();
    EXPECT_EQ(c.created, 1);
    // Add on an active object runs both hooks before it returns, so the counts are already 1 here
    // and the later activation brings them to 2.
    EXPECT_EQ(c.activated, 1);
    o.SetActive(false);
    o.SetActive(false); // a second deactivate changes nothing and fires nothing
    EXPECT_EQ(c.deactivated, 1);
    o.SetActive(true);
    o.SetActive(true);
    EXPECT_EQ(c.activated, 2);

    // A child follows its parent's state; its own flag is kept.
    Object& child = scene.Create("child", &o);
    Counter& cc = child.Add<Counter>();
    o.SetActive(false);
    EXPECT_EQ(cc.deactivated, 1);
    child.SetActive(false); // own flag changes while already inactive in the hierarchy: no hook
    o.SetActive(true);
    // Still the 1 from Add: the parent came back on, but the child's own flag is off, so the child
    // stays inactive and hears nothing.
    EXPECT_EQ(cc.activated, 1);
    EXPECT_FALSE(child.ActiveInHierarchy());
}

// Counts what it was told; may turn its own object the other way from inside a hook.
struct Turner final : eng::ComponentT<Turner>
{
    // Must be set before the first activation, since both hooks write through it without a null
    // check.
    int* live = nullptr; // shared by the object's components: +1 per activation, -1 per deactivation
    int activated = 0, deactivated = 0, lowestLive = 0;
    bool offWhenActivated = false;
    bool onWhenDeactivated = false;
    bool addWhenActivated = false;
    void OnActivated() override
    {
        ++activated;
        ++*live;
        if (addWhenActivated)
        {
            // Cleared before the Add so that a later activation, or a clone that copies this flag,
            // does not add a second Counter.
            addWhenActivated = false;
            GetObject().Add<Counter>();
        }
        if (offWhenActivated) GetObject().SetActive(false);
    }
    void OnDeactivated() override
    {
        ++deactivated;
        // The count drops before the minimum is taken, so a deactivation told to a component while
        // nothing is live records -1. Other live components can hide such a stray call in the
        // shared count, which is why Balanced also checks each component by itself.
        lowestLive = std::min(lowestLive, --*live);
        if (onWhenDeactivated) GetObject().SetActive(true);
    }
    // Holds for any number of turns: a component told on, off and on again has 2 - 1 = 1 and is
    // balanced for an active object, and so is one that was told on just once.
    [[nodiscard]] bool Balanced(bool active) const { return activated - deactivated == (active ? 1 : 0); }
};

// Turning the object from the first, middle and last component matters because the others have
// then been told of the outer change to a different extent when the opposite change starts inside
// it.
TEST(Object, ActivationHooksStayBalancedWhenAHookTurnsItsOwnObjectTheOtherWay)
{
    struct Case
    {
        int turner;        // which of three components turns the object
        bool onDeactivate; // false: turns it off while it activates; true: back on while it deactivates
    };
    for (const Case k : {Case{0, false}, Case{1, false}, Case{2, false}, Case{0, true}, Case{1, true}, Case{2, true}})
    {
        SCOPED_TRACE("turner " + std::to_string(k.turner) + (k.onDeactivate ? " on deactivate" : " on activate"));
        eng::Scene scene;
        int live = 0;
        Object& o = scene.Create("piece");
        // Off before any Turner is added: an activation inside Add would write through a live
        // pointer that is still null. The child is created under the inactive parent for the same
        // reason.
        o.SetActive(false);
        Object& child = scene.Create("child", &o);
        std::vector<Turner*> parts;
        for (int i = 0; i < 3; ++i)
        {
            parts.push_back(&o.Add<Turner>());
            parts.back()->live = &live;
        }
        Turner& inChild = child.Add<Turner>();
        inChild.live = &live;

        Turner& turner = *parts[static_cast<std::size_t>(k.turner)];
        if (k.onDeactivate)
        {
            // Brings the count to 4 by a plain activation first, so the turn under test starts
            // from a fully active tree.
            o.SetActive(true);
            turner.onWhenDeactivated = true;
            o.SetActive(false);
        }
        else
        {
            turner.offWhenActivated = true;
            o.SetActive(true);
        }

        const bool active = o.ActiveInHierarchy();
        // Turning off during activation leaves the object off, and turning on during deactivation
        // leaves it on, so the expected state equals onDeactivate.
        EXPECT_EQ(active, k.onDeactivate); // the hook's word is the last
        for (const Turner* t : parts)
        {
            EXPECT_TRUE(t->Balanced(active)) << t->activated << " on, " << t->deactivated << " off";
            EXPECT_GE(t->lowestLive, 0) << "the count went below zero";
        }
        EXPECT_EQ(child.ActiveInHierarchy(), active);
        EXPECT_TRUE(inChild.Balanced(active));
        // Four is the three parts plus the one in the child.
        EXPECT_EQ(live, active ? 4 : 0);
    }
}

TEST(Object, AComponentAddedByAnActivationHookIsActivatedOnceAndClonesStartUntold)
{
    eng::Scene scene;
    int live = 0;
    Object& o = scene.Create("piece");
    o.SetActive(false);
    Turner& first = o.Add<Turner>();
    first.live = &live;
    first.addWhenActivated = true;
    o.SetActive(true);
    ASSERT_EQ(o.Components().size(), 2u);
    const Counter* late = o.Get<Counter>();
    ASSERT_NE(late, nullptr);
    // Added in the middle of the activation pass, the component could be missed by it or told
    // twice, once by Add and once by the pass; exactly 1 rules out both.
    EXPECT_EQ(late->activated, 1);
    o.SetActive(false);
    EXPECT_EQ(late->deactivated, 1);
    EXPECT_EQ(live, 0);

    // A copy of an active template's component is told of its own object's activation, not left as told.
    o.SetActive(true);
    Object& copy = scene.Instantiate(o, nullptr, false);
    const Counter* copied = copy.Get<Counter>();
    ASSERT_NE(copied, nullptr);
    // The template's Counter stands at 2 activations here, so the copy starts from 2 and its own
    // activation makes 3. The copied Turner shares the same live pointer, which takes live from 1
    // to 2 until the copy is turned off.
    EXPECT_EQ(copied->activated, late->activated + 1);
    copy.SetActive(false);
    EXPECT_EQ(copied->deactivated, late->deactivated + 1);
    EXPECT_EQ(live, 1); // the original's first part is still active; its copy came and went
}

// Lookup by type: the first component that is a T, exact final types and bases of several types alike.
struct Shape : eng::ComponentT<Shape>
{
};
// Has no ComponentT of its own, whereas Square names Shape as its base through ComponentT; lookup
// by Shape must accept both forms.
struct Circle final : Shape
{
};
struct Square final : eng::ComponentT<Square, Shape>
{
};

TEST(Object, LookupByTypeFindsTheFirstComponentThatIsOne)
{
    eng::Scene scene;
    Object& o = scene.Create("o");
    Counter& counter = o.Add<Counter>();
    Circle& circle = o.Add<Circle>();
    Square& square = o.Add<Square>();
    Shape& shape = o.Add<Shape>();
    Object& child = scene.Create("child", &o);
    Square& childSquare = child.Add<Square>();
    EXPECT_EQ(o.Get<Counter>(), &counter);
    EXPECT_EQ(o.Get<Square>(), &square);
    EXPECT_EQ(o.Get<Circle>(), &circle);
    EXPECT_EQ(o.Get<Shape>(), &circle); // a subclass counts, in component order
    EXPECT_EQ(o.Get<Turner>(), nullptr);
    // Get looks at the object's own components and not at the parent's, which does hold a Circle.
    EXPECT_EQ(child.Get<Circle>(), nullptr);
    EXPECT_EQ(child.Get<Shape>(), &childSquare);
    std::vector<Shape*> shapes;
    o.GetAllInChildren<Shape>(shapes);
    // The object's own matches come first, in the order they were added, followed by the child's.
    EXPECT_EQ(shapes, (std::vector<Shape*>{&circle, &square, &shape, &childSquare}));
    std::vector<Square*> squares;
    o.GetAllInChildren<Square>(squares);
    EXPECT_EQ(squares, (std::vector<Square*>{&square, &childSquare}));
}

TEST(Object, EulerOrderIsZThenXThenY)
{
    eng::Scene scene;
    Object& o = scene.Create("o");
    // The order shows in the result: with x applied first, +x would stay put and z would then turn
    // it to +y, giving {0, 1, 0}.
    o.SetLocalEuler({90, 0, 90}); // z first turns +x to +y, then x turns +y to +z
    ExpectNear(o.WorldMatrix().ApplyVector({1, 0, 0}), {0, 0, 1});
    o.SetLocalEuler({0, 180, 0}); // 180 about y mirrors a sprite horizontally
    ExpectNear(o.WorldMatrix().ApplyVector({1, 0, 0}), {-1, 0, 0});
    ExpectNear(o.WorldMatrix().ApplyVector({0, 1, 0}), {0, 1, 0});
}

TEST(Object, ReparentKeepsWorldOrLocalPlacement)
{
    eng::Scene scene;
    Object& parent = scene.Create("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEuler({0, 0, 90});
    Object& a = scene.Create("a");
    a.SetLocalPosition({1, 2, 3});
    a.SetParent(&parent, true);
    ExpectNear(a.WorldPosition(), {1, 2, 3});
    // Keeping the world placement means the local values undo the parent's: scale 1 / 2 = 0.5 and
    // rotation 0 - 90 = -90.
    ExpectNear(a.LocalScale(), {0.5f, 0.5f, 1});
    ExpectNear(a.LocalEuler(), {0, 0, -90});

    Object& b = scene.Create("b");
    b.SetLocalPosition({1, 0, 0});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {1, 0, 0});
    // {1, 0, 0} scaled by 2 is {2, 0, 0}, turned 90 about z is {0, 2, 0}, and the parent's offset
    // of 10 gives {10, 2, 0}.
    ExpectNear(b.WorldPosition(), {10, 2, 0}); // turned 90 about z and scaled 2

    b.SetWorldPosition({0, 0, 0});
    ExpectNear(b.WorldPosition(), {0, 0, 0});
}

TEST(Object, SiblingOrderMovesAndShifts)
{
    eng::Scene scene;
    Object& root = scene.Create("root");
    Object& a = scene.Create("a", &root);
    Object& b = scene.Create("b", &root);
    Object& c = scene.Create("c", &root);
    c.SetSiblingIndex(0);
    EXPECT_EQ(root.Children(), (std::vector<Object*>{&c, &a, &b}));
    c.SetAsLastSibling();
    // The order went c, a, b and is now a, b, c again, so b has moved from index 2 to 1.
    EXPECT_EQ(b.SiblingIndex(), 1);
    EXPECT_EQ(root.FindChild("b"), &b);
    EXPECT_EQ(root.FindChild("x"), nullptr);
}

TEST(Scene, TemplateCloneCopiesComponentsAndChildrenCreatedOnce)
{
    eng::Scene scene;
    Object& templ = scene.Create("templ");
    templ.SetActive(false);
    templ.Add<Counter>();
    Object& part = scene.Create("part", &templ);
    part.SetLocalPosition({0, 1, 0});
    part.Add<Counter>();

    // Both parts had OnCreated run when they were added; without the reset the copies would show 2
    // creations instead of 1.
    for (Counter* t : {templ.Get<Counter>(), part.Get<Counter>()})
        t->created = t->activated = t->deactivated = 0; // a copy starts from its template's values
    Object& copy = scene.Instantiate(templ);
    EXPECT_FALSE(copy.ActiveSelf()); // the template's own flag comes along
    copy.SetActive(true);
    Counter* c = copy.Get<Counter>();
    Object* copyPart = copy.FindChild("part");
    ASSERT_TRUE(c && copyPart);
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->activated, 1);
    EXPECT_EQ(copyPart->Get<Counter>()->created, 1);
    EXPECT_EQ(copyPart->Get<Counter>()->activated, 1);
    // The copied component must point at its new owner; otherwise its hooks would act on the
    // template.
    EXPECT_EQ(&c->GetObject(), &copy);
    ExpectNear(copyPart->LocalPosition(), {0, 1, 0});
    EXPECT_EQ(copy.GetInChildren<Counter>(), c);
    EXPECT_EQ(templ.Get<Counter>()->created, 0); // cloning runs no hook on the template itself
}

TEST(Scene, DestroyDeactivatesAtOnceAndDeletesAtCommit)
{
    eng::Scene scene;
    Object& o = scene.Create("o");
    Counter& c = o.Add<Counter>();
    Object& child = scene.Create("child", &o);
    // Handles are taken while the objects exist, because the references may not be used after
    // CommitPending deletes them.
    const eng::ObjectHandle h = o.GetHandle(), hc = child.GetHandle();
    scene.Destroy(o);
    EXPECT_EQ(c.deactivated, 1);
    EXPECT_EQ(scene.Get(h), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 2u); // still allocated until the frame's end
    scene.CommitPending();
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(scene.Get(hc), nullptr);
    Object& reused = scene.Create("again"); // takes the freed slot with a new generation
    EXPECT_NE(reused.GetHandle(), h);
    EXPECT_EQ(scene.Get(h), nullptr);
}

// Records the frame order of one frame's phases.
struct Recorder final : eng::ComponentT<Recorder>
{
    std::vector<std::string>* log = nullptr;
    void Update(const eng::FrameTime& t) override
    {
        // Logging is limited to frame 2, so the log holds a single pass and frame 1 can be spent
        // getting the routine started.
        if (t.frame == 2) log->push_back("update");
    }
    void LateUpdate(const eng::FrameTime& t) override
    {
        if (t.frame == 2) log->push_back("late");
    }
};

// Both pointers are copied into the coroutine, but what they point to must outlive it, as it is
// resumed in later frames.
eng::Routine RecordEachFrame(std::vector<std::string>* log, eng::Scene* scene)
{
    for (;;)
    {
        co_await eng::NextFrame{};
        if (scene->Time().frame == 2) log->push_back("routine");
    }
}

TEST(Engine, FrameOrderIsUpdateRoutinesTweensLate)
{
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    std::vector<std::string> log;
    Object& o = scene.Create("o");
    auto& r = o.Add<Recorder>();
    r.log = &log;
    r.StartRoutine(RecordEachFrame(&log, &scene));
    engine.Step(); // frame 1
    // The delay is half of a 60 Hz frame, so it completes within the next step; Invoke with a
    // delay of 0 falls due in that same step. That puts both callbacks into the frame being
    // logged.
    scene.Tweens().Play(eng::Delay(1.0f / 120.0f).OnComplete([&] { log.push_back("tween"); }));
    r.Invoke(0.0f, [&] { log.push_back("call"); });
    engine.Step(); // frame 2
    EXPECT_EQ(log, (std::vector<std::string>{"update", "routine", "tween", "call", "late"}));
}

TEST(Engine, FixedStepsRunAtFiftyHertz)
{
    eng::Engine engine;
    int fixed = 0;
    Object& o = engine.GetScene().Create("o");
    auto& r = o.Add<Recorder>();
    std::vector<std::string> log;
    // Not inspected here, yet needed: Recorder writes to its log in frame 2 and would otherwise go
    // through a null pointer.
    r.log = &log;
    // The counter is passed as an argument rather than captured. A coroutine keeps copies of its
    // parameters, while captures live in the lambda object, which is gone at the end of this
    // statement, before the first step resumes the routine.
    r.StartRoutine(
        [](int* n) -> eng::Routine
        {
            for (;;)
            {
                co_await eng::NextFixedStep{};
                ++*n;
            }
        }(&fixed));
    for (int i = 0; i < 60; ++i)
        engine.Step();
    // Sixty steps of 1/60 s make one second, which holds 50 fixed steps of 0.02 s; some frames
    // therefore run no fixed step.
    EXPECT_EQ(fixed, 50);
}

TEST(Pointer, PressGoesToNearestColliderAndEndsWhereItBegan)
{
    struct Presses final : eng::ComponentT<Presses>
    {
        std::vector<std::string>* log = nullptr;
        void OnPressBegin(const eng::PointerInfo&) override { log->push_back(GetObject().Name() + ":begin"); }
        void OnPressEnter(const eng::PointerInfo&) override { log->push_back(GetObject().Name() + ":enter"); }
        void OnPressEnd(const eng::PointerInfo&) override { log->push_back(GetObject().Name() + ":end"); }
    };
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    std::vector<std::string> log;
    auto make = [&](const char* name, Vec3 pos)
    {
        Object& o = scene.Create(name);
        o.SetLocalPosition(pos);
        o.Add<eng::Collider>();
        o.Add<Presses>().log = &log;
        return &o;
    };
    make("back", {0, 0, 1});
    make("front", {0, 0, -1});
    make("right", {1, 0, 0});
    engine.QueuePointer(eng::PointerPhase::Down, {{0.1f, 0}, {}});
    engine.QueuePointer(eng::PointerPhase::Move, {{1.2f, 0}, {}});
    engine.QueuePointer(eng::PointerPhase::Up, {{1.2f, 0}, {}});
    engine.Step();
    // At x = 0.1 both front and back are under the pointer, and the lower z wins. The release
    // happens over right, but the end still goes to front, which took the press.
    EXPECT_EQ(log, (std::vector<std::string>{"front:begin", "right:enter", "front:end"}));

    log.clear();
    // The press begins on the UI, so no collider receives it and the release has nobody to notify,
    // although right lies exactly at that point.
    engine.Pointer().SetUiTest([](eng::Vec2) { return true; }); // a UI element covers everything
    engine.QueuePointer(eng::PointerPhase::Down, {{1.0f, 0}, {}});
    engine.QueuePointer(eng::PointerPhase::Up, {{1.0f, 0}, {}});
    engine.Step();
    EXPECT_TRUE(log.empty());
}

} // namespace
