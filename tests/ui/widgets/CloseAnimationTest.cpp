// The three close-animation parts: which animator bool each sets, which clip event ends it, and that the end call
// fires once per close; a layout without an animator closes at once.
#include "ui/widgets/CloseAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/ui/Animator.h"
#include "ui/widgets/Banner.h"
#include "ui/widgets/Child.h"
#include "ui/widgets/Parent.h"

namespace m3
{
namespace
{

struct Row
{
    const char* what;
    std::function<CloseAnimation&(eng::Object&)> add;
    const char* startedBool;
    const char* endEvent;
    const char* resetBool; // the bool the end event clears
};

const Row kRows[] = {
    {"Banner", [](eng::Object& o) -> CloseAnimation& { return o.Add<Banner>(); }, "TO_BOTTOM", "Popup_pop",
     "TO_BOTTOM"},
    {"Child", [](eng::Object& o) -> CloseAnimation& { return o.Add<Child>(); }, "TO_TOP", "Popup_pop", "TO_TOP"},
    {"Parent on the map", [](eng::Object& o) -> CloseAnimation& { return o.Add<Parent>(); }, "TO_BOTTOM",
     "Popup_pop_WorldMap", "TO_BOTTOM"},
    {"Parent in a stage", [](eng::Object& o) -> CloseAnimation& { return o.Add<Parent>(); }, "TO_BOTTOM",
     "Popup_pop_Game", "COMEBACK_GAME"},
};

TEST(CloseAnimation, EachPartStartsItsClipAndEndsOnItsEvent)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        eng::Scene scene;
        eng::Object& o = scene.Create("window");
        eng::Animator& ani = o.Add<eng::Animator>();
        ani.parameters = {{"TO_BOTTOM", false}, {"TO_TOP", false}, {"COMEBACK_GAME", true}};
        CloseAnimation& part = row.add(o);
        int ended = 0;
        part.EndAniCall.Subscribe([&] { ++ended; });
        part.CloseAni();
        EXPECT_TRUE(ani.GetBool(row.startedBool));
        EXPECT_EQ(ended, 0); // the window stays until the clip says it has played
        EXPECT_FALSE(part.OnAnimationEvent("SomethingElse", ""));
        EXPECT_TRUE(part.OnAnimationEvent(row.endEvent, ""));
        EXPECT_FALSE(ani.GetBool(row.resetBool));
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(part.OnAnimationEvent(row.endEvent, "")); // the call was used up
        EXPECT_EQ(ended, 1);
    }
}

TEST(CloseAnimation, WithoutAnAnimatorOrItsBoolTheWindowClosesAtOnce)
{
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.what);
        eng::Scene scene;
        eng::Object& bare = scene.Create("bare");
        CloseAnimation& part = row.add(bare);
        int ended = 0;
        part.EndAniCall.Subscribe([&] { ++ended; });
        part.CloseAni();
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(part.OnAnimationEvent(row.endEvent, "")); // a clip may still call it: nothing is pending
        EXPECT_EQ(ended, 1);

        eng::Object& other = scene.Create("other");
        other.Add<eng::Animator>().parameters = {{"UNRELATED", false}};
        CloseAnimation& part2 = row.add(other);
        part2.EndAniCall.Subscribe([&] { ++ended; });
        part2.CloseAni();
        EXPECT_EQ(ended, 2);
    }
}

} // namespace
} // namespace m3
