/*
 * Computes the layout of the stage map: the winding road, the colour region of a stage, and the
 * marks and scenery scattered around it. Everything is a pure function of the stage number and,
 * for scenery, the pitch, so the same stage looks the same on every visit and nothing is stored.
 * Scenery draws positions from a generator seeded by the stage and tests them against the road
 * curve and the pieces already placed. Because each draw moves the generator on, adding or
 * reordering draws changes the look of existing stages.
 */
#include "ui/screens/MapPath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace m3
{
namespace
{

// Splits a 0xRRGGBB value into channels from 0 to 1: 0x8fd46a gives 143, 212 and 106 over 255,
// about 0.56, 0.83 and 0.42.
constexpr eng::Color Rgb(unsigned v, float a = 1.0f)
{
    return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
            static_cast<float>(v & 0xff) / 255.0f, a};
}

// Each name needs an entry in kDecor, or DecorSize falls back to a 64 by 64 box and the spacing
// tests use the wrong size.
constexpr std::array<std::string_view, 4> kMeadow{"tree", "bush", "flowers", "pond"};
constexpr std::array<std::string_view, 4> kForest{"pine", "mushroom", "bush", "rock"};
constexpr std::array<std::string_view, 3> kBeach{"palm", "shell", "rock"};
constexpr std::array<std::string_view, 3> kCandy{"lollipop", "candycane", "cupcake"};
constexpr std::array<std::string_view, 3> kSnow{"snowpine", "snowman", "crystal"};
constexpr std::array<std::string_view, 3> kTwilight{"glowshroom", "crystal", "flowers"};

// Fifty stages a region: a meadow, a forest, the seaside, candy hills, snow fields and a twilight garden.
const std::array<MapRegion, 6> kRegions{{
    {1, Rgb(0x8fd46a), Rgb(0x5fae48, 0.55f), Rgb(0xc9955a), Rgb(0xf6e2b3), false, kMeadow},
    {51, Rgb(0x5aa852), Rgb(0x2f7a3a, 0.55f), Rgb(0x8a6a3f), Rgb(0xd9bf8c), false, kForest},
    {101, Rgb(0xf6dc9c), Rgb(0xe0b96a, 0.6f), Rgb(0x8a5a2b), Rgb(0xc98d52), true, kBeach},
    {151, Rgb(0xffc6df), Rgb(0xff9cc8, 0.6f), Rgb(0xc2447e), Rgb(0xfff3f8), false, kCandy},
    {201, Rgb(0xe6f2fa), Rgb(0xb9d6ec, 0.7f), Rgb(0x7aa3c4), Rgb(0xcfe3f2), false, kSnow},
    {251, Rgb(0x7f6fc9), Rgb(0x5a4aa8, 0.6f), Rgb(0x463a8a), Rgb(0xb9a9ef), false, kTwilight},
}};

constexpr std::array<MapDecor, 16> kDecor{{
    {"tree", {96, 116}},
    {"bush", {84, 52}},
    {"flowers", {76, 40}},
    {"pond", {150, 78}},
    {"pine", {80, 124}},
    {"mushroom", {58, 58}},
    {"rock", {62, 42}},
    {"palm", {104, 132}},
    {"shell", {44, 40}},
    {"lollipop", {60, 112}},
    {"candycane", {52, 104}},
    {"cupcake", {72, 72}},
    {"snowpine", {84, 124}},
    {"snowman", {62, 92}},
    {"crystal", {58, 80}},
    {"glowshroom", {62, 72}},
}};

// A fixed scramble of the stage number: the scenery is part of the map's look, not of the play's randomness.
std::uint32_t Mix(std::uint32_t x)
{
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform. Zero
    // maps to zero, which is why Unit adds a constant before mixing.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t& state) // 0..1, and moves the state on
{
    state = Mix(state + 0x9e3779b9U);
    // Uses the low 16 bits, and both ends can occur: 0xffff gives exactly 1.0, which callers that
    // turn it into an index must allow for.
    return static_cast<float>(state & 0xffffU) / 65535.0f;
}

} // namespace

// Stage 1 sits in the centre, and the swing repeats about every seven stages (2 pi / 0.9). It is
// defined below stage 1 too, which RoadX needs for its outer points.
float MapPath::NodeX(int stage) { return kSwing * std::sin(static_cast<float>(stage - 1) * 0.9f); }

float MapPath::RoadX(float u)
{
    // A Catmull-Rom curve through the buttons: it passes each one and bends smoothly between them.
    const float base = std::floor(u);
    // For u = 3.5, s is 3 and t is 0.5, and the curve blends the buttons 2 to 5. At t = 0 only p1
    // is left, so the road meets the button exactly.
    const int s = static_cast<int>(base);
    const float t = u - base;
    const float p0 = NodeX(s - 1), p1 = NodeX(s), p2 = NodeX(s + 1), p3 = NodeX(s + 2);
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
}

std::span<const MapRegion> MapPath::Regions() { return kRegions; }

int MapPath::RegionIndexOf(int stage)
{
    // The last region whose first stage is reached wins, so kRegions must stay in ascending order.
    // Stage 50 gives 0, 51 gives 1, anything from 251 up gives 5, and stages below 1 fall back to
    // 0.
    int index = 0;
    for (std::size_t i = 0; i < kRegions.size(); ++i)
        if (stage >= kRegions[i].firstStage) index = static_cast<int>(i);
    return index;
}

const MapRegion& MapPath::RegionOf(int stage) { return kRegions[static_cast<std::size_t>(RegionIndexOf(stage))]; }

MapDecor MapPath::DecorSize(std::string_view sprite)
{
    for (const MapDecor& d : kDecor)
        if (d.sprite == sprite) return d;
    return {sprite, {64, 64}};
}

int MapPath::GroundMarksFor(int stage, std::span<Placed, 5> out)
{
    std::uint32_t state = Mix(static_cast<std::uint32_t>(stage) * 40503U + 17U);
    // The mark's half width is taken off the range, so its edge stays within kHalfWidth.
    const auto across = [&state](float half) { return (Unit(state) * 2.0f - 1.0f) * (kHalfWidth - half); };
    const auto along = [&state] { return (Unit(state) - 0.5f) * 0.9f; };
    // Returns four or five marks: a patch in about 70% of stages, then three tufts and a pebble.
    // That fills the span of five at most.
    int n = 0;
    if (Unit(state) < 0.7f)
    {
        const float x = across(65.0f);
        out[static_cast<std::size_t>(n++)] = {{"patch", {130, 44}}, x, along()};
    }
    for (int i = 0; i < 3; ++i)
    {
        const float x = across(13.0f);
        out[static_cast<std::size_t>(n++)] = {{"tuft", {26, 16}}, x, along()};
    }
    const float x = across(6.0f);
    out[static_cast<std::size_t>(n++)] = {{"pebble", {12, 10}}, x, along()};
    return n;
}

int MapPath::SceneryFor(int stage, float pitch, std::span<Placed, 3> out)
{
    const MapRegion& region = RegionOf(stage);
    // A pitch of zero or less would break the division by it further down.
    if (region.decor.empty() || pitch <= 0.0f) return 0;
    const float side = kHalfWidth - (region.sea ? kSeaWidth : 4.0f);
    std::uint32_t state = Mix(static_cast<std::uint32_t>(stage) * 2654435761U);
    // The factor stays below 3 because Unit can return 1.0: 2.99 truncates to 2 and gives three,
    // where 3.0 would give four and overrun out.
    const int wanted = 1 + static_cast<int>(Unit(state) * 2.99f); // one to three
    int placed = 0;
    // Eight tries bound the work, so a crowded stage may end up with fewer pieces than wanted, or
    // none.
    for (int attempt = 0; attempt < 8 && placed < wanted; ++attempt)
    {
        // The min catches a draw of exactly 1.0, which with four names would give index 4 instead
        // of 3.
        const std::string_view name =
            region
                .decor[std::min(region.decor.size() - 1, static_cast<std::size_t>(Unit(state) * region.decor.size()))];
        const MapDecor d = DecorSize(name);
        const float du = (Unit(state) - 0.5f) * 0.8f;
        const float x = (Unit(state) * 2.0f - 1.0f) * (side - d.size.x * 0.5f);
        // Clear of the road (and so of the buttons on it) over the sprite's whole height.
        bool clear = true;
        // Turns half the height into stage units: a tree 116 high at a pitch of 145 gives 0.4, and
        // the road is sampled at -0.4, -0.2, 0, 0.2 and 0.4 around its centre.
        const float halfU = d.size.y * 0.5f / pitch;
        for (int k = 0; k <= 4 && clear; ++k)
        {
            const float u = static_cast<float>(stage) + du - halfU + 2.0f * halfU * static_cast<float>(k) / 4.0f;
            clear = std::fabs(x - RoadX(u)) >= kClearance + d.size.x * 0.5f;
        }
        for (int i = 0; i < placed && clear; ++i)
        {
            const Placed& o = out[static_cast<std::size_t>(i)];
            // Two boxes are apart if they clear each other on either axis. A tree (96 by 116) and
            // a bush (84 by 52) need 90 between centres across, or 84 along the road.
            clear = std::fabs(o.x - x) * 2.0f >= o.decor.size.x + d.size.x ||
                    std::fabs(o.du - du) * pitch * 2.0f >= o.decor.size.y + d.size.y;
        }
        if (!clear) continue;
        out[static_cast<std::size_t>(placed++)] = {d, x, du};
    }
    return placed;
}

} // namespace m3
