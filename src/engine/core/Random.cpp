/*
 * Maps raw generator output, or values queued by a script, into the range the caller asks for.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace eng
{

int SeededRandom::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the mapping fixed across libraries; the bias for spans this small is negligible.
    const std::uint64_t r = static_cast<std::uint32_t>(m_gen());
    // With min 0 and maxExclusive 10, r = 2^31 gives 5 and the largest r gives 9, so maxExclusive
    // is never reached.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>((r * span) >> 32));
}

float SeededRandom::Range(float min, float max)
{
    if (max <= min) return min;
    // Dividing by 2^32 - 1 lets unit reach exactly 1, which makes max a possible result.
    const double unit = static_cast<double>(static_cast<std::uint32_t>(m_gen())) / 4294967295.0;
    return static_cast<float>(min + (max - min) * unit);
}

int ScriptedRandom::Range(int min, int maxExclusive)
{
    // An empty range returns before the pop, so the queued value stays for the next call.
    if (maxExclusive <= min) return min;
    if (m_ints.empty()) return min;
    const int v = m_ints.front();
    m_ints.pop_front();
    return std::clamp(v, min, maxExclusive - 1);
}

float ScriptedRandom::Range(float min, float max)
{
    if (m_floats.empty()) return min;
    const float v = m_floats.front();
    m_floats.pop_front();
    return std::clamp(v, min, std::max(min, max));
}

} // namespace eng
