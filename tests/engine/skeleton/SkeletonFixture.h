#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace test
{

inline std::string ReadSkeletonFixture(const std::string& name)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/tests/fixtures/skeleton/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The creature fixture: four bones, four slots, five skins, three animations.
inline eng::SkeletonData LoadCreature()
{
    auto data = eng::SkeletonData::FromJsonText(ReadSkeletonFixture("creature.json"));
    EXPECT_TRUE(data.Ok());
    return data.Ok() ? std::move(data.Value()) : eng::SkeletonData{};
}

} // namespace test
