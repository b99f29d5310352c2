#pragma once
#include <filesystem>
#include <map>

#include "stage/PanelType.h"

namespace m3::editor
{

// Whether a panel kind lets a piece stand in its cell and whether it can share the cell with a floor goal, as
// the game's panel templates say. A kind without a template, or a template without the flag, allows it.
class PanelRules
{
public:
    struct Info
    {
        bool ItemExist = true;
        bool TogetherMission = true;
    };

    // Reads every "<Kind>.json" panel template in dir (assets/templates/panels); a file that does not read is
    // logged and counts as allowing both.
    [[nodiscard]] static PanelRules FromTemplates(const std::filesystem::path& dir);

    void Set(PanelType type, Info info) { m_info[type] = info; }
    [[nodiscard]] Info Get(PanelType type) const;

private:
    std::map<PanelType, Info> m_info;
};

} // namespace m3::editor
