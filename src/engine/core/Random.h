#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace eng
{

// The one source of randomness that game code reads. Ranges are mapped with our own arithmetic so that the
// same seed gives the same run with every standard library.
class IRandom
{
public:
    virtual ~IRandom() = default;
    [[nodiscard]] virtual int Range(int min, int maxExclusive) = 0; // min when the range is empty
    [[nodiscard]] virtual float Range(float min, float max) = 0;    // [min, max]
    [[nodiscard]] bool Chance(float percent) { return Range(0.0f, 100.0f) < percent; }
};

class SeededRandom final : public IRandom
{
public:
    explicit SeededRandom(std::uint32_t seed = 1) : m_gen(seed) {}
    void Seed(std::uint32_t seed) { m_gen.seed(seed); }
    [[nodiscard]] int Range(int min, int maxExclusive) override;
    [[nodiscard]] float Range(float min, float max) override;

private:
    std::mt19937 m_gen;
};

// Hands out queued values in order (tests). An empty queue falls back to the range minimum.
class ScriptedRandom final : public IRandom
{
public:
    void PushInt(int v) { m_ints.push_back(v); }
    void PushFloat(float v) { m_floats.push_back(v); }
    [[nodiscard]] int Range(int min, int maxExclusive) override; // queued value clamped into the range
    [[nodiscard]] float Range(float min, float max) override;

private:
    std::deque<int> m_ints;
    std::deque<float> m_floats;
};

} // namespace eng
