#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace eng
{

[[nodiscard]] bool SameTextStyle(const TextStyle& a, const TextStyle& b);

// Rendered labels shared by text and style. A list whose items are recycled (the stage buttons of the world map)
// shows the same numbers again and again as it scrolls back and forth; a label that takes a text it or another
// label showed before reuses that texture and layout instead of laying the text out and rasterising it anew.
// Keeps the last `capacity` labels asked for; an entry a label still shows lives on with that label after the
// cache has let it go, and gives its texture back when the last of them does.
class TextLabelCache
{
public:
    struct Entry
    {
        Entry(IRenderer* r, TextureId t, std::string s, const TextStyle& st, TextLayout l)
            : renderer(r), texture(t), text(std::move(s)), style(st), layout(std::move(l))
        {
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry()
        {
            if (texture != 0 && renderer) renderer->ReleaseTexture(texture);
        }

        IRenderer* renderer;
        TextureId texture;
        std::string text;
        TextStyle style; // as sent to the text engine: pixels, box and colour filled in
        TextLayout layout;
    };

    explicit TextLabelCache(std::size_t capacity);

    // The label drawn by `renderer` for this text and style; null when the cache does not hold it.
    [[nodiscard]] std::shared_ptr<const Entry> Find(const IRenderer* renderer, std::string_view text,
                                                    const TextStyle& style);
    // Keeps a label just rendered, in place of the one asked for least recently when the cache is full.
    void Keep(std::shared_ptr<const Entry> entry);

    [[nodiscard]] std::size_t Size() const { return m_entries.size(); }
    [[nodiscard]] std::size_t Capacity() const { return m_capacity; }

private:
    struct Slot
    {
        std::shared_ptr<const Entry> entry;
        std::uint64_t used = 0;
    };
    std::size_t m_capacity;
    std::vector<Slot> m_entries; // reserved to the capacity: a hit or a replacement never allocates
    std::uint64_t m_clock = 0;
};

} // namespace eng
