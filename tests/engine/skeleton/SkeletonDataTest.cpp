/*
 * Loads skeleton data and checks both outcomes: the creature fixture must come out with its links
 * resolved, and malformed JSON must be refused with an error that says where the fault is. The
 * first test follows names through the lookup functions into the loaded arrays. The second runs a
 * table of small documents through the parser and compares the returned error with the line logged
 * for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

namespace
{

TEST(SkeletonData, LoadsTheFixture)
{
    const eng::SkeletonData d = test::LoadCreature();
    ASSERT_EQ(d.bones.size(), 4u);
    // A parent is stored as an index into the bones array, the same number FindBone returns; a
    // root has -1.
    EXPECT_EQ(d.bones[d.FindBone("wingL")].parent, d.FindBone("body"));
    EXPECT_EQ(d.bones[0].parent, -1);
    EXPECT_FLOAT_EQ(d.bones[d.FindBone("wingR")].scaleX, -1.0f);
    ASSERT_EQ(d.slots.size(), 4u);
    EXPECT_EQ(d.slots[d.FindSlot("mark")].bone, d.FindBone("body"));
    EXPECT_FLOAT_EQ(d.slots[d.FindSlot("mark")].color.a, 0.5f);
    EXPECT_EQ(d.slots[0].attachment, "wing");
    // An ASSERT here, since the next check dereferences the pointer and a null would crash the run
    // instead of failing the test.
    ASSERT_NE(d.FindSkin("red"), nullptr);
    EXPECT_EQ(d.FindSkin("red")->Entries().size(), 2u);
    EXPECT_NE(d.DefaultSkin(), nullptr);
    EXPECT_EQ(d.FindSkin("green"), nullptr);

    const eng::SkeletonAnimation* play = d.FindAnimation("play");
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->duration, 0.5f); // taken from the last key
    ASSERT_EQ(play->events.size(), 3u);
    EXPECT_EQ(play->events[0].name, "start"); // sorted by time
    EXPECT_EQ(play->events[1].intValue, 2);
    EXPECT_EQ(play->events[2].stringValue, "done");
    EXPECT_FLOAT_EQ(d.FindAnimation("full")->duration, 0.8f); // given, longer than the keys
    EXPECT_EQ(d.FindAnimation("full")->slots[0].color.Keys()[0].curve, eng::KeyCurve::Stepped);
    EXPECT_EQ(d.FindAnimation("walk"), nullptr);
}

TEST(SkeletonData, LoadErrorsNameTheCulprit)
{
    // For a failed lookup or a duplicate, the expected name is the bare offending word; for a bad
    // value it is the path to the element, such as bone "root" or bones[0].
    struct Case
    {
        const char* json;
        eng::SkeletonError code;
        const char* name;
    };
    // Order matters for bones: in the second case "root" exists but comes after "arm", which names
    // it as parent, so it counts as unknown. Key times may not go back either, as 1 then 0.5
    // shows.
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "rooot"}]})", eng::SkeletonError::UnknownParent,
         "rooot"},
        {R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})", eng::SkeletonError::UnknownParent,
         "root"},
        {R"({"bones": [{"name": "root"}, {"name": "root"}]})", eng::SkeletonError::DuplicateName, "root"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hand"}]})", eng::SkeletonError::UnknownBone,
         "hand"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}, {"name": "s", "bone": "root"}]})",
         eng::SkeletonError::DuplicateName, "s"},
        {R"({"bones": [{"name": "root"}], "skins": {"red": {"tail": {"t": {"sprite": "x"}}}}})",
         eng::SkeletonError::UnknownSlot, "tail"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"leg": {}}}}})",
         eng::SkeletonError::UnknownBone, "leg"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"slots": {"eye": {}}}}})",
         eng::SkeletonError::UnknownSlot, "eye"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         eng::SkeletonError::BadValue, "animation \"a\" bone \"root\" rotate"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
         eng::SkeletonError::BadValue, "animation \"a\" bone \"root\" rotate"},
        {R"({"bones": [{"name": "root", "x": "left"}]})", eng::SkeletonError::BadValue, "bone \"root\""},
        {R"({"bones": [{"x": 1}]})", eng::SkeletonError::BadValue, "bones[0]"},
        {R"({"bones": []})", eng::SkeletonError::BadValue, "skeleton"},
        {R"({"bones": {"name": "root"}})", eng::SkeletonError::BadValue, "skeleton"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": [2, 0, 0]}]})",
         eng::SkeletonError::BadValue, "slot \"s\""},
        {R"({"bones": [{"name": "root"}], ")", eng::SkeletonError::BadJson, ""},
        {R"([{"name": "root"}])", eng::SkeletonError::BadJson, ""},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so the count below covers one load. Declared before the sink that
        // refers to it, it also outlives that sink.
        std::vector<std::string> lines;
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        auto data = eng::SkeletonData::FromJsonText(c.json);
        // A load that succeeds ends the whole test here, so later cases do not run.
        ASSERT_FALSE(data.Ok()) << c.json;
        EXPECT_EQ(data.Error().code, c.code) << c.json;
        EXPECT_EQ(data.Error().name, c.name) << c.json;
        ASSERT_EQ(lines.size(), 1u) << c.json;
        // An empty name is found at position 0 of any string, so searching for it would prove
        // nothing.
        if (*c.name)
        {
            EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        }
    }
}

} // namespace
