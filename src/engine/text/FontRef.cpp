#include "engine/text/FontRef.h"

#include <deque>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace eng
{

namespace
{

// Font names a program uses are a handful; they are kept for its whole run (ids stay valid in every copy).
std::deque<std::string>& Names()
{
    static std::deque<std::string> names;
    return names;
}

} // namespace

FontRef FontRef::Named(std::string_view name)
{
    FontRef ref;
    if (name.empty()) return ref;
    std::deque<std::string>& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
        {
            ref.m_id = static_cast<std::uint16_t>(i + 1);
            return ref;
        }
    if (names.size() >= std::numeric_limits<std::uint16_t>::max())
    {
        LogWarn("Text", "too many font names; using the script fonts for " + std::string(name));
        return ref;
    }
    names.emplace_back(name);
    ref.m_id = static_cast<std::uint16_t>(names.size());
    return ref;
}

std::string_view FontRef::Name() const
{
    if (m_id == 0) return {};
    return Names()[m_id - 1u];
}

} // namespace eng
