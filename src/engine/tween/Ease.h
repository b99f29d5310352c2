#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyframe curve evaluated with cubic Hermite segments; before the first key and after the last it holds.
class Curve
{
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    [[nodiscard]] float Evaluate(float t) const;
    [[nodiscard]] bool Empty() const { return m_keys.empty(); }
    [[nodiscard]] static Curve Linear01(); // (0,0) -> (1,1)

private:
    std::vector<Keyframe> m_keys; // sorted by time
};

} // namespace eng
