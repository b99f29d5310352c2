#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace eng
{
class Object;
class Scene;
class TemplateLoader;
} // namespace eng

namespace m3
{

class ItemManager;
class MatchManager;
class PanelManager;

// Registers every play component (piece kinds, panel kinds, the cell, the gravity arrow) with the loader, under
// its class name, with its template settings as properties.
void RegisterPlayComponents(eng::TemplateLoader& loader);

struct PlayTemplateCounts
{
    int pieces = 0;
    int panels = 0;
};

// Loads the play templates of a folder into an (inactive) container: board/Board.json becomes the cell template,
// pieces/<ItemType>.json and panels/<PanelType>.json fill the two factories' tables. The first bad file fails
// the whole load; its error names the file and the object.
[[nodiscard]] eng::Result<PlayTemplateCounts, std::string>
LoadPlayTemplates(eng::Scene& scene, const eng::TemplateLoader& loader, const std::filesystem::path& folder,
                  eng::Object& container, MatchManager& match, ItemManager& items, PanelManager& panels);

} // namespace m3
