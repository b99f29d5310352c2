/*
 * Looks up rendered labels by linear scan and evicts by age. Find and Keep both stamp the slot
 * they touch from one growing counter, so the smallest stamp marks the label asked for longest
 * ago. A caller tries Find first and hands Keep what it rendered after a miss.
 */
#include "engine/ui/TextLabelCache.h"

#include <algorithm>

namespace eng
{

namespace
{

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

bool SameTextStyle(const TextStyle& a, const TextStyle& b)
{
    // Sizes and colours are compared exactly, with no tolerance. A field left out here would let a
    // label take a texture drawn in another style.
    return a.sizePx == b.sizePx && SameColor(a.color, b.color) && a.outlinePx == b.outlinePx &&
           SameColor(a.outlineColor, b.outlineColor) && a.bold == b.bold && a.hAlign == b.hAlign &&
           a.vAlign == b.vAlign && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight && a.wrap == b.wrap &&
           a.bestFit == b.bestFit && a.minSizePx == b.minSizePx && a.maxSizePx == b.maxSizePx &&
           a.lineSpacing == b.lineSpacing && a.markup == b.markup && a.direction == b.direction && a.cjk == b.cjk &&
           a.font == b.font;
}

// At least one slot, so the eviction in Keep has an element to pick.
TextLabelCache::TextLabelCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(1, capacity))
{
    m_entries.reserve(m_capacity);
}

std::shared_ptr<const TextLabelCache::Entry> TextLabelCache::Find(const IRenderer* renderer, std::string_view text,
                                                                  const TextStyle& style)
{
    for (Slot& s : m_entries)
        if (s.entry->renderer == renderer && s.entry->text == text && SameTextStyle(s.entry->style, style))
        {
            s.used = ++m_clock;
            return s.entry;
        }
    return nullptr;
}

void TextLabelCache::Keep(std::shared_ptr<const Entry> entry)
{
    if (!entry) return;
    if (m_entries.size() < m_capacity)
    {
        m_entries.push_back({std::move(entry), ++m_clock});
        return;
    }
    // With two slots stamped A=1 and B=2, a hit on A makes it 3, so the next label replaces B and
    // gets 4.
    Slot& oldest = *std::min_element(m_entries.begin(), m_entries.end(),
                                     [](const Slot& a, const Slot& b) { return a.used < b.used; });
    oldest = {std::move(entry), ++m_clock};
}

} // namespace eng
