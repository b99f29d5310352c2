#pragma once
#include <algorithm>
#include <array>
#include <type_traits>

namespace m3
{

// Stepping through the values of an enumeration in value order, wrapping at both ends. An enumeration opts in
// by defining `constexpr auto EnumValues(E)` that returns an array of its values (found by argument lookup).
template <class E>
concept SteppableEnum = std::is_enum_v<E> && requires(E e)
{
    EnumValues(e);
};

struct Extensions
{
    template <SteppableEnum E> [[nodiscard]] static constexpr E Next(E value)
    {
        auto values = Sorted<E>();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return values[(i + 1) % values.size()];
        return values.front();
    }
    template <SteppableEnum E> [[nodiscard]] static constexpr E Before(E value)
    {
        auto values = Sorted<E>();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return values[(i + values.size() - 1) % values.size()];
        return values.back();
    }

private:
    template <class E> static constexpr auto Sorted()
    {
        auto values = EnumValues(E{});
        std::sort(values.begin(), values.end(),
                  [](E a, E b)
                  { return static_cast<std::underlying_type_t<E>>(a) < static_cast<std::underlying_type_t<E>>(b); });
        return values;
    }
};

// Bit flags kept in an enumeration.
struct EnumFlagsHelper
{
    template <class E> [[nodiscard]] static constexpr bool IsSet(E flags, E flag)
    {
        using U = std::underlying_type_t<E>;
        return (static_cast<U>(flags) & static_cast<U>(flag)) != 0;
    }
    template <class E> [[nodiscard]] static constexpr E Set(E flags, E flag)
    {
        using U = std::underlying_type_t<E>;
        return static_cast<E>(static_cast<U>(flags) | static_cast<U>(flag));
    }
    template <class E> static constexpr void Unset(E& flags, E flag)
    {
        using U = std::underlying_type_t<E>;
        flags = static_cast<E>(static_cast<U>(flags) & ~static_cast<U>(flag));
    }
};

// A deep copy of a record: our records are value types, so the copy is their copy constructor.
struct Cloner
{
    template <class T> [[nodiscard]] static T DeepCopy(const T& value) { return T(value); }
};

} // namespace m3
