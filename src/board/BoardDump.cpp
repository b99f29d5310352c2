#include "board/BoardDump.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "pieces/Item.h"

namespace m3
{

void DumpBoard(const MatchManager& match, nlohmann::ordered_json& out)
{
    out = nlohmann::ordered_json::array();
    for (int i = 0; i < kCellCount; ++i)
    {
        nlohmann::ordered_json cell;
        cell["x"] = i % MatchDefine::MaxX;
        cell["y"] = i / MatchDefine::MaxX;
        const Board* b = match.GetBoard(i);
        const Item* item = b ? b->GetItem() : nullptr;
        if (item)
            cell["item"] = std::string(ItemTypeName(item->m_ItemType));
        else
            cell["item"] = nullptr;
        cell["color"] = std::string(ColorTypeName(item ? item->m_Color : ColorType::None));
        nlohmann::ordered_json panels = nlohmann::ordered_json::array();
        if (b)
            for (const Panel* p : b->Panels())
                panels.push_back(std::string(PanelTypeName(p->m_PanelType)));
        cell["panels"] = std::move(panels);
        out.push_back(std::move(cell));
    }
}

std::string BoardDumpText(const MatchManager& match)
{
    nlohmann::ordered_json out;
    DumpBoard(match, out);
    return out.dump();
}

} // namespace m3
