/*
 * Builds a table of per-kind flags from JSON templates and answers lookups in it. FromTemplates
 * tries one file per panel kind and stores a record just for those that parse to an object; Get
 * fills the gaps with a default record, so its callers need no error path.
 */
#include "editor/PanelRules.h"

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace m3::editor
{

PanelRules::Info PanelRules::Get(PanelType type) const
{
    const auto it = m_info.find(type);
    return it == m_info.end() ? Info{} : it->second;
}

PanelRules PanelRules::FromTemplates(const std::filesystem::path& dir)
{
    PanelRules rules;
    for (PanelType type : EnumValues(PanelType{}))
    {
        const auto file = dir / (std::string(PanelTypeName(type)) + ".json");
        std::ifstream in(file, std::ios::binary);
        // A missing template is passed over without a log line, unlike one that does not parse.
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j;
        std::string error;
        if (!eng::ParseJson(text.str(), j, error) || !j.is_object())
        {
            eng::LogWarn("Editor", "panel template " + file.string() + " does not read: " + error);
            continue;
        }
        // Starts with both flags true; when several components carry the same flag, the last
        // boolean one wins.
        Info info;
        const auto comps = j.find("components");
        if (comps != j.end() && comps->is_array())
            for (const auto& c : *comps)
            {
                const auto props = c.find("properties");
                if (props == c.end() || !props->is_object()) continue;
                if (auto f = props->find("ItemExist"); f != props->end() && f->is_boolean())
                    info.ItemExist = f->get<bool>();
                if (auto f = props->find("TogetherMission"); f != props->end() && f->is_boolean())
                    info.TogetherMission = f->get<bool>();
            }
        rules.Set(type, info);
    }
    return rules;
}

} // namespace m3::editor
