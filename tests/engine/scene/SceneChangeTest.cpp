#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace
{

eng::Routine Forever()
{
    for (;;)
        co_await eng::NextFrame{};
}

struct Presses final : eng::ComponentT<Presses>
{
    std::vector<std::string>* log = nullptr;
    void OnPressBegin(const eng::PointerInfo& p) override { Note("begin", p); }
    void OnPressEnter(const eng::PointerInfo& p) override { Note("enter", p); }
    void OnPressEnd(const eng::PointerInfo& p) override { Note("end", p); }
    void Note(const char* what, const eng::PointerInfo& p)
    {
        log->push_back(GetObject().Name() + ":" + what + (p.overUi ? "(over ui)" : ""));
    }
};

eng::Object& Pressable(eng::Scene& scene, const char* name, eng::Vec3 at, std::vector<std::string>& log)
{
    eng::Object& o = scene.Create(name);
    o.SetLocalPosition(at);
    o.Add<eng::Collider>();
    o.Add<Presses>().log = &log;
    return o;
}

TEST(SceneChange, HandlesTakenInOneSceneNeverResolveInTheNext)
{
    eng::Engine engine;
    eng::Object& splash = engine.GetScene().Create("splash");
    const eng::ObjectHandle object = splash.GetHandle();
    struct Owner final : eng::ComponentT<Owner>
    {
    };
    Owner& owner = splash.Add<Owner>();
    const eng::RoutineId routine = owner.StartRoutine(Forever());
    const eng::TweenId tween = engine.GetScene().Tweens().Play(eng::LocalMoveTo(splash, {1, 0, 0}, 10.0f));
    ASSERT_TRUE(engine.GetScene().Routines().IsRunning(routine));
    ASSERT_TRUE(engine.GetScene().Tweens().IsPlaying(tween));
    const std::uint64_t splashScene = engine.GetScene().Id();

    // The next scene fills the same slots in the same order.
    engine.LoadScene(
        [](eng::Scene& scene)
        {
            eng::Object& game = scene.Create("game");
            Owner& o = game.Add<Owner>();
            (void)o.StartRoutine(Forever());
            (void)scene.Tweens().Play(eng::LocalMoveTo(game, {1, 0, 0}, 10.0f));
        });
    engine.Step();
    eng::Scene& game = engine.GetScene();
    EXPECT_NE(game.Id(), splashScene);
    ASSERT_EQ(game.Objects().front()->GetHandle().index, object.index);
    EXPECT_EQ(game.Get(object), nullptr);
    EXPECT_FALSE(game.Routines().IsRunning(routine));
    EXPECT_FALSE(game.Tweens().IsPlaying(tween));
}

TEST(SceneChange, APressBegunBeforeTheChangeReachesNothingInTheNewScene)
{
    eng::Engine engine;
    std::vector<std::string> log;
    Pressable(engine.GetScene(), "splash", {0, 0, 0}, log);
    engine.QueuePointer(eng::PointerPhase::Down, {{0, 0}, {}});
    engine.LoadScene([&](eng::Scene& scene) { Pressable(scene, "cell", {0, 0, 0}, log); });
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"splash:begin"}));
    EXPECT_FALSE(engine.Pointer().IsPressed());

    log.clear();
    Pressable(engine.GetScene(), "neighbour", {1, 0, 0}, log);
    engine.QueuePointer(eng::PointerPhase::Move, {{1, 0}, {}}); // the finger slides on, still down
    engine.QueuePointer(eng::PointerPhase::Up, {{0, 0}, {}});
    engine.Step();
    EXPECT_TRUE(log.empty()); // no enter, no end: the press belonged to the splash

    engine.QueuePointer(eng::PointerPhase::Down, {{0, 0}, {}});
    engine.QueuePointer(eng::PointerPhase::Up, {{0, 0}, {}});
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"cell:begin", "cell:end"}));
}

TEST(SceneChange, AWorldPressSlidUnderTheUiEntersFlagged)
{
    eng::Engine engine;
    std::vector<std::string> log;
    Pressable(engine.GetScene(), "a", {0, 0, 0}, log);
    Pressable(engine.GetScene(), "b", {1, 0, 0}, log);
    // A UI element lies over b only (screen points here are the world points).
    engine.Pointer().SetUiTest([](eng::Vec2 s) { return s.x > 0.5f; });
    engine.QueuePointer(eng::PointerPhase::Down, {{0, 0}, {0, 0}});
    engine.QueuePointer(eng::PointerPhase::Move, {{1, 0}, {1, 0}});
    engine.QueuePointer(eng::PointerPhase::Up, {{1, 0}, {1, 0}});
    engine.QueuePointer(eng::PointerPhase::Down, {{1, 0}, {1, 0}}); // begins on the UI: no receiver
    engine.QueuePointer(eng::PointerPhase::Up, {{1, 0}, {1, 0}});
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "b:enter(over ui)", "a:end(over ui)"}));
}

TEST(SceneChange, TheBackKeyReachesTheScenesHandlerOnceAFrame)
{
    struct Recorder final : eng::IBackKeyHandler
    {
        int presses = 0;
        void OnBackKey() override { ++presses; }
    };
    eng::Engine engine;
    Recorder handler;
    engine.QueueBackKey(); // nobody answers: the default ignores it
    engine.Step();
    engine.GetScene().SetBackKeyHandler(&handler);
    engine.QueueBackKey();
    engine.QueueBackKey(); // two presses in one frame count once
    engine.Step();
    engine.Step();
    EXPECT_EQ(handler.presses, 1);
    engine.QueueBackKey();
    engine.Step();
    EXPECT_EQ(handler.presses, 2);

    // A press in the frame a scene is replaced still goes to the old scene; the new one starts with the default.
    engine.QueueBackKey();
    engine.LoadScene([](eng::Scene&) {});
    engine.Step();
    EXPECT_EQ(handler.presses, 3);
    engine.QueueBackKey();
    engine.Step();
    EXPECT_EQ(handler.presses, 3);
}

} // namespace

namespace
{

// The colliders are looked up once per scene version: whatever moves, shows, hides or adds a collider between two
// events of one frame is seen by the second; the shape and the enabled flag are read at each event.
TEST(PointerTargets, AChangeBetweenTwoEventsOfOneFrameIsSeen)
{
    struct Changer final : eng::ComponentT<Changer>
    {
        std::function<void()> fn;
        void OnPressBegin(const eng::PointerInfo&) override
        {
            if (fn) std::exchange(fn, nullptr)();
        }
    };
    struct Case
    {
        const char* name;
        eng::Vec3 holderAt;                              // the parent of "front"
        eng::Vec3 frontAt;                               // front's local position (z -1: nearer than "back")
        std::function<void(eng::Object& front)> prepare; // before the frame
        std::function<void(eng::Object& front)> change;  // run by the first press's hook
        const char* second;                              // who the second press reaches
    };
    const auto none = [](eng::Object&) {};
    const std::vector<Case> cases = {
        {"nothing changes", {}, {5, 0, -1}, none, none, "back"},
        {"moved in front",
         {},
         {5, 0, -1},
         none,
         [](eng::Object& f) {
             f.SetLocalPosition({0, 0, -1});
         },
         "front"},
        {"parent moved",
         {5, 0, 0},
         {0, 0, -1},
         none,
         [](eng::Object& f) { f.Parent()->SetLocalPosition({}); },
         "front"},
        {"shape grown",
         {},
         {3, 0, -1},
         none,
         [](eng::Object& f) {
             f.Get<eng::Collider>()->size = {10, 10};
         },
         "front"},
        {"shown",
         {},
         {0, 0, -1},
         [](eng::Object& f) { f.SetActive(false); },
         [](eng::Object& f) { f.SetActive(true); },
         "front"},
        {"enabled",
         {},
         {0, 0, -1},
         [](eng::Object& f) { f.Get<eng::Collider>()->enabled = false; },
         [](eng::Object& f) { f.Get<eng::Collider>()->enabled = true; },
         "front"},
    };
    for (const Case& c : cases)
    {
        eng::Engine engine;
        eng::Scene& scene = engine.GetScene();
        std::vector<std::string> log;
        eng::Object& back = Pressable(scene, "back", {0, 0, 1}, log);
        eng::Object& holder = scene.Create("holder");
        holder.SetLocalPosition(c.holderAt);
        eng::Object& front = scene.Create("front", &holder);
        front.SetLocalPosition(c.frontAt);
        front.Add<eng::Collider>();
        front.Add<Presses>().log = &log;
        c.prepare(front);
        back.Add<Changer>().fn = [&] { c.change(front); };
        engine.QueuePointer(eng::PointerPhase::Down, {{0, 0}, {}});
        engine.QueuePointer(eng::PointerPhase::Up, {{0, 0}, {}});
        engine.QueuePointer(eng::PointerPhase::Down, {{0, 0}, {}});
        engine.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"back:begin", "back:end", std::string(c.second) + ":begin"}))
            << c.name;
    }
}

} // namespace
