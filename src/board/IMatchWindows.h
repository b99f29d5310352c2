#pragma once
#include "board/MatchEnums.h"

namespace m3
{

// The windows a stage's end opens. The window layer implements it; a play without it ends on the head-up
// display's own end feeds (IMatchUi::OnGameClear and OnGameFail), and tests record the calls.
class IMatchWindows
{
public:
    virtual ~IMatchWindows() = default;
    virtual void OpenGameResultWindow() = 0; // the clear: stars, coins, next level
    // A failure with a continue offer; failCnt is 1 for the attempt's first failure.
    virtual void OpenGameContinueWindow(GameContinueType type, int failCnt) = 0;
    virtual void OpenGameOverWindow() = 0; // a failure without an offer
};

} // namespace m3
