#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/MatchEnums.h"
#include "board/Ref.h"
#include "board/SQR_DIR.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "stage/ColorType.h"
#include "stage/Stage.h"
#include "stage/StageLoadError.h"

namespace eng
{
class PointerDispatcher;
class SpriteRenderer;
} // namespace eng

namespace m3
{

class Board;
class Item;
class ItemManager;
class PanelManager;
class Border;
class IMatchUi;
class IMatchWindows;
class IPlaySound;
class IPlayServices;
class IRewardBox;
class PlayContext;
class BaseStep;
class MissionManager;
class MatchingStep;
class DataManager;
class GameManager;

// The controller of one running stage: the 81 cells, the stage set-up, the colour pool, and the turn state.
class MatchManager final : public eng::ComponentT<MatchManager>
{
public:
    static constexpr int kCleanupPassLimit = 1000; // opening clean-up passes before the board is taken as it is

    [[nodiscard]] static MatchManager* Instance(); // the current scene's manager; null when none

    // ---- Scene settings and wiring (borrowed) ----
    eng::Object* m_gameField = nullptr;  // parent of the cells, pieces and effects
    eng::Object* Board_Prefab = nullptr; // template of one cell
    ItemManager* m_itemMgr = nullptr;
    PanelManager* m_panelMgr = nullptr;
    IMatchUi* m_ui = nullptr;                          // may be null: nothing is shown
    IPlaySound* m_sound = nullptr;                     // may be null: nothing is heard
    IMatchWindows* m_windows = nullptr;                // may be null: the stage ends on the display's own feeds
    IPlayServices* m_services = nullptr;               // may be null: nothing is reported
    IRewardBox* RewardBox = nullptr;                   // may be null: no gift box flies over the stage
    const eng::PointerDispatcher* m_pointer = nullptr; // may be null: taps never skip the bonus time
    eng::SpriteRenderer* m_Background = nullptr;       // the backdrop; may be null
    std::vector<std::string> m_backSprite;             // backdrops, a new one every 10 stages
    float m_cameraHalfHeight = 5.9f;                   // the board camera's orthographic half height
    eng::Vec2 m_screenSize{540.0f, 960.0f};            // the screen the camera fills
    float m_boardZoom = 1.0f;                          // below 1 when a wide board has the view zoomed out
    // The shell; may be null. When set, its camera size and screen replace the two above, and its resolution
    // changes refit the backdrop while this manager is active.
    const GameManager* m_gameMgr = nullptr;
    std::function<int(int stage)> stageFailCount; // the saved fail streak of a stage; none = 0

    // ---- Board ----
    std::vector<Board*> m_ListBoard; // the 81 cells, index x + 9·y; made once
    std::vector<Board*> m_ListDropStart;
    std::vector<Board*> m_ListDropHead;
    std::vector<std::pair<int, int>> m_outlinePoints; // (x, y) of the board tiles, for the outline
    Border* m_border = nullptr;                       // the outline around them, under the game field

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
    bool m_IsFocus = false;
    std::vector<Ref<Item>> List_FocusItem;
    bool m_HintOffer = false;
    int m_HintBoard = -1;
    std::vector<SQR_DIR> m_HintDirList{SQR_DIR::TOP, SQR_DIR::LEFT, SQR_DIR::BOTTOM, SQR_DIR::RIGHT};
    float m_HintTime = 0.0f;
    std::vector<Ref<Item>> List_HintItem;
    std::vector<Board*> hintbds;
    std::vector<Board*> hintbds2x2;
    std::vector<Board*> li_board_x;
    std::vector<Board*> li_board_y;
    std::vector<Board*> hintCandidates; // scratch lists of the hint search
    std::vector<Board*> hintOrder;
    std::vector<Board*> hintRun;
    void ReserveSearchLists();
    bool IsShowComboText = false;
    bool IsPlaytimeChk = false;
    double GameStartTime = 0.0;             // real seconds since start-up when the attempt began
    MissionManager* m_missionMgr = nullptr; // borrowed; may be null
    std::function<eng::Result<Stage, StageLoadError>(int stage)> loadStage; // StartGame(int) reads stages here
    std::function<void(int stage, bool isFail)> stageFinished;              // the saved stage record (fail streak)
    std::function<void(int stage)> stageCleared; // the shell's progress: the next stage opens, the map replays stars
    std::function<void(float zoom)> viewZoom;    // the shell's board camera: below 1 shows more of the world
    bool regenRunning = false;                   // the opening fill is still running
    bool shuffleFailedAtSetUp = false;           // the opening board had no move and could not be shuffled

    MatchManager();
    MatchManager(const MatchManager& other); // settings only: steps and cells belong to one scene
    void OnCreated() override;
    void OnActivated() override;   // starts following the resolution changes
    void OnDeactivated() override; // stops following them
    void Update(const eng::FrameTime& time) override;
    ~MatchManager() override;

    // ---- Grid ----
    [[nodiscard]] Board* GetBoard(int x, int y) const; // null outside 0..8
    [[nodiscard]] Board* GetBoard(int index) const;    // null outside 0..80

    // ---- Stage set-up ----
    void BoardCreate(); // the 81 cells, once per scene
    // Loads the cells for a stage (the set-up sequence below, the fill started); false when the stage cannot be
    // played (no colour in its pool), logged, the board left empty.
    [[nodiscard]] bool SetUpStage(const Stage& stage);
    [[nodiscard]] bool LayBoard();                       // SetUpStage's work on the stage already in m_CSD
    [[nodiscard]] bool StageSetting(const Stage& stage); // colour pool; false when it is empty
    void CrazyLevelSetting();
    [[nodiscard]] bool TryCrazyLevelColor(ColorType c) const;
    [[nodiscard]] ColorType GetRandomColor();
    void SetBonusTimeRandomColor();
    void BoardSetting(const Stage& stage);
    void PanelSetting(const Stage& stage);
    void ConveyerBeltAddSetting();
    void GetBoardDropStartSetting();
    void FindListDropBoards(Board* b, std::vector<Board*>& out) const;
    eng::RoutineId StartRegenMatches();        // the opening fill, running over the next frames
    void FillStagePieces(const Stage& stage);  // step 1 of the fill
    [[nodiscard]] bool MatchsCheckAndChange(); // one clean-up pass; true when a colour changed
    int RunCleanup();                          // passes until one changes nothing (bounded)
    void MarkOpeningMatches();                 // marks the runs the clean-up may not recolour for the first match pass
    void BoardPosionSetting();
    [[nodiscard]] float BoardFitZoom(int columns) const;          // the view's zoom (1 or less) for a board this wide
    [[nodiscard]] float BoardZoom() const { return m_boardZoom; } // the current stage's zoom: 1 = normal view
    void ShowGravity();
    void EndGame();
    // Leaves the stage for the level editor on this stage. Only a run that has the editor sets the hand-off
    // (a developer build, or a game started with the editor); without it the editor button stays hidden.
    void GoToEditor();
    [[nodiscard]] bool HasEditor() const { return static_cast<bool>(onGoToEditor); }
    std::function<void(int stage)> onGoToEditor;
    void SetBackground(int stageIndex);
    void SetBackgroundSize(); // fits the backdrop to the camera; again on every resolution change

    // ---- Stage attempt and step machine ----
    [[nodiscard]] bool StartGame(int stage);          // loads the stage; false (logged) when it does not load
    [[nodiscard]] bool StartGame(const Stage& stage); // the set-up sequence; play starts when the goals close
    void OnMissionWindowClosed();                     // the goals window's close: play begins
    void VariableInit();
    void SetStep(StepType step);
    void SetMatchState(MatchState state);
    void SetTouchState(TouchState state) { m_TouchState = state; }
    [[nodiscard]] BaseStep* Step(StepType step) const;
    [[nodiscard]] MatchingStep& Matching() const;
    bool TutorialCheck(); // starts the stage's tutorial when it has one

    // ---- Score and swap ----
    void ScoreTextShow(int Score, Board* board, ColorType color);
    void Switching(Item* A, Item* B);              // the player's swap request
    std::function<void(Item*, Item*)> onSwitching; // when set, receives swap requests instead of the swap
    void ComboPlus(bool sound);
    void ComboText();
    void MatchBrust(const std::vector<Board*>& boards);
    void SpendMove(Item* A, Item* B);
    void Analytics_GameEnd(bool isClear); // the stage record's counters and the end-of-stage events
    void PlayTimeCheck();                 // the attempt's play time, unless the game went to the background
    void OnApplicationPause(bool paused); // sent to the background: this attempt reports no play time

    // ---- Bonus time, continues and rewards ----
    static constexpr float kBonusPieceInterval = 0.1f;   // between two bonus pieces
    static constexpr float kSpecialBurstInterval = 0.2f; // between two specials burst at the end
    static constexpr float kSpecialFlightTime = 0.8f;    // a continue or ad special jumps onto its cell
    void EnableMatchPause();                             // shows the skip overlay when it is hidden
    // A tap on the skip overlay: the rest of bonus time is skipped and scored at once. Nothing before it shows.
    void MatchPauseTap();
    [[nodiscard]] bool IsMatchPauseShown() const { return m_MatchPauseShown; }
    void CreateBonusItem(Board* board, bool truckbonus); // the cell's piece becomes a bonus piece 0.2 s later
    // Places itemCount (0, 1 or 2) free specials: a bomb, then a rainbow; complete runs after the last lands.
    void Continue_BonusItem(int itemCount, std::function<void()> complete);
    void AdReward_Item(int item); // the rewarded-ad special: 0 Line_X, 1 Line_Y, 2 Line_C, 3 Bomb, 4 Rainbow
    [[nodiscard]] int SpecialsInFlight() const { return m_specialFlights; }

    // ---- Board queries ----
    [[nodiscard]] Board* GetNormalItemBoard();
    // Up to out.size() different cells drawn at random, written to out; returns how many.
    std::size_t GetNormalItemBoards(std::span<Board*> out);
    [[nodiscard]] Board* GetSpecialItem() const;

    // ---- Moves, shuffle, hints, focus ----
    [[nodiscard]] bool ShufflingCheck();
    [[nodiscard]] int GetCanSwitchingCount(Board* bd);
    [[nodiscard]] bool IsPossibleMatch(Board* bd, ColorType color, SQR_DIR exception);
    [[nodiscard]] bool IsPossibleCombin(Board* a, Board* b) const;
    [[nodiscard]] std::vector<Board*> GetCanSwitching(Board* bd);
    void ShufflePass();
    void Start_Shuffling();
    void HintTimeInit() { m_HintTime = 0.0f; }
    void HintOffer(float time);
    void HintOffer();
    void HintInit();
    [[nodiscard]] bool HintContainsItem(const Item* i) const;
    // The hint's cells, the one to move last (valid until the next search); empty when no swap makes a match.
    [[nodiscard]] const std::vector<Board*>& GetHintBoard(SQR_DIR& dir);
    [[nodiscard]] SQR_DIR GetHintBoard(Board* bd, int countX, int countY, bool cheackY, bool focusItem);
    [[nodiscard]] SQR_DIR GetHintBoard2x2(Board* bd, bool focusItem);
    void GetHintBoardCombin(Board* bd, SQR_DIR& dir, bool focusItem);
    // Appends to `out` the runs a piece of `color` moved onto `n` would join, when they are long enough.
    void GetPossibleMatch(Board* n, ColorType color, SQR_DIR exception, int countX, int countY, bool cheackY,
                          std::vector<Board*>& out);
    // Plays the move the hint search finds (the autoplay of headless runs); false when there is none.
    bool PlayHintMove();
    // Swaps the first pair of specials that only combine (the move test counts them, the hint search does not);
    // false when there is none. Autoplay falls back on it so that it never waits for ever.
    bool PlayCombinationMove();
    void FocusShow();
    void FocusShow(const std::vector<Item*>& items);
    void FocusInit();
    [[nodiscard]] bool FocusContainsItem(const Item* i) const;
    [[nodiscard]] bool CompFocusItem(const std::vector<Board*>& listBoard) const;
    std::function<void()> onRegenDone;  // the opening fill has finished
    std::function<void()> onLeaveStage; // the stage is left (the shell shows the world map)
    void PlayEffectSound(std::string_view clip) const;
    void PlayEffectSound(std::string_view clip, float seconds) const; // faded out from `seconds`

    [[nodiscard]] PlayContext& Ctx() const;

private:
    eng::Routine RegenMatches();
    eng::Routine SwapRoutine(Ref<Item> A, Ref<Item> B);
    eng::Routine Co_Shuffling();
    eng::Routine PlayWhenReady();
    eng::Routine HintWatcher();
    eng::Routine FocusWatcher();
    eng::Routine Co_BonusTime();
    eng::Routine Co_AllBrustSpecialPiece();
    eng::Routine Co_UpdateBonusScore(int remain);
    eng::Routine Co_CreateBonusItem(Board* board);
    eng::Routine Co_Continue_BonusItem(int itemCount, std::function<void()> complete);
    eng::Routine Co_CreateSpecailItem(Board* board, ItemType type, ColorType color);
    [[nodiscard]] Board* GetBonusItemBoard(); // a plain piece not already picked for a bonus piece; null when none
    void HideMatchPause();
    void GameClear();
    void GameFail();
    void BuildSteps();
    void ShowHintPieces(const std::vector<Board*>& cells, SQR_DIR dir, std::vector<Ref<Item>>& into);

    std::array<std::unique_ptr<BaseStep>, kStepCount> m_DicStep;
    bool m_MatchPauseShown = false;
    bool m_clearBannerDone = false;
    int m_specialFlights = 0;        // specials flying in: touches stay locked until the last lands
    std::uint64_t m_seenPresses = 0; // the pointer's press count at the last frame
    BaseStep* m_Step = nullptr;
    eng::Event<>::Token m_resolutionToken = 0; // the resolution-change subscription; 0 while none
};

} // namespace m3
