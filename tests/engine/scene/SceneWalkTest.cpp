// The per-frame walks (Update, LateUpdate, Draw): which objects they reach and when changes made during a walk count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace
{

using eng::Object;

enum class Hook
{
    Update,
    Late,
};

// Writes its name to the log in the hook under test; runs `action` once from that hook when one is set.
struct Logger final : eng::ComponentT<Logger>
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    Hook hook = Hook::Update;
    std::function<void()> action;
    void Update(const eng::FrameTime&) override
    {
        if (hook == Hook::Update) Run();
    }
    void LateUpdate(const eng::FrameTime&) override
    {
        if (hook == Hook::Late) Run();
    }
    void Run()
    {
        log->push_back(name);
        if (auto once = std::move(action))
        {
            action = nullptr;
            once();
        }
    }
};

// No per-frame hook of its own.
struct Quiet final : eng::ComponentT<Quiet>
{
};

struct Walks
{
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    std::vector<std::string> log;
    Hook hook = Hook::Update;

    Logger& Log(Object& o, std::string name)
    {
        Logger& l = o.Add<Logger>();
        l.name = std::move(name);
        l.log = &log;
        l.hook = hook;
        return l;
    }
    Object& Make(const std::string& name, Object* parent = nullptr)
    {
        Object& o = scene.Create(name, parent);
        Log(o, name);
        return o;
    }
    // The names logged over one frame.
    std::vector<std::string> Frame()
    {
        log.clear();
        engine.Step();
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(SceneWalk, VisitsActiveObjectsInCreationOrderWhateverTheTree)
{
    for (const Hook hook : {Hook::Update, Hook::Late})
    {
        Walks w;
        w.hook = hook;
        Object& early = w.Make("early");
        Object& root = w.Make("root");
        Object& quiet = w.scene.Create("quiet", &root);
        quiet.Add<Quiet>();
        Object& leaf = w.Make("leaf", &quiet);
        Object& late = w.Make("late");
        early.SetParent(&leaf, false); // now the deepest, yet still first
        late.SetSiblingIndex(0);       // drawn first, walked last
        EXPECT_EQ(w.Frame(), (Names{"early", "root", "leaf", "late"}));
        quiet.SetActive(false); // its whole subtree rests
        EXPECT_EQ(w.Frame(), (Names{"root", "late"}));
        quiet.SetActive(true);
        leaf.SetActive(false);
        EXPECT_EQ(w.Frame(), (Names{"root", "late"}));
        leaf.SetActive(true);
        EXPECT_EQ(w.Frame(), (Names{"early", "root", "leaf", "late"}));
    }
}

// Objects a, b, c are made in that order; b changes something from inside its hook in the first frame. The frame
// of the change sees a change to an object the walk has not reached yet; one it has passed counts from the next.
struct MidWalkCase
{
    const char* what;
    std::function<void(Walks&, Object& a, Object& b, Object& c)> arrange; // before the first frame
    std::function<void(Walks&, Object& a, Object& b, Object& c)> change;  // from b's hook
    Names first;
    Names second;
};

TEST(SceneWalk, ChangesMadeDuringAWalk)
{
    const auto none = [](Walks&, Object&, Object&, Object&) {};
    const std::vector<MidWalkCase> cases = {
        {"a later object turned off",
         none,
         [](Walks&, Object&, Object&, Object& c) { c.SetActive(false); },
         {"a", "b"},
         {"a", "b"}},
        {"a later object turned on",
         [](Walks&, Object&, Object&, Object& c) { c.SetActive(false); },
         [](Walks&, Object&, Object&, Object& c) { c.SetActive(true); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"an earlier object turned on",
         [](Walks&, Object& a, Object&, Object&) { a.SetActive(false); },
         [](Walks&, Object& a, Object&, Object&) { a.SetActive(true); },
         {"b", "c"},
         {"a", "b", "c"}},
        {"a later object destroyed",
         none,
         [](Walks& w, Object&, Object&, Object& c) { w.scene.Destroy(c); },
         {"a", "b"},
         {"a", "b"}},
        {"itself destroyed: its next component is skipped",
         [](Walks& w, Object&, Object& b, Object&) { w.Log(b, "b2"); },
         [](Walks& w, Object&, Object& b, Object&) { w.scene.Destroy(b); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"itself turned off: its next component is skipped",
         [](Walks& w, Object&, Object& b, Object&) { w.Log(b, "b2"); },
         [](Walks&, Object&, Object& b, Object&) { b.SetActive(false); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"a new object waits for the next frame",
         none,
         [](Walks& w, Object&, Object&, Object&) { w.Make("d"); },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"a first walked component added to a later object",
         [](Walks& w, Object&, Object&, Object&) { w.scene.Create("d").Add<Quiet>(); },
         [](Walks& w, Object&, Object&, Object&) { w.Log(*w.scene.Objects().back(), "d"); },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"a component added to an earlier object",
         none,
         [](Walks& w, Object& a, Object&, Object&) { w.Log(a, "a2"); },
         {"a", "b", "c"},
         {"a", "a2", "b", "c"}},
        {"a component added to itself",
         none,
         [](Walks& w, Object&, Object& b, Object&) { w.Log(b, "b2"); },
         {"a", "b", "b2", "c"},
         {"a", "b", "b2", "c"}},
        {"a later object's resting parent turned on",
         [](Walks& w, Object&, Object&, Object& c)
         {
             Object& parent = w.scene.Create("parent");
             parent.SetActive(false);
             c.SetParent(&parent, false);
         },
         [](Walks&, Object&, Object&, Object& c) { c.Parent()->SetActive(true); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"a later object moved under a resting parent",
         none,
         [](Walks& w, Object&, Object&, Object& c)
         {
             Object& parent = w.scene.Create("parent");
             parent.SetActive(false);
             c.SetParent(&parent, false);
         },
         {"a", "b"},
         {"a", "b"}},
    };
    for (const Hook hook : {Hook::Update, Hook::Late})
        for (const MidWalkCase& k : cases)
        {
            SCOPED_TRACE(std::string(k.what) + (hook == Hook::Update ? " (update)" : " (late update)"));
            Walks w;
            w.hook = hook;
            Object& a = w.Make("a");
            Object& b = w.Make("b");
            Object& c = w.Make("c");
            k.arrange(w, a, b, c);
            b.Get<Logger>()->action = [&] { k.change(w, a, b, c); };
            EXPECT_EQ(w.Frame(), k.first);
            EXPECT_EQ(w.Frame(), k.second);
        }
}

// Deleting objects closes the gaps in the creation order, and freed places are handed to new objects: the walk
// still follows creation, across more objects than one bit word holds.
TEST(SceneWalk, CreationOrderHoldsAcrossDeletionsAndReusedPlaces)
{
    Walks w;
    std::vector<Object*> made;
    for (int i = 0; i < 150; ++i)
        made.push_back(&w.Make(std::to_string(i)));
    Names expected;
    for (int i = 0; i < 150; ++i)
    {
        if (i % 3 == 0)
            w.scene.Destroy(*made[i]);
        else if (i % 7 == 0)
            made[i]->SetActive(false);
        else
            expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(w.Frame(), expected);
    for (int i = 150; i < 230; ++i)
    {
        w.Make(std::to_string(i)); // the first 50 take the freed places
        expected.push_back(std::to_string(i));
    }
    made[7]->SetActive(true);
    expected.insert(expected.begin() + 4, "7"); // 1 2 4 5 7
    EXPECT_EQ(w.Frame(), expected);
    EXPECT_EQ(w.Frame(), expected);
}

// A type that derives from a finished component without a ComponentT of its own, and one written on Component
// directly: both have their hooks run.
struct Plain : eng::ComponentT<Plain>
{
};
struct Busy final : Plain
{
    int updates = 0, lates = 0, draws = 0;
    void Update(const eng::FrameTime&) override { ++updates; }
    void LateUpdate(const eng::FrameTime&) override { ++lates; }
    void Draw(eng::DrawContext&) override { ++draws; }
};
struct Handmade final : eng::Component
{
    int updates = 0, lates = 0, draws = 0;
    [[nodiscard]] std::unique_ptr<eng::Component> Clone() const override { return std::make_unique<Handmade>(); }
    void Update(const eng::FrameTime&) override { ++updates; }
    void LateUpdate(const eng::FrameTime&) override { ++lates; }
    void Draw(eng::DrawContext&) override { ++draws; }
};

TEST(SceneWalk, HooksOfComponentsMadeWithoutTheirOwnTemplateStillRun)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    Busy& busy = o.Add<Busy>();
    Handmade& handmade = o.Add<Handmade>();
    engine.Step();
    engine.Step();
    EXPECT_EQ(busy.updates, 2);
    EXPECT_EQ(busy.lates, 2);
    EXPECT_EQ(handmade.updates, 2);
    EXPECT_EQ(handmade.lates, 2);
}

// Counts its draws; the first one may add a component to its own object.
struct Drawn final : eng::ComponentT<Drawn>
{
    int draws = 0;
    std::function<void()> onFirstDraw;
    void Draw(eng::DrawContext&) override
    {
        if (++draws == 1 && onFirstDraw) onFirstDraw();
    }
};

TEST(SceneWalk, TheDrawReachesEveryComponentThatDrawsWhereverItStands)
{
    eng::Scene scene;
    Object& o = scene.Create("o");
    Busy& busy = o.Add<Busy>();
    Handmade& handmade = o.Add<Handmade>();
    Drawn& early = o.Add<Drawn>();
    Drawn* added = nullptr;
    early.onFirstDraw = [&] { added = &o.Add<Drawn>(); }; // joins while its object draws
    Object& crowded = scene.Create("crowded");
    for (int i = 0; i < 40; ++i)
        crowded.Add<Quiet>();           // most of a UI object's components draw nothing
    Drawn& late = crowded.Add<Drawn>(); // past the first few dozen
    eng::DrawList list;
    eng::DrawContext context{list, {}};
    scene.Draw(context);
    EXPECT_EQ(busy.draws, 1);
    EXPECT_EQ(handmade.draws, 1);
    EXPECT_EQ(early.draws, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->draws, 1); // drawn in the draw it joined, as a component added by an earlier one
    EXPECT_EQ(late.draws, 1);
    scene.Draw(context);
    EXPECT_EQ(late.draws, 2);
    EXPECT_EQ(added->draws, 2);
}

// Writes its object's name to the log when it draws.
struct NamedDraw final : eng::ComponentT<NamedDraw>
{
    std::string* log = nullptr;
    void Draw(eng::DrawContext&) override { *log += GetObject().Name(); }
};

TEST(SceneWalk, TheDrawFollowsChildrenShownHiddenMovedAndReordered)
{
    eng::Scene scene;
    std::string log;
    Object& root = scene.Create("root");
    const auto child = [&](const char* name, Object& parent) -> Object&
    {
        Object& o = scene.Create(name, &parent);
        o.Add<NamedDraw>().log = &log;
        return o;
    };
    Object& a = child("a", root);
    Object& b = child("b", root);
    Object& c = child("c", root);
    Object& d = child("d", b);
    eng::DrawList list;
    eng::DrawContext context{list, {}};
    const auto drawn = [&]
    {
        log.clear();
        scene.Draw(context);
        return log;
    };
    c.SetActive(false); // hidden when the draw first lists the children
    EXPECT_EQ(drawn(), "abd");
    c.SetActive(true);
    EXPECT_EQ(drawn(), "abdc");
    b.SetActive(false);
    EXPECT_EQ(drawn(), "ac");
    d.SetActive(false); // hidden under a hidden parent: stays hidden when the parent shows again
    b.SetActive(true);
    EXPECT_EQ(drawn(), "abc");
    d.SetActive(true);
    a.SetSiblingIndex(2);
    EXPECT_EQ(drawn(), "bdca");
    c.SetParent(&b, false);
    EXPECT_EQ(drawn(), "bdca");
    child("e", root);
    scene.Destroy(d);
    EXPECT_EQ(drawn(), "bcae");
    scene.CommitPending();
    EXPECT_EQ(drawn(), "bcae");
}

// Logs its object's name when it draws, with a star when the list's masked draws are on; runs `action` once
// from its draw when one is set.
struct MaskLog final : eng::ComponentT<MaskLog>
{
    std::string* log = nullptr;
    std::function<void()> action;
    void Draw(eng::DrawContext& context) override
    {
        *log += GetObject().Name() + (context.list.MaskedDraws() ? "* " : " ");
        if (auto once = std::move(action))
        {
            action = nullptr;
            once();
        }
    }
};

// A draw of a tree that kept its shape repeats the last walk; a draw that changes the shape halfway goes on as
// the walk through the tree would from there, and the draw after it follows the new shape.
TEST(SceneWalk, ARepeatedDrawFollowsTheTreeWhateverADrawChangesOnTheWay)
{
    struct Tree
    {
        eng::Scene& scene;
        std::string& log;
        Object& a;
        Object& b;
        Object& c;
    };
    struct Case
    {
        const char* what;
        const char* drawer; // whose draw makes the change: "a", or "b1" (under the maskable b, before b2)
        std::function<void(Tree&)> change;
        const char* during; // the draw in which it is made
        const char* after;  // the next one
    };
    const Case cases[] = {
        {"nothing", "a", [](Tree&) {}, "a b* b1* b2* c x ", "a b* b1* b2* c x "},
        {"shows its own hidden child", "a", [](Tree& t) { t.a.Children().front()->SetActive(true); },
         "a a1 b* b1* b2* c x ", "a a1 b* b1* b2* c x "},
        {"hides a later sibling", "a", [](Tree& t) { t.c.SetActive(false); }, "a b* b1* b2* x ", "a b* b1* b2* x "},
        {"hides a later sibling from under a mask", "b1", [](Tree& t) { t.c.SetActive(false); }, "a b* b1* b2* x ",
         "a b* b1* b2* x "},
        {"unmasks a later sibling", "a", [](Tree& t) { t.b.SetMaskable(false); }, "a b b1 b2 c x ", "a b b1 b2 c x "},
        {"moves a later sibling first", "a", [](Tree& t) { t.c.SetSiblingIndex(0); }, "a b* b1* b2* c x ",
         "c a b* b1* b2* x "},
        {"gives itself another drawing component", "a", [](Tree& t) { t.a.Add<MaskLog>().log = &t.log; },
         "a a b* b1* b2* c x ", "a a b* b1* b2* c x "},
        {"makes a new root", "b1", [](Tree& t) { t.scene.Create("y").Add<MaskLog>().log = &t.log; },
         "a b* b1* b2* c x y ", "a b* b1* b2* c x y "},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        eng::Scene scene;
        std::string log;
        const auto make = [&](const char* name, Object* parent) -> Object&
        {
            Object& o = scene.Create(name, parent);
            o.Add<MaskLog>().log = &log;
            return o;
        };
        Object& root = scene.Create("root");
        Object& a = make("a", &root);
        make("a1", &a).SetActive(false);
        Object& b = make("b", &root);
        b.SetMaskable(true);
        Object& b1 = make("b1", &b);
        make("b2", &b);
        Object& c = make("c", &root);
        make("x", nullptr);
        Tree tree{scene, log, a, b, c};
        eng::DrawList list;
        eng::DrawContext context{list, {}};
        const auto drawn = [&]
        {
            log.clear();
            list.Clear();
            scene.Draw(context);
            EXPECT_FALSE(list.MaskedDraws()) << "the draw leaves the list as it found it";
            return log;
        };
        EXPECT_EQ(drawn(), "a b* b1* b2* c x ");
        EXPECT_EQ(drawn(), "a b* b1* b2* c x ") << "the same tree, drawn again";
        Object& drawer = std::string_view(k.drawer) == "a" ? a : b1;
        drawer.Get<MaskLog>()->action = [&] { k.change(tree); };
        EXPECT_EQ(drawn(), k.during);
        EXPECT_EQ(drawn(), k.after);
        EXPECT_EQ(drawn(), k.after);
    }
}

void ExpectSame(const eng::Affine& a, const eng::Affine& b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(a.m[r][c], b.m[r][c]) << r << "," << c;
    EXPECT_EQ(a.t, b.t);
}

// Reads its object's placement as soon as it is made.
struct Placed final : eng::ComponentT<Placed>
{
    void OnCreated() override { (void)GetObject().WorldMatrix(); }
};

// The local matrix is kept between changes: every way of changing the placement shows in it and in the world
// matrix at once, exactly as if both were worked out afresh.
TEST(Object, PlacementChangesShowInTheKeptMatrices)
{
    eng::Scene scene;
    Object& parent = scene.Create("parent");
    parent.SetLocalPosition({1.0f, 2.0f, 0.0f});
    parent.SetLocalEuler({0.0f, 0.0f, 30.0f});
    Object& other = scene.Create("other");
    other.SetLocalPosition({-3.0f, 0.5f, 1.0f});
    other.SetLocalScale({2.0f, 2.0f, 1.0f});
    Object& o = scene.Create("o", &parent);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position",
         [&] {
             o.SetLocalPosition({0.25f, -1.0f, 0.5f});
         }},
        {"euler",
         [&] {
             o.SetLocalEuler({0.0f, 180.0f, 45.0f});
         }},
        {"scale",
         [&] {
             o.SetLocalScale({0.5f, 1.5f, 1.0f});
         }},
        {"world position",
         [&] {
             o.SetWorldPosition({4.0f, 4.0f, 0.0f});
         }},
        {"reparent keeping the world", [&] { o.SetParent(&other, true); }},
        {"reparent keeping the local", [&] { o.SetParent(&parent, false); }},
        {"to the root keeping the world", [&] { o.SetParent(nullptr, true); }},
        {"the parent moves",
         [&]
         {
             o.SetParent(&parent, false);
             parent.SetLocalPosition({0.0f, -2.0f, 0.0f});
         }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        (void)o.WorldMatrix(); // keep the matrices of the placement before
        change();
        ExpectSame(o.LocalMatrix(), eng::Affine::Trs(o.LocalPosition(), o.LocalEuler(), o.LocalScale()));
        eng::Affine world = eng::Affine::Trs(o.LocalPosition(), o.LocalEuler(), o.LocalScale());
        for (const Object* p = o.Parent(); p; p = p->Parent())
            world = eng::Affine::Trs(p->LocalPosition(), p->LocalEuler(), p->LocalScale()) * world;
        ExpectSame(o.WorldMatrix(), world);
    }

    // A copy placed keeping the template's position as its world position, read by a part as it is made.
    o.Add<Placed>();
    Object& copy = scene.Instantiate(o, &other, true);
    ExpectSame(copy.LocalMatrix(), eng::Affine::Trs(copy.LocalPosition(), copy.LocalEuler(), copy.LocalScale()));
    EXPECT_NEAR(copy.WorldPosition().x, o.LocalPosition().x, 1e-4f);
    EXPECT_NEAR(copy.WorldPosition().y, o.LocalPosition().y, 1e-4f);
}

} // namespace
