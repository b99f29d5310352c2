#pragma once
#include <cstdint>

namespace eng
{

// Folds `v` into the running hash `h`: spreads every input bit over the result, for keys of the renderer's tables
// (equal inputs, equal hashes; nothing here is meant to resist a chosen input).
[[nodiscard]] constexpr std::uint64_t MixHash(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

} // namespace eng
