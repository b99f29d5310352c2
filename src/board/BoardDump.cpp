/*
 * Turns the live board into a JSON array, reading the match without changing it. DumpBoard walks
 * the cells by index, asks each for its piece and panels, and then adds the layout facts that
 * set-up left in the cell, in the context's marker lists and in the match's drop lists.
 * BoardDumpText runs it on a fresh value and returns the text. Objects are ordered_json
 * throughout, so keys keep the order in which they are assigned and two dumps can be compared as
 * plain text.
 */
#include "board/BoardDump.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "pieces/Item.h"

namespace m3
{
namespace
{

// No cell becomes JSON null, so a warp without a partner still shows its key.
nlohmann::ordered_json CellOf(const Board* b)
{
    if (!b) return nullptr;
    return {{"x", b->X}, {"y", b->Y}};
}

bool Holds(const std::vector<Board*>& list, const Board* b)
{
    return std::find(list.begin(), list.end(), b) != list.end();
}

// The markers set-up laid on the cell: they are no layers, so the panel list does not show them.
nlohmann::ordered_json MarkersOf(const Board& b, const PlayContext& ctx)
{
    nlohmann::ordered_json markers = nlohmann::ordered_json::array();
    // A marker belongs to the cell its panel points back to; a Ref whose panel is gone yields null
    // and is skipped.
    const auto onCell = [&b](const std::vector<Ref<Panel>>& list)
    {
        return std::any_of(list.begin(), list.end(),
                           [&b](const Ref<Panel>& ref)
                           {
                               const Panel* p = ref.Get();
                               return p && p->m_Board == &b;
                           });
    };
    if (onCell(ctx.ListFoodArvPanel)) markers.push_back(std::string(PanelTypeName(PanelType::FoodArrive)));
    if (onCell(ctx.ListBearStartPanel)) markers.push_back(std::string(PanelTypeName(PanelType::JellyBearStart)));
    if (b.GetConveyerBeltPanel()) markers.push_back(std::string(PanelTypeName(PanelType::ConveyerBelt)));
    return markers;
}

} // namespace

void DumpBoard(const MatchManager& match, nlohmann::ordered_json& out)
{
    out = nlohmann::ordered_json::array();
    const PlayContext& ctx = match.Ctx();
    for (int i = 0; i < kCellCount; ++i)
    {
        nlohmann::ordered_json cell;
        // With nine columns, index 12 gives x 3 and y 1.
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
        // A missing cell still gets its entry, with null item, colour None and no panels, but
        // without the keys added below.
        if (b)
        {
            // The layout set-up made: where the cell is fed from, its warp partner and markers, and its part
            // in the refill (drop start) and the gravity arrows (head).
            if (b->m_PossibleDropDirs.empty())
                cell["fall"] = nullptr;
            else
                cell["fall"] = std::string(DROP_DIRName(b->DropDir()));
            // An entrance names its exit and an exit its entrance; a cell that is both shows only
            // its exit.
            cell["warp"] = CellOf(b->IsWarpInBoard    ? b->m_warpOutBoard
                                  : b->IsWarpOutBoard ? b->m_warpInBoard
                                                      : nullptr);
            cell["markers"] = MarkersOf(*b, ctx);
            cell["dropStart"] = Holds(match.m_ListDropStart, b);
            cell["gravityHead"] = Holds(match.m_ListDropHead, b);
        }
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
