#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/IMatchUi.h"
#include "core/UI_Base.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng
{
class Collider;
class Object;
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

class AbilityManager;
class GameManager;
class GoalItem;
class IHudServices;
class IStageTutorial;
class MatchManager;
class NumberText;

// The stage's screen root and its head-up display: the moves in a badge, the score bar with three stars, the goal
// slots, and the short-lived popups (score numbers, combo praise, banners, flying goal icons). It owns no rules:
// the play calls its feeds with the values to show. The visuals come from the layout "ui/UI_ThreeMatch" (Build);
// without one every feed still keeps its numbers, so the board runs headless. After the stage's end a press
// anywhere leaves the stage. Below the board it carries the three booster slots, the pause button and the
// rewarded-ad button (UI_ThreeMatchBoosters.cpp).
class UI_ThreeMatch final : public eng::ComponentT<UI_ThreeMatch, UI_Base>, public IMatchUi
{
public:
    // The booster index: the same numbers index the stock, the slot locks and the use counters.
    enum class CashItem : int
    {
        None = -1,
        Hammer = 0,
        Bomb = 1,
        Lightning = 2
    };
    static constexpr int kCashItemCount = 3;

    struct ScoreTextSettting
    {
        eng::Color color;
        eng::Color effectColor;
    };
    // A combo count's praise: the banner index and its sound.
    struct ComboPraise
    {
        int index = -1;
        std::string_view sound;
    };

    GameManager* game = nullptr;
    eng::Collider* endCatcher = nullptr; // in front of the board, on only after the end
    std::function<void()> onFail;
    std::function<float()> fieldY;                    // the game field's world y, for the booster overlay's bars
    std::function<std::pair<int, int>()> emptyRows;   // empty board rows at the top and the bottom
    std::function<void()> onMatchPauseTap;            // a tap on the bonus-time skip overlay
    std::function<std::string(int id)> localize;      // the text table in the chosen language
    std::function<void(std::string_view clip)> sound; // sound effects; may be empty
    std::function<bool()> inBonusTime;                // the match state is BonusTime
    std::function<int()> stageNumber;                 // the stage being played
    std::array<std::int64_t, 3> starScores{};         // the stage's scoreStar1..3, read by ScoreUIInit
    std::function<std::array<std::int64_t, 3>()> readStarScores; // when set, ScoreUIInit takes them from here
    MatchManager* match = nullptr;       // borrowed; null: boosters, pause and the ad button do nothing
    AbilityManager* abilities = nullptr; // borrowed; runs the boosters' abilities
    IHudServices* services = nullptr;    // borrowed; stock, locks, windows and ads
    IStageTutorial* tutorial = nullptr;  // borrowed; null: no stage has a tutorial
    bool m_UseComboText = true;
    bool ended = false;

    UI_ThreeMatch();
    ~UI_ThreeMatch() override;

    // Binds the display to a copy of the layout (its root object); pools are made here once.
    void Build(eng::Object& layoutRoot);

    void StartUI() override;
    void EndUI() override;
    void Update(const eng::FrameTime&) override;
    void OnPressBegin(const eng::PointerInfo&) override;

    // ---- Feeds ----
    void UI_Init() override;
    void ScoreUIInit() override;
    void ScoreText(int score, eng::Vec3 worldPos, ColorType type) override;
    void ScoreUpdate(int score) override;
    void MoveCountSetting(int cnt) override;
    void MoveWarning() override;
    void MovePlusAni(int conut, std::function<void()> endCall) override;
    void MovesAnimationSetting(bool useFast);
    void MissionInit(const std::vector<MissionInfo>& listInfo) override;
    void MissionUpdate(int index, const MissionInfo& info) override;
    void GetMissionItemAnim(eng::Object& target, int index, MissionKind kind, int sequence, bool scale,
                            std::function<void()> action) override;
    void GetMissionItemAnim_Stele(eng::Object& target, int index, MissionKind kind, int sequence, bool scale,
                                  int steletype, std::function<void()> action) override;
    void ClearMissionItemAnim();
    [[nodiscard]] bool SetComboText(int combo) override;
    void SetShuffling() override;
    void SetBonusTime() override;
    void StageClearEvent(std::function<void()> done) override; // the banner, then done once it has shown
    [[nodiscard]] float StageClearWait() const;                // its animation's length, else 3 s
    void SetMatchPause(bool shown) override;                   // the bonus-time skip overlay
    void OnGameClear(int score, int stars) override;
    void OnGameFail(FailType why) override;
    void ScoreFillAmountToPosition(float fillAmount, eng::Object& target, bool bOffset);
    // The board sits between the top bar's lower edge and the booster row's upper edge (world y).
    [[nodiscard]] float TopAnchorY() const override;
    [[nodiscard]] float BottomAnchorY() const override;

    // ---- Boosters, pause and the ad button ----
    void ButtonClick(const eng::Object& obj); // by the pressed object's name: "Pause", "C_Item1".."C_Item3"
    // The editor button is shown only when the match manager has a hand-off to the editor; at StartUI, at every
    // stage start, and when the run sets the hand-off after the display has started.
    void UpdateEditorButton();
    void CashItemSelect(CashItem c);         // arms a booster, or disarms with None
    void OnClickItemBlock() override;        // the dark overlay: disarms at any step
    void CashItemUse(Board& board) override; // the armed booster hits this cell
    // The play's tutorial questions, answered by the tutorial.
    [[nodiscard]] bool IsTutorial() const override;
    [[nodiscard]] bool Tutorial_Start(int stage, int startPage, int endPage) override;
    [[nodiscard]] bool TrySwitchingApply(Item* a, Item* b) override;
    void TutorialSwitchingApply(Item* a, Item* b) override;
    void Tutorial_End() override;
    [[nodiscard]] eng::Object* TopAnchor() const { return m_topPoint; } // the top bar's lower edge
    [[nodiscard]] eng::Vec2 PanelPointOfWorld(eng::Vec2 world) const;   // where a board point shows on the panel
    void CashItemInit();
    void CashItemUpdate(int index);
    void TutorialCashItemInit(int index); // the tutorial unlocked this slot
    void JellyMon_Select(bool var) override;
    void SetAdBtn(bool bActive) override;
    void AdClick();
    [[nodiscard]] int CashUseCount(int index) const override;
    [[nodiscard]] CashItem SelectedCashItem() const { return SelectCashItem; }
    [[nodiscard]] bool CashItemCovered(int index) const;    // the slot's lock cover is shown
    [[nodiscard]] bool CashItemPlusShown(int index) const;  // the "+" badge (no stock)
    [[nodiscard]] bool CashItemCountShown(int index) const; // the count badge
    [[nodiscard]] std::string CashItemCountText(int index) const;
    [[nodiscard]] bool BlockShown() const;
    [[nodiscard]] bool AdButtonShown() const;
    [[nodiscard]] int AdRewardItem() const { return m_adRewardItem; }
    [[nodiscard]] bool CashItemUseRunning() const { return m_cashUseRunning > 0; }
    [[nodiscard]] bool BannerRetrying() const { return m_bannerRoutine != eng::RoutineId{}; }
    [[nodiscard]] eng::Object* CashItemSlot(int index) const;
    [[nodiscard]] eng::Object* Block() const { return m_Block; }
    // The cell's world position as a point of the booster animations' panel.
    [[nodiscard]] eng::Vec2 PanelPointOfCell(const Board& board) const;

    static constexpr float kBannerRetrySeconds = 1.0f;
    static constexpr float kBannerStrip = 50.0f; // canvas units the top banner takes (the standard 50-high strip)
    static constexpr int kBannerRetries = 100;

    // ---- What the display shows (tests, state dump) ----
    [[nodiscard]] static ComboPraise ComboFor(int combo); // index -1: no praise
    [[nodiscard]] float CurrentScore() const { return m_currentScore; }
    [[nodiscard]] bool ScoreCounting() const { return m_bScoreUpdate; }
    [[nodiscard]] float StarPercent(int i) const { return i == 0 ? Start1_Score_Percent : Start2_Score_Percent; }
    [[nodiscard]] bool StarShown(int i) const;
    [[nodiscard]] float ScoreFill() const;
    [[nodiscard]] std::string MovesText() const;
    [[nodiscard]] std::string ScoreLabel() const;
    [[nodiscard]] bool MovesWarningLook() const { return m_warning; }
    [[nodiscard]] eng::Color MovesColor() const;
    [[nodiscard]] std::string GoalLabel(int slot) const; // "" while its check mark shows
    [[nodiscard]] bool GoalChecked(int slot) const;
    [[nodiscard]] bool GoalShown(int slot) const;
    [[nodiscard]] int FlightsInFlight() const;
    [[nodiscard]] int ActivePopups() const; // score numbers, combo praise and banners now shown
    [[nodiscard]] int ScorePopupsShown() const { return Shown(m_scorePool); }
    [[nodiscard]] int CombosShown() const { return Shown(m_comboPool); }
    [[nodiscard]] eng::Object* Panel() const { return m_objPanel; }

    eng::Color m_movesColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color m_movesWarningColor{1.0f, 0.32f, 0.28f, 1.0f};
    std::array<ScoreTextSettting, 7> m_ScoreTextSetting{}; // read by Build

    static constexpr float kFlightStep = 1.0f / 60.0f; // flights move on a fixed 60 Hz step

private:
    // Copies of one template, handed out and given back; made up front so a busy cascade does not allocate.
    struct Pool
    {
        eng::Object* templ = nullptr;
        std::vector<eng::Object*> all;
        std::vector<eng::Object*> free;
        bool popup = true; // counted among the popups while shown
    };
    struct Flight
    {
        eng::Object* item = nullptr; // the pooled MissionItem
        eng::UiImage* image = nullptr;
        eng::Vec2 s, c, e; // panel-local points of the Bezier path
        float d = 0.0f;
        float v = 0.0f;
        int waitSteps = 0; // the opening pop, in fixed steps
        std::function<void()> action;
        std::uint32_t token = 0;
        bool live = false;
        bool stele = false; // wobbles before it flies
        bool scale = false;
    };

    [[nodiscard]] static int Shown(const Pool& pool) { return static_cast<int>(pool.all.size() - pool.free.size()); }
    void Prewarm(Pool& pool, int count);
    eng::Object* Take(Pool& pool);
    void Give(Pool& pool, eng::Object& o);
    [[nodiscard]] std::string Text(int id) const;
    void ApplyTexts();
    void StepScore(float s);
    void SetStar(int i);
    void StartFlight(eng::Object& target, int index, std::string_view sprite, int sequence, bool scale, bool stele,
                     std::function<void()> action);
    void StepFlights();
    void ShowEnd(int titleId, bool clear);
    [[nodiscard]] eng::Vec2 PanelPointOf(const eng::Object& o) const;
    void BuildBoosters(eng::Object& root);
    void BlockToFront(); // the overlay in front of every slot
    void Pop(eng::Object& o);
    void CashItemUseApply();
    eng::Routine C0_CashItemUse(Board* board, CashItem c);
    eng::Routine Co_Hammer_Scene(Board* board, std::function<void()> ability);
    eng::Routine Co_Bomb_Scene(Board* board, std::function<void()> ability);
    eng::Routine Co_Thunder_Scene(Board* board, std::function<void()> ability);
    eng::Object* PlaceAnimation(Pool& pool, const Board& board);
    void StartAbility(Board* board, CashItem c);
    eng::Routine ShowAd();
    void AdReward();
    eng::Routine Co_Banner();
    void StartBanner();
    void ReserveBannerStrip(bool reserve); // moves the top bar (and the board's top edge) below the ad banner
    [[nodiscard]] std::string AdRewardIcon() const;
    [[nodiscard]] int DrawAdReward();

    eng::Object* m_threeMatchObject = nullptr;
    eng::Object* m_topPoint = nullptr;
    eng::Object* m_bottomPoint = nullptr;
    eng::Object* m_topBar = nullptr;
    float m_topBarY = 0.0f; // the layout's places of the top bar and the board's top anchor, without a banner
    float m_topPointY = 0.0f;
    eng::Object* m_objPanel = nullptr;
    eng::UiText* m_moveCountText = nullptr;
    eng::UiText* m_movesLabel = nullptr;
    eng::Object* m_movePlusAni = nullptr;
    eng::UiText* m_movePlusText = nullptr;
    eng::UiText* m_scoreText = nullptr;
    NumberText* m_scoreNumber = nullptr;         // draws the score label
    std::array<eng::UiText*, 7> m_popupStrips{}; // one digit strip per ScoreTextSettting entry
    eng::UiText* m_stageText = nullptr;
    eng::UiImage* m_scoreBar = nullptr;
    std::array<eng::Object*, 3> m_score{};
    std::array<eng::Object*, 3> m_star{};
    std::vector<GoalItem*> m_listGoalItem;
    std::vector<eng::Vec2> m_goalHome;
    eng::Object* m_StageClear = nullptr;
    eng::Object* m_endNote = nullptr;
    eng::Object* m_Block = nullptr;      // the booster overlay; its UIBlock fits the bars around the board
    eng::Object* m_MatchPause = nullptr; // the skip overlay: a clear shade over the screen with a hint
    Pool m_missionPool, m_scorePool, m_comboPool, m_shufflePool, m_bonusPool, m_warningPool;
    std::vector<Flight> m_flights;
    std::uint32_t m_flightToken = 1;                    // raised by every clear: older flights are dropped
    static constexpr float kPopupGatherSeconds = 0.35f; // a neighbour's score joins a number this young
    float m_flightClock = 0.0f;
    // The score numbers of cells that burst side by side at about the same time, shown as one sum. Every burst
    // still takes its own popup and plays the same animation as ever (the play shares the tween runner, so the
    // display must not change how many tweens start, or when); only the member nearest the middle draws, the sum.
    struct ScoreGroup
    {
        std::vector<eng::Object*> members;
        std::vector<eng::Vec2> cells; // each member's cell, panel units
        long long sum = 0;
        eng::Vec2 lo, hi;
        float born = 0.0f;
        float lift = 0.0f; // raised clear of a number beside it that no longer gathers
    };
    std::vector<ScoreGroup> m_scoreGroups;
    std::vector<ScoreGroup> m_spareGroups; // ended groups: their lists serve the next ones, so a popup allocates none
    float m_hudClock = 0.0f;               // seconds of the display's own time
    void ShowScoreGroup(const ScoreGroup& group);
    [[nodiscard]] float PanelCellPitch() const; // panel units between two cells' centres
    eng::SeededRandom m_random{11};             // the display's own numbers: it never shifts the play's
    eng::TweenId m_tweenScore{};
    float Start1_Score_Percent = 0.0f;
    float Start2_Score_Percent = 0.0f;
    float m_currentScore = 0.0f;
    float m_updateScore = 0.0f;
    bool m_bScoreUpdate = false;
    bool m_warning = false;
    bool m_textsApplied = false;
    int m_stageNumber = 0;
    bool m_wobbling = false;
    std::array<bool, 3> m_starOn{};
    std::vector<eng::Object*> m_activePopups;

    // Booster slots, one entry per booster index.
    std::array<eng::Object*, kCashItemCount> m_cashItem{};
    std::array<eng::Object*, kCashItemCount> m_cashItemImgs{};
    std::array<eng::Object*, kCashItemCount> m_cashItemCovers{};
    std::array<eng::UiText*, kCashItemCount> m_cashItemLabels{};
    std::array<eng::Object*, kCashItemCount> m_cashItemPlus{};
    std::array<int, kCashItemCount> m_cashUseCnt{};
    CashItem SelectCashItem = CashItem::None;
    const eng::Object* SelectCashItemObject = nullptr;
    eng::Object* m_jellyMonText = nullptr;
    eng::Object* m_pauseButton = nullptr;
    eng::Object* m_editorButton = nullptr; // shown only when the run has the level editor
    eng::Object* m_adButton = nullptr;
    eng::UiImage* m_adIcon = nullptr;
    Pool m_hammerPool, m_bombPool, m_thunderPool;
    int m_cashUseRunning = 0; // uses whose ability has not started yet: the board takes no touch meanwhile
    int m_adRewardItem = 0;
    eng::RoutineId m_bannerRoutine{};
};

} // namespace m3
