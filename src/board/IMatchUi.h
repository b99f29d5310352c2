#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "board/MatchEnums.h"
#include "engine/core/Math.h"
#include "stage/ColorType.h"
#include "stage/MissionInfo.h"

namespace eng
{
class Object;
}

namespace m3
{

class Board;
class Item;
struct Stage;

// What the play tells the in-stage screen, and the little it asks of it. Every feed has a do-nothing default,
// so a headless run needs no screen; the head-up display, the windows and recording fakes override what they show.
class IMatchUi
{
public:
    virtual ~IMatchUi() = default;

    // ---- Head-up display feeds ----
    virtual void UI_Init() {} // per-stage reset of the display
    virtual void ScoreUIInit() {}
    virtual void ScoreText(int score, eng::Vec3 worldPos, ColorType color) { (void)score, (void)worldPos, (void)color; }
    virtual void ScoreUpdate(int score) { (void)score; }
    virtual void MoveCountSetting(int moves) { (void)moves; }
    virtual void MoveWarning() {} // five moves left
    virtual void MissionInit(const std::vector<MissionInfo>& goals) { (void)goals; }
    virtual void MissionUpdate(int slot, const MissionInfo& goal) { (void)slot, (void)goal; }
    // Flies a cleared target's icon to goal slot `slot`; arrived must be called once when it lands (at once
    // when nothing is shown).
    virtual void GetMissionItemAnim(eng::Object& target, int slot, MissionKind kind, int sequence, bool scale,
                                    std::function<void()> arrived)
    {
        (void)target, (void)slot, (void)kind, (void)sequence, (void)scale;
        if (arrived) arrived();
    }
    // A stele's flight: its picture (steletype) wobbles where it was uncovered, then flies to goal slot `slot`.
    virtual void GetMissionItemAnim_Stele(eng::Object& target, int slot, MissionKind kind, int sequence, bool scale,
                                          int steletype, std::function<void()> arrived)
    {
        (void)steletype;
        GetMissionItemAnim(target, slot, kind, sequence, scale, std::move(arrived));
    }
    [[nodiscard]] virtual bool SetComboText(int combo)
    {
        (void)combo;
        return false;
    }                              // true: praise shown
    virtual void SetShuffling() {} // the shuffle banner
    virtual void SetBonusTime() {} // the bonus-time banner
    // The stage-clear banner; done must be called once when it has run to its end (at once when nothing shows).
    virtual void StageClearEvent(std::function<void()> done)
    {
        if (done) done();
    }
    virtual void SetMatchPause(bool shown) { (void)shown; } // the bonus-time skip overlay
    // The added-moves animation; done must be called once when it ends (at once when nothing shows).
    virtual void MovePlusAni(int count, std::function<void()> done)
    {
        (void)count;
        if (done) done();
    }
    virtual void SetAdBtn(bool show) { (void)show; }
    virtual void SetBackground(int stageIndex) { (void)stageIndex; } // the display's own part of the backdrop
    // Uses of booster `index` (0 hammer, 1 bomb, 2 lightning) in this attempt.
    [[nodiscard]] virtual int CashUseCount(int index) const { return (void)index, 0; }

    // ---- Windows ----
    // The stage's end on a screen without end-of-stage windows (the play has no IMatchWindows).
    virtual void OnGameClear(int score, int stars) { (void)score, (void)stars; }
    virtual void OnGameFail(FailType why) { (void)why; }

    // ---- Input and tutorial ----
    virtual void CashItemUse(Board& cell) { (void)cell; } // the armed booster hits this cell
    virtual void OnClickItemBlock() {} // disarms a booster and cancels a jelly monster's throw (the pause window)
    // Starts the stage's tutorial for pages startPage..endPage before play begins; true when one started.
    [[nodiscard]] virtual bool Tutorial_Start(int stage, int startPage, int endPage)
    {
        (void)stage, (void)startPage, (void)endPage;
        return false;
    }
    [[nodiscard]] virtual bool IsTutorial() const { return false; }
    [[nodiscard]] virtual bool TrySwitchingApply(Item* a, Item* b)
    {
        (void)a, (void)b;
        return true;
    }                                                                           // tutorial gate
    virtual void TutorialSwitchingApply(Item* a, Item* b) { (void)a, (void)b; } // a spent move
    virtual void Tutorial_End() {}                      // a running tutorial ends (a JellyMon was selected)
    virtual void JellyMon_Select(bool on) { (void)on; } // darkens the booster bar and shows the throw hint
    // World y of the display's top and bottom anchors in board space; the board is centred between them.
    [[nodiscard]] virtual float TopAnchorY() const { return 0.0f; }
    [[nodiscard]] virtual float BottomAnchorY() const { return 0.0f; }
};

} // namespace m3
