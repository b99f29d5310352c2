#pragma once
#include <cstdint>

namespace eng
{

// A reference to a pooled or destroyable thing that can tell whether it still refers to the same use.
template <class T> struct Handle
{
    std::uint32_t index = 0;
    std::uint32_t gen = 0; // 0 = null handle
    explicit operator bool() const { return gen != 0; }
    friend bool operator==(Handle, Handle) = default;
};

} // namespace eng
