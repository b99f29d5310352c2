#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

class MatchManager;

// The board as JSON: 81 cells in index order x + 9·y, each {x, y, item (ItemType name or null), color (ColorType
// name), panels (PanelType names, bottom first)}.
void DumpBoard(const MatchManager& match, nlohmann::ordered_json& out); // out becomes the array
[[nodiscard]] std::string BoardDumpText(const MatchManager& match);     // the same, as compact text

} // namespace m3
