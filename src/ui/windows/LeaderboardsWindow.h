#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace m3
{

class IGameServicesRecords;

// The leaderboards screen of the game services: the player's best on each of the three boards.
class LeaderboardsWindow final : public eng::ComponentT<LeaderboardsWindow, BackBaseWindow>
{
public:
    static constexpr int kTextTitle = 0;
    static constexpr int kTextBoard = 469; // + board: its name
    static constexpr int kTextSignedInAs = 472;
    static constexpr int kTextNoScore = 473;

    const IGameServicesRecords* records = nullptr; // borrowed; none: no board has a score

    LeaderboardsWindow() = default;
    LeaderboardsWindow(const LeaderboardsWindow& other) : eng::ComponentT<LeaderboardsWindow, BackBaseWindow>(other)
    {
        records = other.records;
    }

    void OnCreated() override;
    void OnInit() override; // reads the boards afresh
    void BackButtonClick() override { Close(); }
};

} // namespace m3
