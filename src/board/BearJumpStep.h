#pragma once
#include <vector>

#include "board/BaseStep.h"
#include "board/Ref.h"
#include "engine/core/SmallFunction.h"

namespace m3
{

class Board;
class Item;

// The bear-jump step: every jelly bear climbs one cell against the fall (swapping with the piece there), at most
// once a turn; a bear with nowhere further to go becomes a plain piece of its colour. Once the bear goal is met,
// the bears left turn plain instead.
class BearJumpStep final : public BaseStep
{
public:
    static constexpr float kJumpSeconds = 0.5f;
    static constexpr float kReplaceSeconds = 0.3f;

    std::vector<Ref<Item>> Bears; // bears that jumped this turn
    int JumpCnt = 0;              // jumps or replacements still running
    Board* board = nullptr;       // scratch
    Board* top_board = nullptr;   // scratch

    using BaseStep::BaseStep;
    void Step_Init() override;
    void Step_Play() override;
    void Step_Process() override;

    // Every bear on the board becomes a plain piece of its colour with the pulse, uncounted; the completion runs
    // 0.3 s later when any was replaced, else at once. May be null.
    void ReplaceBear(eng::SmallFunction<void()> completion);

private:
    void Jump(Board& from, Board& to);
    [[nodiscard]] bool HasJumped(const Item* bear) const;
    bool m_running = false;
};

} // namespace m3
