#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Curve.h"

namespace eng
{

enum class Ease : std::uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

[[nodiscard]] float Evaluate(Ease ease, float t);                      // t in [0, 1]; Back and Elastic overshoot
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name); // "OutQuad"; nullopt when unknown
[[nodiscard]] std::string_view EaseName(Ease ease);

// The authored form of an ease curve: keys with their tangents, joined by cubic Hermite segments.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

[[nodiscard]] Curve<float> EaseCurve(std::vector<Keyframe> keys); // holds before the first key and after the last
[[nodiscard]] Curve<float> Linear01Curve();                       // (0,0) -> (1,1)

} // namespace eng
