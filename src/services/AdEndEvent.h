#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace m3
{

// An event without arguments whose handlers may be added and removed from any thread. The handler list is never
// changed in place: each change builds a new list and swaps it in with a compare-and-swap, retried when another
// change came first, so a dispatch on the main thread always runs one whole snapshot. The snapshot is shared
// between the event and the dispatches still running it, which is why it is a shared_ptr.
class AdEndEvent
{
public:
    using Token = std::uint64_t;

    Token Subscribe(std::function<void()> handler)
    {
        const Token token = m_next.fetch_add(1) + 1;
        Change([&](Handlers& list) { list.emplace_back(token, handler); });
        return token;
    }
    void Unsubscribe(Token token) // harmless when absent
    {
        Change([&](Handlers& list) { std::erase_if(list, [&](const auto& h) { return h.first == token; }); });
    }
    void operator()() const
    {
        const std::shared_ptr<const Handlers> list = m_handlers.load();
        if (!list) return;
        for (const auto& [token, handler] : *list)
            if (handler) handler();
    }
    [[nodiscard]] std::size_t Count() const
    {
        const std::shared_ptr<const Handlers> list = m_handlers.load();
        return list ? list->size() : 0;
    }

private:
    using Handlers = std::vector<std::pair<Token, std::function<void()>>>;
    template <class Edit> void Change(Edit edit)
    {
        std::shared_ptr<const Handlers> seen = m_handlers.load();
        for (;;)
        {
            auto next = std::make_shared<Handlers>(seen ? *seen : Handlers{});
            edit(*next);
            if (m_handlers.compare_exchange_weak(seen, std::shared_ptr<const Handlers>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const Handlers>> m_handlers;
    std::atomic<Token> m_next{0};
};

} // namespace m3
