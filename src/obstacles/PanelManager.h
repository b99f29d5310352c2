#pragma once
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "obstacles/PanelObj.h"

namespace m3
{

class Panel;

// The panel factory: panel objects from the per-type template table.
class PanelManager final : public eng::ComponentT<PanelManager>
{
public:
    [[nodiscard]] static PanelManager* Instance(); // the current scene's factory; null when none

    std::vector<PanelObj> List_Panel;
    std::map<PanelType, Panel*> Dic_PanelInfo; // type -> the template's Panel (borrowed), filled with the table

    void OnCreated() override;
    void AddTemplate(PanelType type, eng::Object* templ); // a table row, and its entry in Dic_PanelInfo
    [[nodiscard]] eng::Object* CreatePanel(PanelType type, eng::Object* parent); // null for an unknown type
    [[nodiscard]] Panel* GetPanelInfo(PanelType type) const;                     // null for an unknown type
};

} // namespace m3
