/*
 * Checks that a sprite lookup built on Resources finds loose files and zipped ones alike and
 * reports their kind as an extension. The test writes a small tree into the temp folder, asks for
 * names without extension, and uses a log sink to tell silent misses from refusals that warn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ResourceSpriteLookup.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"

namespace
{

namespace fs = std::filesystem;

const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";
// Only the signature is that of a PNG; the lookup returns bytes and kind without decoding the
// image.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";

void Write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    // Binary mode keeps the line-ending bytes in kPng unchanged, and the temporary stream closes
    // the file at the end of the statement.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ResourceSpriteLookup, ReadsPlainAndPackedSpritesAndTellsTheirKind)
{
    const fs::path root = fs::path(::testing::TempDir()) / "m3_sprite_lookup";
    // A failed ASSERT skips the cleanup at the end, so leftovers of an earlier run are removed
    // first.
    fs::remove_all(root);
    Write(root / "assets/sprites/plain.svg", kSvg);
    Write(root / "assets/sprites/text.txt", "hello");
    auto zip = eng::ZipWrite({{"packed.png", kPng}}, "secret");
    ASSERT_TRUE(zip.Ok());
    Write(root / "packed/sprites/packed.zip", zip.Value());

    std::vector<std::string> warnings;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel level, std::string_view, std::string_view msg)
        {
            if (level == eng::LogLevel::Warning) warnings.emplace_back(msg);
        });
    const eng::Resources resources({.overrideDir = {}, .packedDir = root / "packed", .assetsDir = root / "assets"});
    const eng::SpriteLookup lookup = eng::ResourceSpriteLookup(resources, "sprites", "secret");

    const auto plain = lookup("plain");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->extension, "svg");
    EXPECT_EQ(plain->bytes, kSvg);
    const auto packed = lookup("packed");
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->extension, "png");
    EXPECT_EQ(packed->bytes, kPng);
    EXPECT_FALSE(lookup("missing").has_value());
    EXPECT_TRUE(warnings.empty()); // a miss is the renderer's to log, once

    // This file exists, but its kind is not a sprite's, so unlike "missing" it warns.
    EXPECT_FALSE(lookup("text").has_value());
    const eng::SpriteLookup wrongPassword = eng::ResourceSpriteLookup(resources, "sprites", "guess");
    EXPECT_FALSE(wrongPassword("packed").has_value());
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings)
        EXPECT_EQ(w.find("secret"), std::string::npos) << w;
    fs::remove_all(root);
}

} // namespace
