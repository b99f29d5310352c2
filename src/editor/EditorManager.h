#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/EBoard.h"
#include "editor/Palette.h"
#include "editor/PanelRules.h"
#include "stage/ItemType.h"
#include "stage/PanelType.h"
#include "stage/Stage.h"

namespace m3
{
class DataManager;
}

namespace m3::editor
{

enum class MouseButton : std::uint8_t
{
    Left,
    Right,
    Middle,
};

// The level editor's model: the 9 x 9 cells, the stage being edited, the spawn-line toggles, the counts, the
// whole-board commands and the pointer state machine. The view only feeds it pointer and key events.
class EditorManager
{
public:
    enum class TOGGLE_TYPE : std::uint8_t
    {
        DEFAULT = 0,
        FOOD = 1,
        SPIRAL = 2,
        DONUT = 3,
        TIMEBOMB = 4,
        MYSTERY = 5,
        CHAMELEON = 6,
        KEY = 7,
        NUM = 8,
    };
    static constexpr int kToggleRows = static_cast<int>(TOGGLE_TYPE::NUM);

    // How a save or a new stage went. NeedsConfirmation: nothing was written; call again with confirm.
    enum class SaveResult : std::uint8_t
    {
        Saved,
        NeedsConfirmation,
        Failed,
    };

    // data is borrowed and may be null (then nothing loads or saves). The cells are built and empty.
    EditorManager(Palette palette, PanelRules rules, const DataManager* data, int set, int stage);
    EditorManager(const EditorManager&) = delete;
    EditorManager& operator=(const EditorManager&) = delete;

    [[nodiscard]] const Comp* SelectComp() const { return m_SelectComp; }
    void SetSelectComp(const Comp* comp);
    [[nodiscard]] EBoard* GetEBoard(int index);
    [[nodiscard]] const std::array<EBoard, kCellCount>& Cells() const { return m_ListEBoard; }

    // Loads stage m_Stage and shows it. On failure the grid keeps what it showed and LastMessage says why.
    bool LoadStage();
    // Shows CSD on the grid.
    void SetStage();
    // Writes stage m_Stage of set m_Set after the game's own stage check. A stage the check refuses is not
    // written over a file that loads and passes unless confirm is set; the refusal is in LastMessage either way.
    SaveResult SaveStage(bool confirm = false);
    // A plain stage, shown at once and written; an existing file is not overwritten without confirm.
    SaveResult NewStage(bool confirm = false);
    // Random blocks of plain cells on an empty board; not written until saved.
    void RandomStage(std::mt19937& rng);
    // A quarter turn clockwise of the layout (panels, pieces, focus); fall directions and spawn lines stay.
    void RotStage();
    // A quarter turn clockwise of the fall directions.
    void RotStage_Drop();
    // Saves and hands the edited stage to the game; nullopt when the save did not happen.
    std::optional<Stage> PlayGame(bool confirm = false);
    // SaveStage, then the saved record as "Data/Stage/<stage>.json" under dir, the folder the game is started on
    // (its resources are searched there first). Saved: the game may start there. A stage the game's loader
    // refuses is saved (when confirmed) but not handed over: Failed, and LastMessage says why.
    SaveResult PlayGameInto(const std::filesystem::path& dir, bool confirm = false);

    void SetStageNumber(int stage) { m_Stage = stage; }
    void SetSetNumber(int set) { m_Set = set; }
    [[nodiscard]] int StageNumber() const { return m_Stage; }
    [[nodiscard]] int SetNumber() const { return m_Set; }

    // Spawn-line toggles: row r, column or row k of the set the switch selects.
    [[nodiscard]] bool Toggle(int row, int k) const { return m_Toggles[row][k]; }
    void SetToggle(int row, int k, bool on) { m_Toggles[row][k] = on; }
    void clickAllCheckToggle(int idxType, bool allState);
    // The X/Y switch: true shows the column sets, false the row sets.
    void SetToggleSwitch(bool columns);
    [[nodiscard]] bool ToggleOn() const { return m_ToggleOn; }
    void ToggleBoxSave();
    void ToggleBoxLoad();

    void TextInfoUpdate();
    [[nodiscard]] const std::string& TextInfo() const { return m_TextInfo; }
    [[nodiscard]] const std::vector<std::pair<ItemType, int>>& ItemCounts() const { return m_ItemCounts; }
    [[nodiscard]] const std::vector<std::pair<PanelType, int>>& PanelCounts() const { return m_PanelCounts; }

    // Pointer events on cells (index 0 to 80); a release may come from anywhere (index -1 = off the grid).
    void PointerDown(int index, MouseButton button);
    void PointerEnter(int index);
    void PointerExit(int index);
    void PointerUp(int index);
    void Wheel(int index, float delta);
    bool isControl = false; // the control key is held

    [[nodiscard]] const std::vector<int>& DragPath() const { return List_EBoard; }
    [[nodiscard]] const std::string& LastMessage() const { return m_LastMessage; }
    // The faults the last save found, one line each (empty when the stage passed).
    [[nodiscard]] const std::vector<std::string>& Refusals() const { return m_Refusals; }

    Stage CSD;
    Palette m_Palette;
    PanelRules m_Rules;

    static int RotIdx(int i) { return (8 - i / 9) + 9 * (i % 9); }

private:
    void OnLeftSingleDown(EBoard& cell);
    void OnRightSingleDown(EBoard& cell);
    void EnterPainting(int index);
    void ListEboard_Add(int index);
    void ConveyerBeltSetting();
    [[nodiscard]] std::array<bool, 9>& SetFlags(int row, Stage& s) const;

    std::array<EBoard, kCellCount> m_ListEBoard{};
    const Comp* m_SelectComp = nullptr;
    const DataManager* m_data;
    int m_Set;
    int m_Stage;
    bool m_ToggleOn = true;
    std::array<std::array<bool, 9>, kToggleRows> m_Toggles{};
    std::vector<std::pair<ItemType, int>> m_ItemCounts;
    std::vector<std::pair<PanelType, int>> m_PanelCounts;
    std::string m_TextInfo;
    std::string m_LastMessage;
    std::vector<std::string> m_Refusals;
    Stage m_LastSaved;

    bool isDown = false;
    bool isLeftDown = true;
    int m_lastEntered = -1; // the cell the held pointer was last over, for filling the cells a fast drag skips
    std::vector<int> List_EBoard;
};

} // namespace m3::editor
