#include "stage/StageCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage/ConveyerBeltInfo.h"
#include "stage/MatchDefine.h"
#include "stage/Stage.h"

namespace m3
{
namespace
{

using Faults = StageCheck::Faults;

constexpr int kMaxX = MatchDefine::MaxX;
constexpr int kMaxY = MatchDefine::MaxY;

// Width and height in cells of a stele shape (its defence), or {0, 0} for a value that is no shape.
struct SteleSize
{
    int width = 0;
    int height = 0;
};

SteleSize SizeOfStele(int shape)
{
    switch (shape)
    {
    case 1:
        return {2, 1};
    case 2:
        return {1, 2};
    case 3:
        return {2, 2};
    case 4:
        return {3, 2};
    case 5:
        return {2, 3};
    default:
        return {};
    }
}

const PanelData* FindLayer(const Stage& stage, int cell, PanelType type)
{
    const auto& layers = stage.panels[static_cast<std::size_t>(cell)].listinfo;
    const auto it =
        std::find_if(layers.begin(), layers.end(), [type](const PanelData& p) { return p.paneltype == type; });
    return it == layers.end() ? nullptr : &*it;
}

bool HasLayer(const Stage& stage, int x, int y, PanelType type)
{
    if (x < 0 || y < 0 || x >= kMaxX || y >= kMaxY) return false;
    return FindLayer(stage, x + kMaxX * y, type) != nullptr;
}

std::string Layer(int cell, std::size_t layer, const char* field)
{
    return "panels[" + std::to_string(cell) + "].listinfo[" + std::to_string(layer) + "]." + field;
}

StageLoadError Fault(std::string field, std::string detail)
{
    return StageLoadError{StageLoadFailure::BadField, std::move(field), std::move(detail)};
}

void CheckDropDirs(const Stage& stage, Faults& out)
{
    const std::size_t count = stage.DropDirs.size();
    if (stage.isUseGravity ? count != kCellCount : (count != 0 && count != kCellCount))
    {
        out.push_back(
            Fault("DropDirs", "expected " + std::to_string(kCellCount) + " entries, got " + std::to_string(count)));
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& sides = stage.DropDirs[i];
        // List only marks a list-drop start and is taken out at set-up: a real side must remain.
        if (std::none_of(sides.begin(), sides.end(), [](DROP_DIR d) { return d != DROP_DIR::List; }))
            out.push_back(Fault("DropDirs[" + std::to_string(i) + "]", "no fall side"));
    }
}

// The neighbour a side names, or -1 off the grid (and for List, which names no side).
int FeedingCell(int cell, DROP_DIR side)
{
    const int x = cell % kMaxX;
    const int y = cell / kMaxX;
    switch (side)
    {
    case DROP_DIR::U:
        return y > 0 ? cell - kMaxX : -1;
    case DROP_DIR::D:
        return y + 1 < kMaxY ? cell + kMaxX : -1;
    case DROP_DIR::L:
        return x > 0 ? cell - 1 : -1;
    case DROP_DIR::R:
        return x + 1 < kMaxX ? cell + 1 : -1;
    case DROP_DIR::List:
        break;
    }
    return -1;
}

// Cells whose fall sides feed each other in a loop (two cells side by side, each fed from the other, or a longer
// ring) pass an empty place round the loop for ever: the refill never ends, so the board never settles. Holes pass
// pieces on, so they count like any cell.
void CheckFeedLoops(const Stage& stage, Faults& out)
{
    if (stage.DropDirs.size() != kCellCount) return;
    enum class Mark : std::uint8_t
    {
        New,
        Open,
        Done
    };
    std::array<Mark, kCellCount> marks{};
    // Depth-first over "is fed from" edges, with an explicit stack: (cell, next side to try).
    std::vector<std::pair<int, std::size_t>> stack;
    for (int start = 0; start < kCellCount; ++start)
    {
        if (marks[static_cast<std::size_t>(start)] != Mark::New) continue;
        stack.emplace_back(start, 0);
        marks[static_cast<std::size_t>(start)] = Mark::Open;
        while (!stack.empty())
        {
            auto& [cell, next] = stack.back();
            const auto& sides = stage.DropDirs[static_cast<std::size_t>(cell)];
            if (next == sides.size())
            {
                marks[static_cast<std::size_t>(cell)] = Mark::Done;
                stack.pop_back();
                continue;
            }
            const int from = FeedingCell(cell, sides[next++]);
            if (from < 0) continue;
            if (marks[static_cast<std::size_t>(from)] == Mark::Open)
            {
                out.push_back(Fault("DropDirs[" + std::to_string(cell) + "]",
                                    "cell " + std::to_string(cell) + " is fed from cell " + std::to_string(from) +
                                        ", which is fed from it in turn: pieces would be passed round for ever"));
                return; // one loop is enough to name; the others follow from the same sides
            }
            if (marks[static_cast<std::size_t>(from)] == Mark::New)
            {
                marks[static_cast<std::size_t>(from)] = Mark::Open;
                stack.emplace_back(from, 0);
            }
        }
    }
}

// With one or two colours nearly every refill makes a new line, so the board cascades without end and the opening
// clean-up cannot settle. No colour at all is refused when the board is laid out (a fresh record has none).
void CheckColours(const Stage& stage, Faults& out)
{
    const auto colours = std::count(stage.appearColor.begin(), stage.appearColor.end(), true);
    if (colours == 1 || colours == 2)
        out.push_back(Fault("appearColor", std::to_string(colours) + (colours == 1 ? " colour" : " colours") +
                                               ": fewer than three cannot give a board without matches"));
}

// Every move left is played out as a special in bonus time: a limit far beyond any stage keeps a cleared stage
// running for hours.
void CheckMoves(const Stage& stage, Faults& out)
{
    if (stage.limit_Move > StageCheck::kMaxMoves)
        out.push_back(Fault("limit_Move", std::to_string(stage.limit_Move) + " moves, more than the " +
                                              std::to_string(StageCheck::kMaxMoves) + " a stage may give"));
}

// The neighbour on a belt side, or -1 off the grid: the cell a fall from that side would come from.
int BeltNeighbour(int cell, ConveyerBeltDir side)
{
    static constexpr DROP_DIR kFallSide[] = {DROP_DIR::L, DROP_DIR::U, DROP_DIR::R, DROP_DIR::D}; // Left, Top, ...
    return FeedingCell(cell, kFallSide[static_cast<std::size_t>(side)]);
}

ConveyerBeltDir Opposite(ConveyerBeltDir side)
{
    return static_cast<ConveyerBeltDir>((static_cast<int>(side) + 2) % 4);
}

// Belt cells must form chains: a start, middle cells, an end, each cell handing its piece to the next through
// facing sides, all with the chain's index. A cell outside such a chain lifts a piece that no cell takes over, or
// waits for one that never comes.
void CheckBelts(const Stage& stage, Faults& out)
{
    std::array<std::optional<ConveyerBeltInfo>, kCellCount> belts{};
    bool any = false;
    for (int cell = 0; cell < kCellCount; ++cell)
    {
        const auto& layers = stage.panels[static_cast<std::size_t>(cell)].listinfo;
        for (std::size_t layer = 0; layer < layers.size(); ++layer)
        {
            if (layers[layer].paneltype != PanelType::ConveyerBelt) continue;
            auto info = ConveyerBeltInfo::Parse(layers[layer].addData.value_or(std::string()));
            if (!info)
            {
                out.push_back(Fault(Layer(cell, layer, "addData"), "not a belt record"));
                continue;
            }
            belts[static_cast<std::size_t>(cell)] = info;
            any = true;
        }
    }
    if (!any) return;
    auto beltAt = [&](int cell) -> const ConveyerBeltInfo*
    {
        return cell < 0                                ? nullptr
               : belts[static_cast<std::size_t>(cell)] ? &*belts[static_cast<std::size_t>(cell)]
                                                       : nullptr;
    };
    auto field = [](int cell) { return "panels[" + std::to_string(cell) + "] belt"; };
    // Whether the belt cell on `side` of b belongs to b's chain, is not of kind `never`, and has its side `back`
    // (its Dir_In or Dir_Out) facing b.
    auto linked = [&](const ConveyerBeltInfo& b, int cell, ConveyerBeltDir side, ConveyerBeltType never,
                      ConveyerBeltDir ConveyerBeltInfo::*back)
    {
        const ConveyerBeltInfo* n = beltAt(BeltNeighbour(cell, side));
        return n && n->Type != never && n->WaropIndex == b.WaropIndex && n->*back == Opposite(side);
    };
    const std::size_t before = out.size();
    for (int cell = 0; cell < kCellCount; ++cell)
    {
        const ConveyerBeltInfo* b = beltAt(cell);
        if (!b) continue;
        const std::string name = "belt cell " + std::to_string(cell);
        if (b->Type != ConveyerBeltType::Start &&
            !linked(*b, cell, b->Dir_In, ConveyerBeltType::End, &ConveyerBeltInfo::Dir_Out))
            out.push_back(Fault(field(cell), name + " takes its pieces from no belt cell of its chain"));
        if (b->Type != ConveyerBeltType::End &&
            !linked(*b, cell, b->Dir_Out, ConveyerBeltType::Start, &ConveyerBeltInfo::Dir_In))
            out.push_back(Fault(field(cell), name + " hands its pieces to no belt cell of its chain"));
    }
    // The walk below follows the links, so it runs only when every one of them holds.
    if (out.size() != before) return;
    // Each cell hands on to exactly one and takes from exactly one, so a walk from every start ends at an end;
    // a cell no walk reaches lies on a ring of middle cells.
    std::array<bool, kCellCount> onChain{};
    for (int start = 0; start < kCellCount; ++start)
    {
        const ConveyerBeltInfo* b = beltAt(start);
        if (!b || b->Type != ConveyerBeltType::Start) continue;
        int cell = start;
        for (int steps = 0; steps < kCellCount && !onChain[static_cast<std::size_t>(cell)]; ++steps)
        {
            onChain[static_cast<std::size_t>(cell)] = true;
            const ConveyerBeltInfo* at = beltAt(cell);
            if (at->Type == ConveyerBeltType::End) break;
            cell = BeltNeighbour(cell, at->Dir_Out);
        }
    }
    for (int cell = 0; cell < kCellCount; ++cell)
        if (beltAt(cell) && !onChain[static_cast<std::size_t>(cell)])
            out.push_back(
                Fault(field(cell), "belt cell " + std::to_string(cell) + " is on no chain from a start to an end"));
}

void CheckFocus(const Stage& stage, Faults& out)
{
    for (std::size_t i = 0; i < stage.focus.size(); ++i)
        if (stage.focus[i] < 0 || stage.focus[i] >= kCellCount)
            out.push_back(Fault("focus[" + std::to_string(i) + "]",
                                "cell " + std::to_string(stage.focus[i]) + " outside the grid"));
}

// A stele origin carries its shape in defence; every other covered cell names the origin in value.
std::optional<StageLoadError> CheckStele(const Stage& stage, int cell, std::size_t layer, const PanelData& panel)
{
    const int x = cell % kMaxX;
    const int y = cell / kMaxX;
    if (panel.value == cell)
    {
        const SteleSize size = SizeOfStele(panel.defence);
        if (size.width == 0)
            return Fault(Layer(cell, layer, "defence"), "stele shape " + std::to_string(panel.defence) + " unknown");
        if (x + size.width > kMaxX || y + size.height > kMaxY)
            return Fault(Layer(cell, layer, "defence"), "stele shape leaves the grid");
        return std::nullopt;
    }
    if (panel.value < 0 || panel.value >= kCellCount)
        return Fault(Layer(cell, layer, "value"), "stele origin " + std::to_string(panel.value) + " outside the grid");
    const PanelData* origin = FindLayer(stage, panel.value, PanelType::Stele);
    if (origin == nullptr || origin->value != panel.value)
        return Fault(Layer(cell, layer, "value"), "no stele origin at cell " + std::to_string(panel.value));
    const SteleSize size = SizeOfStele(origin->defence);
    const int ox = panel.value % kMaxX;
    const int oy = panel.value / kMaxX;
    if (x < ox || y < oy || x >= ox + size.width || y >= oy + size.height)
        return Fault(Layer(cell, layer, "value"),
                     "cell not covered by the stele at cell " + std::to_string(panel.value));
    return std::nullopt;
}

// The parts B, C and D of a 2 x 2 obstacle use the part A to their left, above and above left.
std::optional<StageLoadError> CheckQuarter(const Stage& stage, int cell, std::size_t layer, PanelType type)
{
    struct Quarter
    {
        PanelType part;
        PanelType origin;
        int dx;
        int dy;
    };
    static constexpr Quarter kQuarters[] = {{PanelType::JewelTree_B, PanelType::JewelTree_A, -1, 0},
                                            {PanelType::JewelTree_C, PanelType::JewelTree_A, 0, -1},
                                            {PanelType::JewelTree_D, PanelType::JewelTree_A, -1, -1},
                                            {PanelType::Cake_B, PanelType::Cake_A, -1, 0},
                                            {PanelType::Cake_C, PanelType::Cake_A, 0, -1},
                                            {PanelType::Cake_D, PanelType::Cake_A, -1, -1}};
    const int x = cell % kMaxX;
    const int y = cell / kMaxX;
    for (const Quarter& q : kQuarters)
    {
        if (q.part != type) continue;
        if (!HasLayer(stage, x + q.dx, y + q.dy, q.origin))
            return Fault(Layer(cell, layer, "paneltype"),
                         std::string(PanelTypeName(type)) + " without its " + std::string(PanelTypeName(q.origin)));
        return std::nullopt;
    }
    // A cake's part A removes the other three parts when it is eaten: they must all be there.
    if (type == PanelType::Cake_A &&
        !(HasLayer(stage, x + 1, y, PanelType::Cake_B) && HasLayer(stage, x, y + 1, PanelType::Cake_C) &&
          HasLayer(stage, x + 1, y + 1, PanelType::Cake_D)))
        return Fault(Layer(cell, layer, "paneltype"), "Cake_A without its parts B, C and D");
    return std::nullopt;
}

} // namespace

std::optional<StageLoadError> StageCheck::Validate(const Stage& stage)
{
    Faults faults = AllFaults(stage);
    if (faults.empty()) return std::nullopt;
    return std::move(faults.front());
}

StageCheck::Faults StageCheck::AllFaults(const Stage& stage)
{
    Faults out;
    CheckDropDirs(stage, out);
    CheckFeedLoops(stage, out);
    CheckColours(stage, out);
    CheckMoves(stage, out);
    CheckBelts(stage, out);
    CheckFocus(stage, out);
    for (int cell = 0; cell < kCellCount; ++cell)
    {
        const auto& layers = stage.panels[static_cast<std::size_t>(cell)].listinfo;
        for (std::size_t layer = 0; layer < layers.size(); ++layer)
        {
            const PanelData& panel = layers[layer];
            // A layer record without its kind would reach the panel factory as a kind it has no template for.
            if (PanelTypeName(panel.paneltype).empty())
            {
                out.push_back(Fault(Layer(cell, layer, "paneltype"), "missing"));
                continue;
            }
            std::optional<StageLoadError> fault = panel.paneltype == PanelType::Stele
                                                      ? CheckStele(stage, cell, layer, panel)
                                                      : CheckQuarter(stage, cell, layer, panel.paneltype);
            if (fault) out.push_back(std::move(*fault));
        }
    }
    return out;
}

} // namespace m3

namespace m3
{
namespace
{

// What a goal needs on the board to be reachable at all: the obstacle it counts, or the exit or start it needs.
// Goals of colours, specials and spawned pieces are always reachable.
std::vector<PanelType> NeededFor(MissionKind kind)
{
    switch (kind)
    {
    case MissionKind::Bread:
        return {PanelType::Bread_Block};
    case MissionKind::LollyCage:
        return {PanelType::Lolly_Cage};
    case MissionKind::IceCage:
        return {PanelType::Ice_Cage};
    case MissionKind::Cracker:
        return {PanelType::Cracker};
    case MissionKind::Bottle:
        return {PanelType::Bottle_Cage};
    case MissionKind::S_Tree:
        return {PanelType::S_Tree};
    case MissionKind::Wafer:
        return {PanelType::Wafer_floor};
    case MissionKind::Jam:
        return {PanelType::Jam};
    case MissionKind::Stele:
        return {PanelType::Stele};
    case MissionKind::IceCream:
        return {PanelType::IceCream_Block, PanelType::IceCream_Creator};
    case MissionKind::Bear:
        return {PanelType::JellyBearStart};
    case MissionKind::StrawberryCake:
    case MissionKind::ChocolatePiece:
    case MissionKind::MintCake:
    case MissionKind::Parfait:
    case MissionKind::WhiteCake:
    case MissionKind::Hamburger:
        return {PanelType::FoodArrive};
    default:
        return {};
    }
}

} // namespace

StageCheck::Faults StageCheck::DesignFaults(const Stage& stage)
{
    Faults out;
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> warps; // number -> entrances, exits
    std::set<PanelType> present;
    for (int cell = 0; cell < kCellCount; ++cell)
        for (const PanelData& p : stage.panels[static_cast<std::size_t>(cell)].listinfo)
        {
            present.insert(p.paneltype);
            if (p.paneltype == PanelType::Warp_In) warps[p.value].first.push_back(cell);
            if (p.paneltype == PanelType::Warp_Out) warps[p.value].second.push_back(cell);
        }
    auto cells = [](const std::vector<int>& list)
    {
        std::string text;
        for (int c : list)
            text += (text.empty() ? "" : ", ") + std::to_string(c);
        return text;
    };
    for (const auto& [number, ends] : warps)
    {
        const auto& [ins, outs] = ends;
        const std::string field = "warp " + std::to_string(number);
        if (outs.empty())
            out.push_back(
                Fault(field, "entrance at cell " + cells(ins) + " has no exit numbered " + std::to_string(number)));
        else if (ins.empty())
            out.push_back(
                Fault(field, "exit at cell " + cells(outs) + " has no entrance numbered " + std::to_string(number)));
        else if (ins.size() > 1 || outs.size() > 1)
            out.push_back(Fault(field, "number " + std::to_string(number) + " is used by entrances at cells " +
                                           cells(ins) + " and exits at cells " + cells(outs) +
                                           "; pair them one to one"));
    }
    const bool bearPiece = std::find(stage.items.begin(), stage.items.end(), ItemType::JellyBear) != stage.items.end();
    for (std::size_t i = 0; i < stage.missionInfo.size(); ++i)
    {
        const MissionInfo& goal = stage.missionInfo[i];
        if (goal.count <= 0) continue;
        const std::vector<PanelType> needed = NeededFor(goal.kind);
        if (needed.empty() || (goal.kind == MissionKind::Bear && bearPiece)) continue;
        if (std::any_of(needed.begin(), needed.end(), [&](PanelType t) { return present.count(t) != 0; })) continue;
        out.push_back(Fault("missionInfo[" + std::to_string(i) + "]",
                            "the goal " + std::string(MissionKindName(goal.kind)) + " x" + std::to_string(goal.count) +
                                " needs a " + std::string(PanelTypeName(needed.front())) +
                                " on the board, and there is none: the stage can never be cleared"));
    }
    return out;
}

} // namespace m3
