#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/BlockPool.h"

namespace eng
{

// A copyable callable that does not go to the heap in a steady game: a small one lives inside the object, a larger
// one (a callback wrapping another) in a block of the engine's block pool. The play's completion callbacks are made
// and dropped several times a frame, and std::function allocates for any capture beyond two pointers.
template <class Signature, std::size_t InlineBytes = 56> class SmallFunction;

template <class R, class... Args, std::size_t InlineBytes> class SmallFunction<R(Args...), InlineBytes>
{
public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {} // NOLINT: implicit like std::function's

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>)
        SmallFunction(F&& f) // NOLINT: implicit like std::function's
    {
        if (IsNull(f)) return;
        if constexpr (Fits<D>)
            ::new (static_cast<void*>(m_storage)) D(std::forward<F>(f));
        else
            ::new (static_cast<void*>(m_storage)) D*(::new (BlockPool::Allocate(sizeof(D))) D(std::forward<F>(f)));
        m_ops = &OpsFor<D>;
    }

    SmallFunction(const SmallFunction& other)
    {
        if (other.m_ops) other.m_ops->copy(m_storage, other.m_storage), m_ops = other.m_ops;
    }
    SmallFunction(SmallFunction&& other) noexcept { Take(other); }
    SmallFunction& operator=(const SmallFunction& other)
    {
        if (this != &other)
        {
            SmallFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            Take(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    [[nodiscard]] explicit operator bool() const noexcept { return m_ops != nullptr; }

    // Calling an empty function throws, as std::function does.
    R operator()(Args... args) const
    {
        if (!m_ops) throw std::bad_function_call();
        return m_ops->call(const_cast<unsigned char*>(m_storage), std::forward<Args>(args)...);
    }

private:
    template <class D>
    static constexpr bool Fits = sizeof(D) <= InlineBytes &&
                                 alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    struct Ops
    {
        R (*call)(void* storage, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept; // leaves `from` to be forgotten without a destroy
        void (*destroy)(void* storage) noexcept;
    };

    template <class D> static D& Target(void* storage)
    {
        if constexpr (Fits<D>)
            return *std::launder(static_cast<D*>(storage));
        else
            return **std::launder(static_cast<D**>(storage));
    }

    template <class D>
    static constexpr Ops OpsFor{
        [](void* s, Args&&... args) -> R { return std::invoke(Target<D>(s), std::forward<Args>(args)...); },
        [](void* to, const void* from)
        {
            const D& source = Target<D>(const_cast<void*>(from));
            if constexpr (Fits<D>)
                ::new (to) D(source);
            else
                ::new (to) D*(::new (BlockPool::Allocate(sizeof(D))) D(source));
        },
        [](void* to, void* from) noexcept
        {
            if constexpr (Fits<D>)
            {
                D& source = Target<D>(from);
                ::new (to) D(std::move(source));
                source.~D();
            }
            else
                ::new (to) D*(&Target<D>(from));
        },
        [](void* s) noexcept
        {
            if constexpr (Fits<D>)
                Target<D>(s).~D();
            else
            {
                D* d = &Target<D>(s);
                d->~D();
                BlockPool::Free(d, sizeof(D));
            }
        },
    };

    // Null function pointers and empty std::functions make an empty function, as std::function does.
    template <class F> static bool IsNull(const F& f)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            return f == nullptr;
        else if constexpr (std::is_same_v<D, std::function<R(Args...)>>)
            return !f;
        else
            return false;
    }

    void Take(SmallFunction& other) noexcept
    {
        if (!other.m_ops) return;
        other.m_ops->move(m_storage, other.m_storage);
        m_ops = other.m_ops;
        other.m_ops = nullptr;
    }

    void Reset() noexcept
    {
        if (m_ops) m_ops->destroy(m_storage);
        m_ops = nullptr;
    }

    static_assert(InlineBytes >= sizeof(void*), "the inline storage must hold at least a pointer");
    alignas(std::max_align_t) unsigned char m_storage[InlineBytes];
    const Ops* m_ops = nullptr;
};

} // namespace eng
