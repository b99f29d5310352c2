#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng
{

// Static multicast: handlers run in subscription order. Subscribing or unsubscribing while a dispatch runs is
// safe: a handler removed mid-dispatch is not called, one added mid-dispatch waits for the next dispatch.
template <class... Args> class Event
{
public:
    using Token = std::uint32_t; // 0 is never handed out

    Token Subscribe(std::function<void(Args...)> fn)
    {
        m_entries.push_back({++m_lastToken, std::move(fn)});
        return m_lastToken;
    }
    void Unsubscribe(Token token) // harmless when absent
    {
        for (auto& e : m_entries)
            if (e.token == token) e.token = 0;
        if (m_depth == 0) Compact();
    }
    void Clear()
    {
        for (auto& e : m_entries)
            e.token = 0;
        if (m_depth == 0) Compact();
    }
    void operator()(Args... args)
    {
        ++m_depth;
        const std::size_t n = m_entries.size(); // handlers added during this dispatch are skipped
        for (std::size_t i = 0; i < n; ++i)
        {
            if (m_entries[i].token == 0) continue;
            auto fn = m_entries[i].fn; // the vector may grow while fn runs
            fn(args...);
        }
        if (--m_depth == 0) Compact();
    }
    [[nodiscard]] std::size_t Count() const
    {
        std::size_t n = 0;
        for (auto& e : m_entries)
            n += e.token != 0;
        return n;
    }

private:
    struct Entry
    {
        Token token;
        std::function<void(Args...)> fn;
    };
    void Compact()
    {
        std::erase_if(m_entries, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> m_entries;
    Token m_lastToken = 0;
    int m_depth = 0;
};

} // namespace eng
