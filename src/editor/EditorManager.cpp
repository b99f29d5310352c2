/*
 * Holds one stage record, CSD, and the 81 cells that show it, and turns user input into changes of
 * both. Loading, creating, randomising and turning put a whole record into CSD and then redraw
 * every cell through SetStage. The spawn toggles live in a buffer of their own that is copied to
 * and from CSD, for either the columns or the rows. Saving stores that buffer, checks a trimmed
 * copy, may ask for a second, confirmed call, and keeps the written copy for play. A belt stroke
 * gathers cell indices while the button is down and becomes one belt on release.
 */
#include "editor/EditorManager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "stage/ConveyerBeltInfo.h"
#include "stage/DataManager.h"
#include "stage/FileWrite.h"
#include "stage/RecordJson.h"
#include "stage/StageCheck.h"

namespace m3::editor
{
namespace
{

constexpr std::string_view kTag = "Editor";

// Linear tally that keeps the kinds in the order they were first met, so the info text follows the
// order of the cells.
template <class T> void Count(std::vector<std::pair<T, int>>& counts, T kind)
{
    for (auto& [k, n] : counts)
        if (k == kind)
        {
            ++n;
            return;
        }
    counts.emplace_back(kind, 1);
}

// One quarter turn of a four-part panel. The parts cycle A, B, D, C and back to A, so four turns
// restore the part. Every other kind passes through unchanged, which lets RotStage call this on
// every record.
PanelType TurnPart(PanelType t)
{
    switch (t)
    {
    case PanelType::Cake_A:
        return PanelType::Cake_B;
    case PanelType::Cake_B:
        return PanelType::Cake_D;
    case PanelType::Cake_C:
        return PanelType::Cake_A;
    case PanelType::Cake_D:
        return PanelType::Cake_C;
    case PanelType::JewelTree_A:
        return PanelType::JewelTree_B;
    case PanelType::JewelTree_B:
        return PanelType::JewelTree_D;
    case PanelType::JewelTree_C:
        return PanelType::JewelTree_A;
    case PanelType::JewelTree_D:
        return PanelType::JewelTree_C;
    default:
        return t;
    }
}

// A quarter turn swaps shapes 1 and 2, and 4 and 5; two turns give the same shape back. The other
// values stay, including the 0 held by stele cells that carry no shape.
int TurnSteleShape(int shape)
{
    switch (shape)
    {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 5;
    case 5:
        return 4;
    default:
        return shape;
    }
}

// Steps to the next side and wraps from 3 to 0, so the enum must number its four sides from 0 in
// the order of the turn.
ConveyerBeltDir TurnSide(ConveyerBeltDir d) { return static_cast<ConveyerBeltDir>((static_cast<int>(d) + 1) % 4); }

DROP_DIR TurnDrop(DROP_DIR d)
{
    switch (d)
    {
    case DROP_DIR::U:
        return DROP_DIR::R;
    case DROP_DIR::R:
        return DROP_DIR::D;
    case DROP_DIR::D:
        return DROP_DIR::L;
    case DROP_DIR::L:
        return DROP_DIR::U;
    case DROP_DIR::List:
        return DROP_DIR::List;
    }
    return d;
}

// Guards indices that come from stage data or pointer state, where a value outside 0 to 80 (such
// as -1) means no cell.
bool InGrid(int i) { return i >= 0 && i < kCellCount; }

// The five column sets a fresh stage spawns from, and every colour.
void FreshSpawns(Stage& s)
{
    s.defaultSpawnLine.fill(true);
    s.foodSpawnLine.fill(true);
    s.SpiralSpawnLine.fill(true);
    s.DonutSpawnLine.fill(true);
    s.TimeBombSpawnLine.fill(true);
    s.appearColor.fill(true);
    s.missionInfo.clear();
}

} // namespace

// The data manager is only pointed to, so it must outlive the editor. It may be null: the stage
// can then still be edited, while loading and saving fail with a message. Each cell is handed this
// object's address.
EditorManager::EditorManager(Palette palette, PanelRules rules, const DataManager* data, int set, int stage)
    : m_Palette(std::move(palette)), m_Rules(std::move(rules)), m_data(data), m_Set(set), m_Stage(stage)
{
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            m_ListEBoard[static_cast<std::size_t>(x + 9 * y)].Init(this, x, y);
    SetSelectComp(m_Palette.Start());
}

void EditorManager::SetSelectComp(const Comp* comp)
{
    // The fall arrows show on all cells only while an arrow entry is selected. A null entry is
    // allowed: it hides them and leaves nothing to paint with.
    const bool arrows = comp && comp->m_CompType == CompType::Drop;
    for (EBoard& cell : m_ListEBoard)
        cell.Drop_EBoard.visible = arrows;
    m_SelectComp = comp;
}

// Null for an index outside the grid; the pointer handlers rely on that to ignore such events.
EBoard* EditorManager::GetEBoard(int index)
{
    return InGrid(index) ? &m_ListEBoard[static_cast<std::size_t>(index)] : nullptr;
}

// CSD is replaced only after a successful read, so a failed load leaves the edited stage and the
// board as they were.
bool EditorManager::LoadStage()
{
    if (!m_data)
    {
        m_LastMessage = "No stage data to load from";
        return false;
    }
    auto loaded = m_data->LoadStage(m_Stage, m_Set);
    if (!loaded)
    {
        m_LastMessage = "Stage " + std::to_string(m_Stage) + " could not be loaded: " + loaded.Error().Describe();
        eng::LogWarn(kTag, m_LastMessage);
        return false;
    }
    CSD = std::move(loaded.Value());
    SetStage();
    m_LastMessage = "Stage " + std::to_string(m_Stage) + " loaded";
    return true;
}

// Rebuilds every cell and the toggle buffer from CSD. Toggle changes not yet stored by
// ToggleBoxSave are replaced here, so anything that must survive has to be in CSD before the call.
void EditorManager::SetStage()
{
    for (EBoard& cell : m_ListEBoard)
        cell.Reset();
    // SaveStage leaves the directions out of a stage without its own gravity, so such a stage
    // comes back with none. Any count other than 81 becomes "up" for every cell, which makes the
    // indexing below valid.
    if (CSD.DropDirs.size() != static_cast<std::size_t>(kCellCount))
        CSD.DropDirs.assign(static_cast<std::size_t>(kCellCount), std::vector<DROP_DIR>{DROP_DIR::U});
    const CompRegistry& reg = m_Palette.Registry();
    int skipped = 0;
    for (EBoard& cell : m_ListEBoard)
    {
        const auto i = static_cast<std::size_t>(cell.INDEX);
        cell.IninDropDir(CSD.DropDirs[i]);
        // A copy: drawing a belt may close a loop and write a neighbour back into the record. Placed bottom
        // layer first whatever order the file lists them in, so that a block placed after a marker does not
        // clear the marker the file holds above it.
        std::vector<PanelData> records = CSD.panels[i].listinfo;
        // The sort is stable, so two records in the same layer keep the order in which the file
        // lists them.
        std::stable_sort(records.begin(), records.end(),
                         [](const PanelData& a, const PanelData& b)
                         { return LayerOf(a.paneltype) < LayerOf(b.paneltype); });
        for (const PanelData& p : records)
        {
            // The pair number, belt record and anchor index belong to the cell and not to the
            // palette entry, so they are filled in before SetPanel places the panel that goes with
            // them.
            if (p.paneltype == PanelType::Warp_In || p.paneltype == PanelType::Warp_Out) cell.PanelT_Value = p.value;
            if (p.paneltype == PanelType::ConveyerBelt)
            {
                const auto info = p.addData ? ConveyerBeltInfo::Parse(*p.addData) : std::nullopt;
                if (!info) eng::LogWarn(kTag, "cell " + std::to_string(i) + ": belt record does not read");
                // A missing or unreadable belt text falls back to a default belt, so one bad
                // record does not stop the rest of the stage from showing.
                cell.m_ConveyerBeltInfo = info.value_or(ConveyerBeltInfo{});
            }
            if (p.paneltype == PanelType::Stele) cell.PanelB_Value = p.value;
            // An entry is found by kind and defence together. A pair the palette lacks is counted
            // and passed over, and the total is logged once after the loop.
            if (const Comp* comp = reg.GetPanelComp(p.paneltype, p.defence))
                cell.SetPanel(comp, false);
            else
                ++skipped;
        }
        // The piece layer is emptied after the panels are in place, so what it ends up showing
        // comes from the stage's piece and colour alone.
        cell.Item_Comp = nullptr;
        cell.Item_Img = LayerImage{};
        const Comp* item = reg.GetItemComp(CSD.items[i], CSD.colors[i]);
        // A cell without a piece has no entry to find, so only a real piece that lacks one counts
        // as skipped.
        if (!item && CSD.items[i] != ItemType::None) ++skipped;
        cell.SetItem(item, false);
        cell.Etc_Comp = nullptr;
        cell.Etc_Img = LayerImage{};
        if (std::find(CSD.focus.begin(), CSD.focus.end(), cell.INDEX) != CSD.focus.end())
            cell.SetEtc(reg.GetEtcComp(EtcType::Focus));
    }
    if (skipped > 0)
        eng::LogWarn(kTag, std::to_string(skipped) + " layers or pieces have no palette entry and are not shown");
    ToggleBoxLoad();
    TextInfoUpdate();
}

// Without confirm, a stage with faults is not written over an existing file: the call returns
// NeedsConfirmation and the caller repeats it with confirm set. A stage with faults is written at
// once if no file exists yet, and one without faults overwrites without asking.
EditorManager::SaveResult EditorManager::SaveStage(bool confirm)
{
    // The toggles must reach CSD before it is copied and checked, or the file would hold the flags
    // from before the last clicks.
    ToggleBoxSave();
    // Gravity counts as used as soon as one cell lists any direction other than U. With 80 cells
    // at U and one at L the flag is true; a cell with an empty list does not set it.
    CSD.isUseGravity =
        std::any_of(CSD.DropDirs.begin(), CSD.DropDirs.end(),
                    [](const std::vector<DROP_DIR>& dirs)
                    { return std::any_of(dirs.begin(), dirs.end(), [](DROP_DIR d) { return d != DROP_DIR::U; }); });
    // What the file will hold: a stage without its own gravity leaves the directions and row sets out.
    Stage out = CSD;
    // Only the copy is trimmed. CSD keeps its directions and row sets, so the editor goes on
    // showing them and a later change of direction brings them back into the file.
    if (!out.isUseGravity)
    {
        out.DropDirs.clear();
        const Stage fresh;
        out.defaultSpawnLineY = fresh.defaultSpawnLineY;
        out.foodSpawnLineY = fresh.foodSpawnLineY;
        out.SpiralSpawnLineY = fresh.SpiralSpawnLineY;
        out.DonutSpawnLineY = fresh.DonutSpawnLineY;
        out.TimeBombSpawnLineY = fresh.TimeBombSpawnLineY;
        out.MysterySpawnLineY = fresh.MysterySpawnLineY;
        out.ChameleonSpawnLineY = fresh.ChameleonSpawnLineY;
        out.KeySpawnLineY = fresh.KeySpawnLineY;
    }
    if (!m_data)
    {
        m_LastMessage = "No folder to save into";
        return SaveResult::Failed;
    }
    const auto file = m_data->StageFilePath(m_Stage, m_Set);
    if (!file)
    {
        m_LastMessage = "Set " + std::to_string(m_Set) + " has no folder";
        return SaveResult::Failed;
    }
    // Every fault at once, so one round of fixing is enough: what the game's loader refuses, then what it would
    // load but could not play as laid out.
    m_Refusals.clear();
    // The checks run on the trimmed copy, so they judge exactly what would be written.
    for (const StageLoadError& fault : StageCheck::AllFaults(out))
        m_Refusals.push_back(fault.Describe());
    for (const StageLoadError& fault : StageCheck::DesignFaults(out))
        m_Refusals.push_back(fault.field + ": " + fault.detail);
    std::string refusal;
    if (!m_Refusals.empty())
    {
        refusal = "The stage check refuses this stage (" + std::to_string(m_Refusals.size()) +
                  (m_Refusals.size() == 1 ? " fault" : " faults") + "):";
        for (const std::string& r : m_Refusals)
            refusal += "\n- " + r;
        refusal += "\n";
    }
    if (!refusal.empty() && !confirm)
    {
        // Only a file that still loads and passes is worth protecting.
        std::error_code ec;
        // The error code overload does not throw. If the path cannot be examined, the file counts
        // as absent and the save goes on to the write, which reports its own failure.
        if (std::filesystem::exists(*file, ec))
        {
            m_LastMessage = refusal + "Save again to overwrite " + file->string();
            return SaveResult::NeedsConfirmation;
        }
    }
    if (!m_data->SaveStage(m_Stage, out, m_Set))
    {
        m_LastMessage = "Stage " + std::to_string(m_Stage) + " could not be written to " + file->string();
        eng::LogWarn(kTag, m_LastMessage);
        return SaveResult::Failed;
    }
    // Set only after a successful write, because PlayGame and PlayGameInto hand out this copy. The
    // message keeps the list of faults in front even when a confirmed save succeeds.
    m_LastSaved = std::move(out);
    m_LastMessage = refusal + "Saved " + file->string();
    eng::LogInfo(kTag, m_LastMessage);
    return SaveResult::Saved;
}

// Fills all 81 cells with a full panel and a normal piece of random colour. The record and the
// board are replaced before the file is looked at, so they already show the new stage whichever
// result is returned. Any existing file needs confirm, and StageCheck is not consulted.
EditorManager::SaveResult EditorManager::NewStage(bool confirm)
{
    Stage s;
    const CompRegistry& reg = m_Palette.Registry();
    (void)reg;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCellCount); ++i)
    {
        s.panels[i].listinfo = {PanelData{PanelType::Default_Full, -1, 0, std::nullopt}};
        s.items[i] = ItemType::Normal;
        s.colors[i] = ColorType::Rnd;
    }
    FreshSpawns(s);
    CSD = std::move(s);
    SetStage();
    if (!m_data)
    {
        m_LastMessage = "No folder to save into";
        return SaveResult::Failed;
    }
    const auto file = m_data->StageFilePath(m_Stage, m_Set);
    std::error_code ec;
    if (file && std::filesystem::exists(*file, ec) && !confirm)
    {
        m_LastMessage = "Stage " + std::to_string(m_Stage) + " exists. New again to overwrite " + file->string();
        return SaveResult::NeedsConfirmation;
    }
    if (!file || !m_data->SaveStage(m_Stage, CSD, m_Set))
    {
        m_LastMessage = "The new stage could not be written";
        return SaveResult::Failed;
    }
    m_LastMessage = "New stage written to " + file->string();
    return SaveResult::Saved;
}

// Starts from an empty grid and stamps blocks of one common size, 2 or 3 cells a side, at random
// places. Nothing is written to disk; the result is only in CSD and on the board.
void EditorManager::RandomStage(std::mt19937& rng)
{
    Stage s;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCellCount); ++i)
    {
        s.panels[i].listinfo = {PanelData{PanelType::Default_Empty, -1, 0, std::nullopt}};
        s.items[i] = ItemType::None;
        s.colors[i] = ColorType::None;
    }
    FreshSpawns(s);
    std::uniform_int_distribution<int> side(2, 3);
    const int w = side(rng);
    const int h = side(rng);
    eng::LogInfo(kTag, std::to_string(w) + " : " + std::to_string(h));
    // The number of blocks shrinks as they grow, but the bound never falls below 10. A 2 x 2 block
    // gives 81 / 4 = 20, so 1 to 19 blocks; a 3 x 3 block gives 9, raised to 10, so 1 to 9 blocks.
    const int upper = std::max(10, 81 / (w * h));
    const int n = std::uniform_int_distribution<int>(1, upper - 1)(rng);
    eng::LogInfo(kTag, std::to_string(n));
    std::uniform_int_distribution<int> cell(0, 80);
    std::set<int> drawn;
    while (static_cast<int>(drawn.size()) < n)
    {
        const int c = cell(rng);
        // Rejects a corner whose block would cross the right edge, and repeats. With w = 3, column
        // 6 fits (6 + 3 = 9) and column 7 does not. At least 7 columns of 9 rows stay allowed, 63
        // corners against at most 19 wanted, so the loop can always finish.
        if (c % 9 + w > 9 || drawn.count(c)) continue;
        drawn.insert(c);
    }
    for (int top : drawn)
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx)
            {
                const int x = top % 9 + dx, y = top / 9 + dy;
                // The draw does not limit rows, so a block near the bottom is cut off here: with h
                // = 3, a corner in row 8 fills only its first row. Blocks may overlap, which just
                // writes the same content again.
                if (x > 8 || y > 8) continue;
                const auto i = static_cast<std::size_t>(x + 9 * y);
                s.panels[i].listinfo = {PanelData{PanelType::Default_Full, -1, 0, std::nullopt}};
                s.items[i] = ItemType::Normal;
                s.colors[i] = ColorType::Rnd;
            }
    CSD = std::move(s);
    SetStage();
}

// Turns panels, pieces, colours and focus marks by a quarter. Fall directions and spawn sets are
// carried over as they are; RotStage_Drop turns the directions separately.
void EditorManager::RotStage()
{
    // Cells are read from CSD and written into this copy, so no cell is overwritten before it has
    // been moved.
    Stage s = CSD;
    for (int i = 0; i < kCellCount; ++i)
    {
        const auto from = static_cast<std::size_t>(i);
        const auto to = static_cast<std::size_t>(RotIdx(i));
        std::vector<PanelData> records = CSD.panels[from].listinfo;
        for (PanelData& p : records)
        {
            p.paneltype = TurnPart(p.paneltype);
            if (p.paneltype == PanelType::Stele)
            {
                // The value of a stele record is a cell index, so it has to move with the cells.
                // An index outside the grid is left alone.
                if (InGrid(p.value)) p.value = RotIdx(p.value);
                p.defence = TurnSteleShape(p.defence);
            }
            if (p.paneltype == PanelType::ConveyerBelt && p.addData)
                if (auto info = ConveyerBeltInfo::Parse(*p.addData))
                {
                    // Every cell of a belt names the belt's first cell, so that index turns along
                    // with both sides. A record that does not parse moves to its new cell with its
                    // text unchanged.
                    if (InGrid(info->WaropIndex)) info->WaropIndex = RotIdx(info->WaropIndex);
                    info->Dir_In = TurnSide(info->Dir_In);
                    info->Dir_Out = TurnSide(info->Dir_Out);
                    p.addData = BeltJson(*info);
                }
        }
        s.panels[to].listinfo = std::move(records);
        s.items[to] = CSD.items[from];
        s.colors[to] = CSD.colors[from];
    }
    // A stele's anchor is its top-left cell, which is another cell after the turn: every cell of the stele
    // names the new one, and the shape moves there too so the anchor still carries it.
    std::map<int, std::vector<PanelData*>> steles; // rotated anchor -> the stele records naming it
    std::map<int, int> lowest;
    for (int i = 0; i < kCellCount; ++i)
        for (PanelData& p : s.panels[static_cast<std::size_t>(i)].listinfo)
            if (p.paneltype == PanelType::Stele)
            {
                // These pointers reach into the record lists of s, so no list may grow or shrink
                // until the loop below has finished with them.
                steles[p.value].push_back(&p);
                auto [it, fresh] = lowest.emplace(p.value, i);
                if (!fresh) it->second = std::min(it->second, i);
            }
    for (auto& [anchor, records] : steles)
    {
        // The lowest index is the topmost row and, within it, the leftmost cell. If the records
        // naming 16 sit in cells 15 and 16, the anchor becomes 15.
        const int top = lowest[anchor];
        PanelData* shaped = nullptr;
        int shapes = 0;
        for (PanelData* p : records)
            if (p->defence != 0) shaped = p, ++shapes;
        PanelData* newAnchor = nullptr;
        for (PanelData& p : s.panels[static_cast<std::size_t>(top)].listinfo)
            if (p.paneltype == PanelType::Stele && p.value == anchor) newAnchor = &p;
        // The shape moves only if exactly one record carries one and the new anchor cell holds a
        // record of this stele. In the example above, cell 15 takes the shape and cell 16 drops to
        // 0. With no shape or several, the shapes stay where they are.
        if (shapes == 1 && newAnchor && newAnchor != shaped)
        {
            newAnchor->defence = shaped->defence;
            shaped->defence = 0;
        }
        for (PanelData* p : records)
            p->value = top;
    }
    for (int& f : s.focus)
        if (InGrid(f)) f = RotIdx(f);
    CSD = std::move(s);
    SetStage();
}

// Turns the direction field alone: each cell's list moves to its turned position and each
// direction in it turns too, so D becomes L. Panels and pieces stay in place.
void EditorManager::RotStage_Drop()
{
    if (CSD.DropDirs.empty()) return;
    if (CSD.DropDirs.size() == static_cast<std::size_t>(kCellCount))
    {
        std::vector<std::vector<DROP_DIR>> turned(CSD.DropDirs.size());
        for (int i = 0; i < kCellCount; ++i)
        {
            auto dirs = CSD.DropDirs[static_cast<std::size_t>(i)];
            for (DROP_DIR& d : dirs)
                d = TurnDrop(d);
            turned[static_cast<std::size_t>(RotIdx(i))] = std::move(dirs);
        }
        CSD.DropDirs = std::move(turned);
    }
    SetStage();
}

// Empty unless the save went through; a save that still needs confirmation therefore does not
// start a play. What is returned is the trimmed stage that was written.
std::optional<Stage> EditorManager::PlayGame(bool confirm)
{
    if (SaveStage(confirm) != SaveResult::Saved) return std::nullopt;
    return m_LastSaved;
}

// Saves the stage as usual and then writes it a second time under dir, where the file name is the
// stage number without the set.
EditorManager::SaveResult EditorManager::PlayGameInto(const std::filesystem::path& dir, bool confirm)
{
    const SaveResult saved = SaveStage(confirm);
    if (saved != SaveResult::Saved) return saved;
    const Stage& stage = m_LastSaved;
    // The game's loader would refuse it and the play would end before it began: say so here instead.
    if (const auto fault = StageCheck::Validate(stage))
    {
        m_LastMessage += "\nNot played: the game cannot load this stage (" + fault->Describe() + ")";
        return SaveResult::Failed;
    }
    // The game reads this folder before its packed stages, so it plays exactly what was edited.
    const auto folder = dir / "Data" / "Stage";
    const auto text = RecordJson::Write(stage);
    const auto file = folder / (std::to_string(m_Stage) + ".json");
    if (!text || !WriteWholeFile(file, *text))
    {
        m_LastMessage = "The stage to play could not be written to " + file.string();
        eng::LogWarn(kTag, m_LastMessage);
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

// Picks the flag set a toggle row stands for: the column set while m_ToggleOn is true, the row set
// otherwise. It returns a reference into s, so the same lookup serves both reading and writing.
std::array<bool, 9>& EditorManager::SetFlags(int row, Stage& s) const
{
    const bool x = m_ToggleOn;
    switch (static_cast<TOGGLE_TYPE>(row))
    {
    case TOGGLE_TYPE::DEFAULT:
        return x ? s.defaultSpawnLine : s.defaultSpawnLineY;
    case TOGGLE_TYPE::FOOD:
        return x ? s.foodSpawnLine : s.foodSpawnLineY;
    case TOGGLE_TYPE::SPIRAL:
        return x ? s.SpiralSpawnLine : s.SpiralSpawnLineY;
    case TOGGLE_TYPE::DONUT:
        return x ? s.DonutSpawnLine : s.DonutSpawnLineY;
    case TOGGLE_TYPE::TIMEBOMB:
        return x ? s.TimeBombSpawnLine : s.TimeBombSpawnLineY;
    case TOGGLE_TYPE::MYSTERY:
        return x ? s.MysterySpawnLine : s.MysterySpawnLineY;
    case TOGGLE_TYPE::CHAMELEON:
        return x ? s.ChameleonSpawnLine : s.ChameleonSpawnLineY;
    default:
        return x ? s.KeySpawnLine : s.KeySpawnLineY;
    }
}

void EditorManager::ToggleBoxSave()
{
    for (int r = 0; r < kToggleRows; ++r)
        SetFlags(r, CSD) = m_Toggles[static_cast<std::size_t>(r)];
}

void EditorManager::ToggleBoxLoad()
{
    for (int r = 0; r < kToggleRows; ++r)
        m_Toggles[static_cast<std::size_t>(r)] = SetFlags(r, CSD);
}

// Changes only the buffer. The flags reach CSD when ToggleBoxSave next runs, on a save or a switch
// between columns and rows.
void EditorManager::clickAllCheckToggle(int idxType, bool allState)
{
    if (idxType < 0 || idxType >= kToggleRows) return;
    m_Toggles[static_cast<std::size_t>(idxType)].fill(allState);
}

void EditorManager::SetToggleSwitch(bool columns)
{
    if (columns == m_ToggleOn) return;
    // The order matters: the buffer is stored while m_ToggleOn still names the old sets, then the
    // switch flips, then the other sets are read. Flipping first would write the column flags into
    // the row sets.
    ToggleBoxSave();
    m_ToggleOn = columns;
    ToggleBoxLoad();
}

// Counts cells, not objects: a panel that covers four cells adds four. Normal pieces, full default
// panels and the bottom panel layer are left out, as they would drown the rest.
void EditorManager::TextInfoUpdate()
{
    m_ItemCounts.clear();
    m_PanelCounts.clear();
    for (const EBoard& cell : m_ListEBoard)
    {
        if (cell.Item_Comp && cell.Item_Comp->m_ItemType != ItemType::Normal)
            Count(m_ItemCounts, cell.Item_Comp->m_ItemType);
        for (const Comp* c :
             {cell.PanelB_Comp, cell.PanelF_Comp, cell.PanelUn_Comp, cell.PanelUp_Comp, cell.PanelT_Comp})
            if (c && c->m_PanelType != PanelType::Default_Full) Count(m_PanelCounts, c->m_PanelType);
    }
    m_TextInfo.clear();
    for (const auto& [k, n] : m_ItemCounts)
        m_TextInfo += std::string(ItemTypeName(k)) + "\n<color=yellow>" + std::to_string(n) + "</color>\n";
    for (const auto& [k, n] : m_PanelCounts)
        m_TextInfo += std::string(PanelTypeName(k)) + "\n<color=yellow>" + std::to_string(n) + "</color>\n";
}

// Paints with save set to true, unlike SetStage, which passes false because it fills the cells
// from the record itself.
void EditorManager::OnLeftSingleDown(EBoard& cell)
{
    const Comp* sel = m_SelectComp;
    if (!sel) return;
    switch (sel->m_CompType)
    {
    case CompType::Item:
        cell.SetItem(sel, true);
        break;
    case CompType::Panel:
        cell.SetPanel_Click(sel);
        break;
    case CompType::Drop:
        cell.SetDropDir(sel, true);
        break;
    case CompType::Etc:
        cell.SetEtc(sel);
        break;
    }
}

void EditorManager::OnRightSingleDown(EBoard& cell)
{
    const Comp* sel = m_SelectComp;
    if (!sel) return;
    switch (sel->m_CompType)
    {
    case CompType::Item:
        cell.DeleteItem(sel);
        break;
    case CompType::Panel:
        cell.DeletePanel(sel);
        break;
    case CompType::Drop:
        cell.DeleteDropDir(sel);
        break;
    case CompType::Etc:
        cell.DeleteEtc(sel);
        break;
    }
}

// Keeps the cells in the order first visited, without duplicates, because ConveyerBeltSetting
// reads this list as the path of the belt. A stroke that crosses itself keeps the earlier position
// of the shared cell.
void EditorManager::ListEboard_Add(int index)
{
    if (std::find(List_EBoard.begin(), List_EBoard.end(), index) == List_EBoard.end()) List_EBoard.push_back(index);
}

void EditorManager::PointerDown(int index, MouseButton button)
{
    EBoard* cell = GetEBoard(index);
    if (!cell) return;
    isDown = true;
    m_lastEntered = index;
    if (button == MouseButton::Right)
    {
        isLeftDown = false;
        OnRightSingleDown(*cell);
    }
    else if (button == MouseButton::Left)
    {
        isLeftDown = true;
        ListEboard_Add(index);
        OnLeftSingleDown(*cell);
    }
}

// Looks only at which button the stroke began with; the caller has already made sure that one is
// down. Erasing cells are not added to the belt path.
void EditorManager::EnterPainting(int index)
{
    EBoard* cell = GetEBoard(index);
    if (!cell) return;
    if (isLeftDown)
    {
        ListEboard_Add(index);
        OnLeftSingleDown(*cell);
    }
    else
        OnRightSingleDown(*cell);
}

void EditorManager::PointerEnter(int index)
{
    EBoard* cell = GetEBoard(index);
    if (!cell) return;
    cell->MouseOver = true;
    if (!m_SelectComp || !isDown)
    {
        // The last cell is tracked even when nothing is painted.
        m_lastEntered = index;
        return;
    }
    // A fast drag skips cells between two pointer events: the cells on a 4-connected path from the last one
    // (columns first, then rows) are painted too, so strokes and belts have no gaps.
    if (InGrid(m_lastEntered) && m_lastEntered != index)
    {
        int x = m_lastEntered % 9, y = m_lastEntered / 9;
        const int tx = index % 9, ty = index / 9;
        // From cell 0 to cell 20 the loop paints 1, 2 and 11. It reaches 20 as well but leaves it
        // to the call below, so the target is painted once.
        while (x != tx || y != ty)
        {
            if (x != tx)
                x += tx > x ? 1 : -1;
            else
                y += ty > y ? 1 : -1;
            if (x + 9 * y != index) EnterPainting(x + 9 * y);
        }
    }
    EnterPainting(index);
    m_lastEntered = index;
}

void EditorManager::PointerExit(int index)
{
    if (EBoard* cell = GetEBoard(index)) cell->MouseOver = false;
}

// The index is not needed, so a release outside the grid ends the stroke too. The belt has to be
// built before the list is cleared, and the reset to -1 keeps the next stroke from being joined to
// this one.
void EditorManager::PointerUp(int /*index*/)
{
    isDown = false;
    m_lastEntered = -1;
    ConveyerBeltSetting();
    List_EBoard.clear();
}

void EditorManager::Wheel(int index, float delta)
{
    EBoard* cell = GetEBoard(index);
    if (cell && cell->MouseOver) cell->OnWheel(delta);
}

// Turns the stroke into one belt if the belt panel is still selected at release. For the path 10,
// 11, 20 the start 10 leaves towards 11, the middle cell 11 enters from 10 and leaves downwards,
// and the end 20 enters from above.
void EditorManager::ConveyerBeltSetting()
{
    const Comp* sel = m_SelectComp;
    if (!sel || sel->m_CompType != CompType::Panel || sel->m_PanelType != PanelType::ConveyerBelt) return;
    const std::size_t n = List_EBoard.size();
    // A single cell has no neighbour to take a direction from, so its belt record stays as it is.
    if (n < 2) return;
    for (std::size_t k = 0; k < n; ++k)
    {
        const int c = List_EBoard[k];
        ConveyerBeltInfo& info = GetEBoard(c)->m_ConveyerBeltInfo;
        info.WaropIndex = List_EBoard[0];
        if (k == 0)
        {
            info.Type = ConveyerBeltType::Start;
            // The start has no cell before it and the end none after it, so their free sides get a
            // fixed default of left and right.
            info.Dir_In = ConveyerBeltDir::Left;
            info.Dir_Out = GeDirOtherBoard(c, List_EBoard[1]);
        }
        else if (k + 1 == n)
        {
            info.Type = ConveyerBeltType::End;
            info.Dir_In = GeDirOtherBoard(c, List_EBoard[k - 1]);
            info.Dir_Out = ConveyerBeltDir::Right;
        }
        else
        {
            info.Type = ConveyerBeltType::Mid;
            info.Dir_In = GeDirOtherBoard(c, List_EBoard[k - 1]);
            info.Dir_Out = GeDirOtherBoard(c, List_EBoard[k + 1]);
        }
    }
    // A second pass, because ConveyerBeltUpdate also looks for a start and an end that face each
    // other: all records of the stroke must be filled in before the first cell is drawn.
    for (int c : List_EBoard)
        GetEBoard(c)->ConveyerBeltUpdate(true);
}

} // namespace m3::editor
