/*
 * Entries sit in a flat list searched linearly; Add keeps one entry per slot and name, so Find's
 * first match is the only one.
 */
#include "engine/skeleton/Skin.h"

namespace eng
{

void Skin::AppendName(std::string_view part)
{
    // An empty part still adds the separator: "a" becomes "a+".
    if (!m_name.empty()) m_name += '+';
    m_name += part;
}

void Skin::Add(int slot, std::string_view name, int attachment)
{
    for (Entry& e : m_entries)
        if (e.slot == slot && e.name == name)
        {
            e.attachment = attachment;
            return;
        }
    m_entries.push_back({slot, std::string(name), attachment});
}

void Skin::AddSkin(const Skin& other)
{
    // Adding a skin to itself is harmless: every pair matches, so the list never grows mid-loop.
    for (const Entry& e : other.m_entries)
        Add(e.slot, e.name, e.attachment);
}

int Skin::Find(int slot, std::string_view name) const
{
    for (const Entry& e : m_entries)
        if (e.slot == slot && e.name == name) return e.attachment;
    return -1;
}

} // namespace eng
