/*
 * Turns linear progress into eased progress, maps easings to and from their names, and builds
 * curves from authored keys. Evaluate clamps its input and computes the chosen formula directly,
 * with OutBounce shared by the three bounce easings. Both name lookups scan the same table, so the
 * two directions agree. EaseCurve is separate from the enum and hands its keys to Curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng
{
namespace
{

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, each moved to its own lowest point. Because n is d squared,
// the first reaches 1 at t = 1/d; the second dips to 0.75 and is back at 1 at 2/d, since 0.25 +
// 0.75 = 1. The last one ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t)
{
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A new Ease needs a row here and a larger array size. Without the row EaseFromName does not find
// it and EaseName reports "Linear"; without a case in Evaluate it runs linearly.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

} // namespace

float Evaluate(Ease e, float t)
{
    // Past 1 the square roots of the Circ easings would get a negative operand, so the clamp has
    // to come first.
    t = std::clamp(t, 0.0f, 1.0f);
    // c1 sets how far the Back easings overshoot, and c3 = c1 + 1 makes InBack end at c3 - c1 = 1.
    // c4 and c5 set the wave length of the Elastic ones: 0.3 of the duration for In and Out, 0.225
    // for InOut.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    constexpr float c4 = (2.0f * kPi) / 3.0f, c5 = (2.0f * kPi) / 4.5f;
    switch (e)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The InOut forms squeeze the In shape into the first half and its mirror image into the
        // second: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    case Ease::InExpo:
        // The power is still 2^-10, about 0.001, at t = 0, so the start is returned as an exact 0.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        // Both halves give 0.5 at t = 0.5, so there is no jump where they meet.
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic:
        // The end points are returned as they are; at t = 0 the formula would leave about -0.0005.
        if (t <= 0.0f || t >= 1.0f) return t;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    case Ease::OutElastic:
        if (t <= 0.0f || t >= 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
        if (t <= 0.0f || t >= 1.0f) return t;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce:
        // OutBounce played backwards and upside down, so the bounces come first.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is not one of the enumerators.
    return t;
}

// The match is exact, including upper and lower case.
std::optional<Ease> EaseFromName(std::string_view name)
{
    for (auto [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

// The view points to a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease)
{
    for (auto [value, text] : kNames)
        if (value == ease) return text;
    return "Linear";
}

// Keys are passed on in the order given, without sorting, and each one becomes a Smooth key with
// its own tangents.
Curve<float> EaseCurve(std::vector<Keyframe> keys)
{
    std::vector<CurveKey<float>> out;
    out.reserve(keys.size());
    for (const Keyframe& k : keys)
        out.push_back({k.time, k.value, KeyCurve::Smooth, k.inTangent, k.outTangent});
    return Curve<float>(std::move(out));
}

// Tangents of 1 equal the slope between the two keys, which makes the cubic segment a straight
// line.
Curve<float> Linear01Curve() { return EaseCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}); }

} // namespace eng
