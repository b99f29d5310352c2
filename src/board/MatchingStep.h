#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/BaseStep.h"
#include "board/MatchMasks.h"
#include "stage/ColorType.h"
#include "stage/ItemType.h"
#include "stage/MatchDefine.h"

namespace m3
{

class Board;

// The step that runs while the board is in motion: refill, match shapes, specials, bursts, combos, until the
// board settles.
class MatchingStep final : public BaseStep
{
public:
    std::vector<Board*> list_x;
    std::vector<Board*> list_y;
    std::vector<Board*> list_2x2;
    // The three runs of every cell, found once per check: nothing a pass changes moves a piece or its colour.
    struct Runs
    {
        // Sized once for the longest run a board allows, so the checks of a running stage never grow them.
        Runs() { x.reserve(MatchDefine::MaxX), y.reserve(MatchDefine::MaxY), square.reserve(3); }
        std::vector<Board*> x, y, square;
        bool found = false;
        bool eligible = false; // the cell's piece may match at all
    };
    std::array<Runs, 81> m_runs;
    // The cells' match permissions and colours, read once per check, and the board's runs and squares as bits.
    MatchMasks m_masks;
    std::vector<Board*> m_live;    // the cells the passes still look at; kept to keep its capacity
    std::vector<Board*> m_matched; // the cells of the shape being taken; kept to keep its capacity
    void TakeSnapshot();
    // Every cell that the passes would look at is the one the snapshot holds at its place.
    [[nodiscard]] bool OnlyOwnCells(const std::vector<Board*>& cells) const;
    // The runs through the cell of pieces of the colour, as the snapshot holds them.
    void FindRuns(int x, int y, ColorType color, Runs& runs) const
    {
        m_masks.Runs(x, y, color, runs.x, runs.y, runs.square);
    }

    MatchingStep(MatchManager& match, MissionManager* missions);
    void Step_Init() override;
    void Step_Process() override;

    // The shape passes over the given cells; with burst, the matched cells burst.
    void CheckMatchCondition(const std::vector<Board*>& cells, bool burst);
    // Where a match's special goes: c, or the first matched cell whose piece can burst when c's cannot.
    void SetSpecailItem(Board* c, ItemType kind);
    [[nodiscard]] bool IsSettled() const;

    static constexpr float kGatherTime = 0.15f; // the matched pieces' copies fly into the special's cell
    static constexpr float kSettleTime = 0.1f;  // then the cell flashes as the special is made

private:
    void SetSpecialEffect(Board* target); // the gathering of the matched pieces into the special's cell
    // A hungry JellyMon in the matched set eats the pieces that can leave; false (nothing done) without one.
    bool FeedJellyMon(Board* target);
};

} // namespace m3
