#pragma once
#include "board/IMatchWindows.h"

namespace m3
{

// The play's end-of-stage and goals windows, opened through the scene's window manager. A window that cannot
// open still leaves the player a way on: the clear is booked, a failure ends the stage on the map.
class LevelFlowWindows final : public IMatchWindows
{
public:
    [[nodiscard]] bool OpenMissionWindow(const Stage& stage, std::function<void()> play) override;
    void OpenGameResultWindow() override;
    void OpenGameContinueWindow(GameContinueType type, int failCnt) override;
    void OpenGameOverWindow() override;
};

} // namespace m3
