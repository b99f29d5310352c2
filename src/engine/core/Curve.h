#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

// One keyframe curve for every animated value of the engine: tween curves, particle size, colour and frame over
// lifetime, UI animation tracks and skeleton timelines all sample through Curve<T>.
namespace eng
{

// How a key leads into the next one.
enum class KeyCurve : std::uint8_t
{
    Linear,
    Stepped, // holds its value until the next key
    Smooth,  // cubic Hermite through the two keys' tangents (float curves; other types blend linearly)
};

template <class T> struct CurveKey
{
    float time = 0.0f;
    T value{};
    KeyCurve curve = KeyCurve::Linear;
    float inTangent = 0.0f;  // Smooth: the slope arriving at this key
    float outTangent = 0.0f; // Smooth: the slope leaving it
};

[[nodiscard]] inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
[[nodiscard]] inline Color Mix(Color a, Color b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
template <std::size_t N>
[[nodiscard]] std::array<float, N> Mix(const std::array<float, N>& a, const std::array<float, N>& b, float t)
{
    std::array<float, N> v{};
    for (std::size_t i = 0; i < N; ++i)
        v[i] = a[i] + (b[i] - a[i]) * t;
    return v;
}

// Keys sorted by time (a stable sort on construction keeps keys of one time in the order given). Before the first
// key and after the last the curve holds; at a key's own time it has that key's value, so of two keys at one time
// the later one counts from then on (a jump).
template <class T> class Curve
{
public:
    using Key = CurveKey<T>;

    Curve() = default;
    Curve(std::vector<Key> keys) : m_keys(std::move(keys)) { Sort(); } // NOLINT: a key list reads as a curve
    Curve(std::initializer_list<Key> keys) : m_keys(keys) { Sort(); }

    [[nodiscard]] bool Empty() const { return m_keys.empty(); }
    [[nodiscard]] std::size_t Size() const { return m_keys.size(); }
    [[nodiscard]] const std::vector<Key>& Keys() const { return m_keys; }

    // The value at time t; T{} for an empty curve (callers with another default check Empty first).
    [[nodiscard]] T Sample(float t) const
    {
        if (m_keys.empty()) return T{};
        if (t <= m_keys.front().time) return m_keys.front().value;
        if (t >= m_keys.back().time) return m_keys.back().value;
        const auto next =
            std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float v, const Key& k) { return v < k.time; });
        const Key& a = *(next - 1);
        const Key& b = *next;
        const float span = b.time - a.time; // > 0: a.time <= t < b.time
        if (a.curve == KeyCurve::Stepped) return a.value;
        const float s = (t - a.time) / span;
        if constexpr (std::is_same_v<T, float>)
        {
            if (a.curve == KeyCurve::Smooth)
            {
                const float s2 = s * s, s3 = s2 * s;
                const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
                return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
            }
        }
        return Mix(a.value, b.value, s);
    }

private:
    void Sort()
    {
        std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }
    std::vector<Key> m_keys;
};

} // namespace eng
