#pragma once
#include <cstdint>
#include <string_view>

namespace eng
{

// A stable 32-bit id for a readable tag name (FNV-1a), so submitters write `cmd.tag = DrawTag("piece")` and
// tests count draws by the same name. 0 stays "untagged": a name that hashes to 0 is mapped to 1.
[[nodiscard]] constexpr std::uint32_t DrawTag(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name)
    {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h == 0 ? 1u : h;
}

} // namespace eng
