#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "board/MatchEnums.h"
#include "engine/scene/Component.h"
#include "stage/ColorType.h"
#include "stage/Stage.h"

namespace m3 {

class Board;
class Item;
class ItemManager;
class PanelManager;
class IMatchUi;
class IPlaySound;
class PlayContext;

// The controller of one running stage: the 81 cells, the stage set-up, the colour pool, and the turn state.
class MatchManager final : public eng::ComponentT<MatchManager>
{
public:
    static constexpr int kCleanupPassLimit = 1000;   // opening clean-up passes before the board is taken as it is

    [[nodiscard]] static MatchManager* Instance();   // the current scene's manager; null when none

    // ---- Scene settings and wiring (borrowed) ----
    eng::Object* m_gameField = nullptr;   // parent of the cells, pieces and effects
    eng::Object* Board_Prefab = nullptr;  // template of one cell
    ItemManager* m_itemMgr = nullptr;
    PanelManager* m_panelMgr = nullptr;
    IMatchUi* m_ui = nullptr;             // may be null: nothing is shown
    IPlaySound* m_sound = nullptr;        // may be null: nothing is heard
    std::function<int(int stage)> stageFailCount;   // the saved fail streak of a stage; none = 0

    // ---- Board ----
    std::vector<Board*> m_ListBoard;      // the 81 cells, index x + 9·y; made once
    std::vector<Board*> m_ListDropStart;
    std::vector<Board*> m_ListDropHead;
    std::vector<std::pair<int, int>> m_outlinePoints;   // (x, y) of the board tiles, for the outline

    // ---- Turn state ----
    StepType m_StepType = StepType::Wait;
    MatchState m_MatchState = MatchState::Playing;
    TouchState m_TouchState = TouchState::Switching;
    int m_DataSet = 0;
    int m_StageIndex = 0;
    Stage m_CSD;
    std::vector<ColorType> m_AppearColor;
    int m_CrazyColorProb = 0;
    int ComboCnt = 1;
    int MaxComboCnt = 5;
    int BonusComboCnt = 1;
    bool SpecialEffect = false;
    int SpecialEffectBurstCount = 0;
    int CountineFail = 0;
    int GameScore = 0;
    int TopEmptyCnt = 0;
    int BottomEmptyCnt = 0;
    bool ShowScoreText = true;
    bool MatchPause = false;
    bool isSwitching = false;
    int CreateCnt = 0;
    int MaxShuffleTryCount = 999;
    int m_HintBoard = -1;
    bool regenRunning = false;            // the opening fill is still running
    bool shuffleFailedAtSetUp = false;    // the opening board had no move and could not be shuffled

    void OnCreated() override;
    ~MatchManager() override;

    // ---- Grid ----
    [[nodiscard]] Board* GetBoard(int x, int y) const;   // null outside 0..8
    [[nodiscard]] Board* GetBoard(int index) const;      // null outside 0..80

    // ---- Stage set-up ----
    void BoardCreate();                                  // the 81 cells, once per scene
    // Loads the cells for a stage (the set-up sequence below, the fill started); false when the stage cannot be
    // played (no colour in its pool), logged, the board left empty.
    [[nodiscard]] bool SetUpStage(const Stage& stage);
    [[nodiscard]] bool StageSetting(const Stage& stage);   // colour pool; false when it is empty
    void CrazyLevelSetting();
    [[nodiscard]] bool TryCrazyLevelColor(ColorType c) const;
    [[nodiscard]] ColorType GetRandomColor();
    void SetBonusTimeRandomColor();
    void BoardSetting(const Stage& stage);
    void PanelSetting(const Stage& stage);
    void ConveyerBeltAddSetting();
    void GetBoardDropStartSetting();
    void FindListDropBoards(Board* b, std::vector<Board*>& out) const;
    eng::RoutineId StartRegenMatches();                  // the opening fill, running over the next frames
    void FillStagePieces(const Stage& stage);            // step 1 of the fill
    [[nodiscard]] bool MatchsCheckAndChange();           // one clean-up pass; true when a colour changed
    int RunCleanup();                                    // passes until one changes nothing (bounded)
    void BoardPosionSetting();
    void ShowGravity();
    void EndGame();

    // ---- Score and swap entry ----
    void ScoreTextShow(int Score, Board* board, ColorType color);
    void Switching(Item* A, Item* B);                    // the player's swap request
    std::function<void(Item*, Item*)> onSwitching;       // receives swap requests (the turn machine)
    std::function<void()> onRegenDone;                   // the opening fill has finished
    std::function<void()> onLeaveStage;                  // the stage is left (the shell shows the world map)
    void PlayEffectSound(std::string_view clip) const;

    [[nodiscard]] PlayContext& Ctx() const;

private:
    eng::Routine RegenMatches();
};

} // namespace m3
