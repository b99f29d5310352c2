#pragma once
#include <functional>

#include "board/MatchEnums.h"

namespace m3
{

struct Stage;

// The windows a stage's end opens. The window layer implements it; a play without it ends on the head-up
// display's own end feeds (IMatchUi::OnGameClear and OnGameFail), and tests record the calls.
class IMatchWindows
{
public:
    virtual ~IMatchWindows() = default;
    // The goals window at stage start. True when it opened: it calls play() once when it has closed (after the
    // extra moves of a watched ad are in). False starts play as soon as the board is ready.
    [[nodiscard]] virtual bool OpenMissionWindow(const Stage& stage, std::function<void()> play) = 0;
    virtual void OpenGameResultWindow() = 0; // the clear: stars, coins, next level
    // A failure with a continue offer; failCnt is 1 for the attempt's first failure.
    virtual void OpenGameContinueWindow(GameContinueType type, int failCnt) = 0;
    virtual void OpenGameOverWindow() = 0; // a failure without an offer
};

} // namespace m3
