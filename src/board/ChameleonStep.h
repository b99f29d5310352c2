#pragma once
#include <cstdint>

#include "board/BaseStep.h"
#include "engine/core/Math.h"

namespace m3
{

class Board;
class Item;

// The chameleon step: every chameleon on the board changes to a random other colour at once, a fading copy of
// its old look over it; the turn goes on when the last change has ended.
class ChameleonStep final : public BaseStep
{
public:
    static constexpr float kChangeSeconds = 0.6f;
    static constexpr eng::Color m_Change_Color{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr eng::Color m_Origin_Color{1.0f, 1.0f, 1.0f, 1.0f};

    Board* board = nullptr; // scratch
    int AnimCnt = 0;        // changes still running

    using BaseStep::BaseStep;
    void Step_Init() override { AnimCnt = 0; }
    void Step_Play() override;
    void Step_Process() override;

private:
    void Change(Board& cell, Item& piece);
    bool m_running = false;
};

} // namespace m3
