#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace m3
{

// Every enumeration that a file stores by name has one of these tables, in declaration order.
template <class E, std::size_t N> using EnumNameTable = std::array<std::pair<E, std::string_view>, N>;

// Strict: an unknown name is nullopt, never the first value of the table.
template <class E, std::size_t N>
[[nodiscard]] constexpr std::optional<E> EnumFromName(const EnumNameTable<E, N>& table, std::string_view name)
{
    for (const auto& [value, text] : table)
        if (text == name) return value;
    return std::nullopt;
}

// The name of a value, or an empty view when the value has none.
template <class E, std::size_t N>
[[nodiscard]] constexpr std::string_view EnumToName(const EnumNameTable<E, N>& table, E value)
{
    for (const auto& [entry, text] : table)
        if (entry == value) return text;
    return {};
}

// The values of a table, for `Extensions::Next`/`Before`: an enumeration steps through what its file stores.
template <class E, std::size_t N>
[[nodiscard]] constexpr std::array<E, N> EnumValuesOf(const EnumNameTable<E, N>& table)
{
    std::array<E, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = table[i].first;
    return values;
}

} // namespace m3
