#pragma once
#include <functional>
#include <string>
#include <vector>

#include "board/IMatchUi.h"
#include "board/MatchEnums.h"
#include "stage/MissionInfo.h"

namespace m3
{

class PlainText;

// The in-stage read-out until the full head-up display exists: moves, score and goals as one line, and the
// stage's end as a second line; a press after the end leaves the stage.
class PlainHud final : public IMatchUi
{
public:
    PlainText* status = nullptr; // borrowed; may be null (headless tests)
    PlainText* banner = nullptr;
    std::function<void(int score, int stars)> onClear; // the shell records the result
    std::function<void()> onFail;

    int moves = 0;
    int score = 0;
    std::vector<MissionInfo> goals;
    bool ended = false;

    void UI_Init() override;
    void ScoreUpdate(int s) override;
    void MoveCountSetting(int m) override;
    void MoveWarning() override;
    void MissionInit(const std::vector<MissionInfo>& list) override;
    void MissionUpdate(int slot, const MissionInfo& goal) override;
    void SetShuffling() override;
    void OnGameClear(int score, int stars) override;
    void OnGameFail(FailType why) override;
    [[nodiscard]] std::string StatusLine() const;

private:
    void Refresh();
};

} // namespace m3
