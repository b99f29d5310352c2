#pragma once
#include <cstdint>

namespace eng
{

// A value worked out during a draw, kept under the scene's DrawKey() for the rest of that draw. A copy starts
// empty: a cloned component sits elsewhere in the tree, so what the original worked out does not hold for it.
template <class T> struct DrawMemo
{
    T value{};
    std::uint64_t key = 0; // 0: nothing kept

    DrawMemo() = default;
    DrawMemo(const DrawMemo&) {}
    DrawMemo& operator=(const DrawMemo&)
    {
        key = 0;
        return *this;
    }
    [[nodiscard]] bool Holds(std::uint64_t drawKey) const { return drawKey != 0 && key == drawKey; }
    const T& Keep(std::uint64_t drawKey, const T& v)
    {
        value = v;
        key = drawKey;
        return value;
    }
};

} // namespace eng
