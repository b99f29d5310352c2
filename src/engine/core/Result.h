#pragma once
#include <optional>
#include <utility>
#include <variant>

namespace eng
{

// A value or an error code; our functions return this instead of throwing across modules.
template <class T, class E> class [[nodiscard]] Result
{
public:
    Result(T value) : m_v(std::in_place_index<0>, std::move(value)) {} // NOLINT: implicit on purpose
    static Result Fail(E error) { return Result(std::in_place_index<1>, error); }

    [[nodiscard]] bool Ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return Ok(); }
    [[nodiscard]] T& Value() { return std::get<0>(m_v); }
    [[nodiscard]] const T& Value() const { return std::get<0>(m_v); }
    [[nodiscard]] E Error() const { return std::get<1>(m_v); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

private:
    template <std::size_t I, class A> Result(std::in_place_index_t<I> i, A&& a) : m_v(i, std::forward<A>(a)) {}
    std::variant<T, E> m_v;
};

} // namespace eng
