#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Curve.h"

namespace eng
{

// What a track of a clip drives on its target object.
enum class AnimProperty : std::uint8_t
{
    Position,         // local position x, y, z
    Scale,            // local scale x, y, z
    Rotation,         // local Euler angles x, y, z (degrees)
    Color,            // r, g, b, a of the first colour target
    Alpha,            // a of the first colour target
    Active,           // >= 0.5 active; held from key to key
    AnchoredPosition, // x, y of the RectTransform
    SizeDelta,        // x, y of the RectTransform
};
inline constexpr std::array<std::pair<AnimProperty, std::string_view>, 8> kAnimPropertyNames{{
    {AnimProperty::Position, "position"},
    {AnimProperty::Scale, "scale"},
    {AnimProperty::Rotation, "rotation"},
    {AnimProperty::Color, "color"},
    {AnimProperty::Alpha, "alpha"},
    {AnimProperty::Active, "active"},
    {AnimProperty::AnchoredPosition, "anchoredPosition"},
    {AnimProperty::SizeDelta, "sizeDelta"},
}};
[[nodiscard]] constexpr std::optional<AnimProperty> AnimPropertyFromName(std::string_view name)
{
    for (auto [value, text] : kAnimPropertyNames)
        if (text == name) return value;
    return std::nullopt;
}
[[nodiscard]] int AnimPropertyWidth(AnimProperty p); // values per key: 1 to 4

using AnimationKey = CurveKey<std::array<float, 4>>;

// Keys of one property of one object (path below the animator's object; empty = the object itself), linear
// between keys and held before the first and after the last.
struct AnimationTrack
{
    std::string path;
    AnimProperty property = AnimProperty::Position;
    Curve<std::array<float, 4>> keys; // Active keys are stepped

    [[nodiscard]] std::array<float, 4> Sample(float time) const { return keys.Sample(time); }
};

// A named handler call at a time of the clip.
struct AnimationEvent
{
    float time = 0.0f;
    std::string function;
    std::string argument;
};

struct AnimationClip
{
    std::string name;
    float length = 0.0f; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // by time, then as written

    // From JSON: {"length", "loop", "tracks": [{"path", "property", "keys": [[t, v...], ...]}],
    // "events": [{"time", "function", "argument"}]}. Unknown keys, wrong types, keys out of order or events
    // outside the clip fail with a message naming the place.
    [[nodiscard]] static std::optional<AnimationClip> FromJson(const nlohmann::json& json, std::string& error);
};

} // namespace eng
