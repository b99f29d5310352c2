/*
 * Checks how a particle description is read from JSON text, with a full fixture file, an empty
 * object and a table of bad inputs. Each test hands text to FromJsonText and looks at the result,
 * which holds either a filled description or an error code. The failure test also catches the log
 * through a scoped sink, since a rejected text must both return its code and log a single line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystemDesc.h"

namespace
{

// A file that can't be opened gives an empty string and no error, so the caller has to check for
// that. M3_SOURCE_DIR must be defined by the build.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/tests/fixtures/particles/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ParticleSystemDesc, LoadsEveryFieldOfTheFixture)
{
    const std::string text = ReadFixture("sparkle.json");
    // Stops here when the fixture is missing, so that isn't mistaken for a parse error.
    ASSERT_FALSE(text.empty());
    auto desc = eng::ParticleSystemDesc::FromJsonText(text);
    ASSERT_TRUE(desc.Ok());
    const eng::ParticleSystemDesc& d = desc.Value();
    EXPECT_FLOAT_EQ(d.duration, 1.2f);
    EXPECT_FALSE(d.loop);
    EXPECT_FLOAT_EQ(d.startDelay, 0.1f);
    EXPECT_FLOAT_EQ(d.startLifetime.min, 0.4f);
    EXPECT_FLOAT_EQ(d.startLifetime.max, 0.8f);
    EXPECT_FLOAT_EQ(d.startSize.min, 0.3f); // a plain number is a constant
    EXPECT_FLOAT_EQ(d.startSize.max, 0.3f);
    EXPECT_TRUE(d.startColor.isRandom);
    EXPECT_FLOAT_EQ(d.startColor.min.g, 0.9f);
    EXPECT_FLOAT_EQ(d.startColor.max.a, 0.8f);
    EXPECT_FLOAT_EQ(d.gravity, 2.0f);
    EXPECT_FLOAT_EQ(d.rateOverTime, 12.0f);
    // An ASSERT, because the next lines index into the list and must not run on a shorter one.
    ASSERT_EQ(d.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(d.bursts[0].time, 0.0f); // sorted by time
    EXPECT_EQ(d.bursts[0].count, 8);
    EXPECT_EQ(d.shape.type, eng::ParticleShapeType::Cone);
    EXPECT_FLOAT_EQ(d.shape.angle, 30.0f);
    ASSERT_EQ(d.colorOverLifetime.Size(), 2u);
    EXPECT_FLOAT_EQ(d.colorOverLifetime.Keys()[1].value.a, 0.0f);
    ASSERT_EQ(d.sizeOverLifetime.Size(), 2u);
    EXPECT_FLOAT_EQ(d.rotationSpeed.min, -90.0f);
    EXPECT_TRUE(d.textureSheet.enabled);
    EXPECT_EQ(d.textureSheet.tilesX, 4);
    EXPECT_EQ(d.textureSheet.tilesY, 2);
    EXPECT_EQ(d.textureSheet.frameMode, eng::ParticleFrameMode::RandomBetween);
    EXPECT_FLOAT_EQ(d.textureSheet.frameMax, 0.5f);
    EXPECT_EQ(d.maxParticles, 40);
    EXPECT_EQ(d.simulationSpace, eng::ParticleSpace::World);
    EXPECT_EQ(d.sprite, "fx/sparkle_sheet");
}

TEST(ParticleSystemDesc, EmptyObjectKeepsDefaults)
{
    // With no key given, the parser has to leave the struct's own defaults in place.
    auto desc = eng::ParticleSystemDesc::FromJsonText("{}");
    ASSERT_TRUE(desc.Ok());
    EXPECT_FLOAT_EQ(desc->duration, 1.0f);
    EXPECT_EQ(desc->maxParticles, 100);
    EXPECT_FALSE(desc->textureSheet.enabled);
}

TEST(ParticleSystemDesc, BadInputFailsWithOneLineNamingTheKey)
{
    struct Case
    {
        const char* json;
        eng::ParticleDescError error;
        // Text that must occur in the logged line: a key for most value errors, the rejected value
        // for the shape type, and a word about the problem for the two BadJson cases.
        const char* mentions;
    };
    const Case cases[] = {
        {"{\"duration\": ", eng::ParticleDescError::BadJson, "parse"},
        {"[1, 2]", eng::ParticleDescError::BadJson, "object"},
        {R"({"duration": 0})", eng::ParticleDescError::BadValue, "duration"},
        {R"({"loop": "yes"})", eng::ParticleDescError::BadValue, "loop"},
        {R"({"startLifetime": -1})", eng::ParticleDescError::BadValue, "startLifetime"},
        {R"({"startSpeed": {"min": 3, "max": 1}})", eng::ParticleDescError::BadValue, "startSpeed"},
        {R"({"startColor": [1, 2, 0]})", eng::ParticleDescError::BadValue, "startColor"},
        {R"({"shape": {"type": "Sphere"}})", eng::ParticleDescError::BadValue, "Sphere"},
        {R"({"simulationSpace": "Screen"})", eng::ParticleDescError::BadValue, "simulationSpace"},
        {R"({"bursts": [{"time": 0, "count": 2.5}]})", eng::ParticleDescError::BadValue, "count"},
        {R"({"maxParticles": 0})", eng::ParticleDescError::BadValue, "maxParticles"},
        {R"({"sizeOverLifetime": [{"time": 0.8}, {"time": 0.2}]})", eng::ParticleDescError::BadValue,
         "sizeOverLifetime"},
        {R"({"textureSheet": {"frameMode": "Sometimes"}})", eng::ParticleDescError::BadValue, "frameMode"},
    };
    for (const Case& c : cases)
    {
        // Declared before the sink, whose lambda writes into it by reference, and fresh for each
        // case so that earlier lines don't spoil the count of one.
        std::vector<std::string> lines;
        eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        auto desc = eng::ParticleSystemDesc::FromJsonText(c.json);
        ASSERT_FALSE(desc.Ok()) << c.json;
        EXPECT_EQ(desc.Error(), c.error) << c.json;
        ASSERT_EQ(lines.size(), 1u) << c.json;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

} // namespace
