/*
 * Checks how the names of things on a stage fold into kinds a player learns, and how long a kind
 * may stay away. LearntKind does the folding, which UnseenGaps relies on when it scans numbered
 * stages. KindsOf takes the names from a made stage, so its test first parses and makes a list
 * line.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StageDescription.h"
#include "StageKinds.h"
#include "StageMaker.h"

namespace m3
{
namespace
{

TEST(StageKinds, VariantsOfOneThingToLearnCountAsOneKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"goal Orange", "goal colour"},
        {"goal Red", "goal colour"},
        {"goal Rainbow_Bomb", "goal combination"},
        {"goal Line_Line", "goal combination"},
        {"goal Line", "goal Line"},
        {"goal Bread", "goal Bread"},
        {"goal MintCake", "goal food"},
        {"panel Cake_C", "panel Cake_A"},
        {"piece Line_Y", "piece Line_X"},
        {"panel Warp_Out", "panel Warp_In"},
        {"panel Ring", "panel Ring"},
        {"piece Normal", ""},
        {"panel Default_Full", ""},
    };
    for (const auto& [name, learnt] : cases)
        EXPECT_EQ(LearntKind(name), learnt) << name;
}

TEST(StageKinds, AGapIsARunOfMoreThanTheLimitWithoutAKindOnceItCameIn)
{
    // Ice comes in on 1 and returns on 42 (40 stages between: allowed) and 84 (41 between: too long); rings come
    // in on 10 and are never used again up to stage 60; colours on both sides of a run count as one kind.
    std::vector<std::pair<int, std::set<std::string>>> stages;
    for (int n = 1; n <= 90; ++n)
    {
        // Red stops after 49, and 50 to 90 is 41 stages, one over the limit: unless both colours
        // fold into one kind, a third gap appears.
        std::set<std::string> kinds = {"piece Normal", n < 50 ? "goal Red" : "goal Blue"};
        if (n == 1 || n == 42 || n == 84) kinds.insert("panel Ice_Cage");
        if (n == 10) kinds.insert("panel Ring");
        stages.emplace_back(n, kinds);
    }
    const auto gaps = UnseenGaps(stages, 90, 40);
    // Stops on a wrong count, as the entries are indexed below. Ice's tail, 85 to 90, is only 6
    // stages and adds no gap.
    ASSERT_EQ(gaps.size(), 2u);
    // Ice is expected first though the ring's gap starts earlier, so gaps are not ordered by their
    // first stage.
    EXPECT_EQ(gaps[0].kind, "panel Ice_Cage");
    EXPECT_EQ(gaps[0].from, 43);
    EXPECT_EQ(gaps[0].to, 83);
    EXPECT_EQ(gaps[1].kind, "panel Ring");
    EXPECT_EQ(gaps[1].from, 11);
    EXPECT_EQ(gaps[1].to, 90);
}

TEST(StageKinds, KindsOfNamesPiecesPanelsGoalsSpawnsAndGravity)
{
    std::string error;
    const auto list =
        StageDescription::ParseList("7 layer=Ring:c:2 spawn=Mystery:2:4:1 gravity=left goal=Red:10\n", error);
    // Must hold before list->front() is read.
    ASSERT_TRUE(list.has_value()) << error;
    const auto made = StageMaker::Make(list->front(), 1);
    ASSERT_TRUE(made.Ok()) << made.Error();
    const auto kinds = KindsOf(made.Value());
    for (const char* k : {"panel Ring", "piece Mystery", "board gravity", "goal Red"})
        EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_FALSE(kinds.count("panel Ice_Cage"));
}

} // namespace
} // namespace m3
