#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/TextLabelCache.h"
#include "ui/screens/StageData.h"

namespace eng
{
class Object;
class ScrollGrid;
} // namespace eng

namespace m3
{

class GameManager;
class StageItem;

// The world map's list of stages on the engine's recycling grid: builds one StageData per stage, scrolls to the
// stage that matters on each visit (the one just played, or the last cleared), glides back from a clear until the
// stage just played and the next one stand in the middle, and replays the cleared stage's stars. Stage taps start
// play through StartStage; the jump button, shown while the current stage is out of view, glides back to it.
class StageItemManager final : public eng::ComponentT<StageItemManager>
{
public:
    static constexpr int kMapStages = 300;

    // The first list of the bound context's scene; null when none.
    [[nodiscard]] static StageItemManager* Instance();

    GameManager* game = nullptr;                      // borrowed
    eng::ScrollGrid* m_gridView = nullptr;            // borrowed; the list's grid
    std::function<void(std::string_view clip)> sound; // sound effects; may be empty
    std::vector<StageData> m_StageDatas;              // index = stage - 1
    int CompleteStage = 0;                            // cleared stages; the next to play is CompleteStage + 1
    int NowPlayStage = 0;                             // the stage being played (0: none since start)
    int NowPlayEndStage = 0;                          // the stage whose clear is to be replayed; 0 when none
    int LastStage = kMapStages;                       // stages on the map (never past the last one that ships)
    bool IsGameEndAction = false;                     // a star replay is pending
    bool m_bfirstInit = true;                         // the grid is not set up yet
    eng::ObjectHandle jumpButton;                     // shown while the current stage is out of view; may be null
    // The stage numbers of the buttons: a button recycled to a stage shown before takes that label's texture
    // again. About 20 screens of map, either way from where the player looks.
    static constexpr std::size_t kLabelCache = 128;
    std::shared_ptr<eng::TextLabelCache> labels = std::make_shared<eng::TextLabelCache>(kLabelCache);
    static constexpr float kGlideSeconds = 0.7f;

    void Init(bool bRefresh); // rebuilds the stage data from the save
    [[nodiscard]] bool isLastStage() const { return CompleteStage == LastStage; }
    [[nodiscard]] bool isNewStage() const { return NowPlayStage == CompleteStage + 1; }
    void ListPostionSetting(int stage);
    void ItemAllRePostion(int listItemidx);
    void ItemAllUpdata();
    void UpdateListAction();
    [[nodiscard]] StageItem* FindStageToStageIndex(int stage) const;
    eng::Object* OnGetItemByIndex(eng::ScrollGrid& grid, int index, int row, int column);
    [[nodiscard]] const StageData* DataFor(int stage) const; // null outside the list

    // From the list into play: the stage state and the stage (the goals window comes with the stage start). Only
    // while taps are allowed and for an open stage or the next one; false when refused.
    bool StartStage(int stage);
    // The play reports here: a stage started, a stage cleared (with the save's current stage after the clear).
    void OnStageStarted(int stage);
    void OnStageCleared(int stage, int currentStage);
    [[nodiscard]] int ListTargetStage() const; // the stage the last list routine scrolled to or waited for

    [[nodiscard]] bool IsLocked(int stage) const { return stage > CompleteStage + 1 && stage <= LastStage; }
    [[nodiscard]] int CurrentStage() const; // the next to play (the last stage once all are cleared)
    // Glides (or with 0 seconds jumps) so that the middle of stages a and b stands in the middle of the view.
    void CentreOn(int a, int b, float seconds);
    [[nodiscard]] float CentringOffset(int a, int b) const; // the scroll offset CentreOn aims at
    [[nodiscard]] bool IsStageInView(int stage) const;      // its button's centre is inside the view
    void JumpToCurrent();                                   // the jump button's press

    void OnActivated() override;                     // each time the list is shown the list routine runs
    void LateUpdate(const eng::FrameTime&) override; // the jump button follows the view

private:
    eng::Routine ListRoutine();
    void ShowJumpButton();
    void GlideTo(float offset); // the grid must be set
    int m_target = 0;
    int m_jumpShownFor = -1;                        // the stage the jump button's label shows
    float m_jumpOffset = -1.0f, m_jumpView = -1.0f; // the view the jump button was last set for
    int m_jumpCurrent = 0;
    bool m_jumpGliding = false, m_jumpReady = false;
};

} // namespace m3
