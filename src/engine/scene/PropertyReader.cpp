/*
 * Reads typed values out of a JSON object and records each key asked for, so that Finish can
 * refuse the keys nobody asked for. The caller makes its reads first and calls Finish last. All of
 * them share one error string: once it is set, Note turns every further read away.
 */
#include "engine/scene/PropertyReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/TemplateLoader.h"

namespace eng
{

using nlohmann::json;

PropertyReader::PropertyReader(const json& properties) : m_props(properties)
{
    if (!m_props.is_object()) m_error = "the properties must be an object";
}

bool PropertyReader::Note(const char* key)
{
    if (!Ok()) return false;
    // Recorded before anyone looks whether the key is present, so optional keys that are absent
    // still appear in Finish's list.
    m_known.emplace_back(key);
    return true;
}

bool PropertyReader::Has(const char* key) const { return m_props.is_object() && m_props.contains(key); }

const json* PropertyReader::Take(const char* key)
{
    if (!Note(key) || !Has(key)) return nullptr;
    // Indexing a const json with a missing key is undefined behaviour, hence the Has check above.
    return &m_props[key];
}

bool PropertyReader::Fail(std::string why)
{
    if (Ok()) m_error = std::move(why);
    return false;
}

// The typed readers share the template loader's checks of each kind of value.
bool PropertyReader::Read(const char* key, float& out)
{
    // Note comes first: after an error it stops the call, so the first message is not overwritten.
    return Note(key) && TemplateProps::ReadFloat(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, int& out)
{
    return Note(key) && TemplateProps::ReadInt(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, bool& out)
{
    return Note(key) && TemplateProps::ReadBool(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, std::string& out)
{
    return Note(key) && TemplateProps::ReadString(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, Vec2& out)
{
    return Note(key) && TemplateProps::ReadVec2(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, Vec3& out)
{
    return Note(key) && TemplateProps::ReadVec3(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, Color& out)
{
    return Note(key) && TemplateProps::ReadColor(m_props, key, out, m_error);
}

bool PropertyReader::Read(const char* key, std::vector<std::string>& out)
{
    return Note(key) && TemplateProps::ReadStrings(m_props, key, out, m_error);
}

bool PropertyReader::Finish()
{
    if (!Ok()) return false;
    for (auto it = m_props.begin(); it != m_props.end(); ++it)
    {
        if (std::find(m_known.begin(), m_known.end(), it.key()) != m_known.end()) continue;
        std::vector<std::string> known = m_known;
        std::sort(known.begin(), known.end());
        // A key may have been read twice. Reads of speed, loop and speed against a stray "sped"
        // report: unknown property "sped" (known: loop, speed).
        known.erase(std::unique(known.begin(), known.end()), known.end());
        std::string list;
        for (const std::string& k : known)
            list += (list.empty() ? "" : ", ") + k;
        return Fail("unknown property \"" + it.key() + "\"" +
                    (list.empty() ? " (it takes none)" : " (known: " + list + ")"));
    }
    return true;
}

} // namespace eng
