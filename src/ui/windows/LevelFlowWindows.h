#pragma once
#include <optional>

#include "board/IMatchWindows.h"
#include "core/ClearBooking.h"

namespace m3
{

// The play's end-of-stage and goals windows, opened through the scene's window manager. A window that cannot
// open still leaves the player a way on: a failure ends the stage on the map (a clear is booked before its window).
class LevelFlowWindows final : public IMatchWindows
{
public:
    // The clear the next result window shows; without one it shows the play's score and stars, nothing paid.
    void ClearBooked(const ClearBooking& booking) { m_booking = booking; }
    [[nodiscard]] bool OpenMissionWindow(const Stage& stage, std::function<void()> play) override;
    void OpenGameResultWindow() override;
    void OpenGameContinueWindow(GameContinueType type, int failCnt) override;
    void OpenGameOverWindow() override;

private:
    std::optional<ClearBooking> m_booking;
};

} // namespace m3
