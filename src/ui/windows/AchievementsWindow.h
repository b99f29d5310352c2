#pragma once
#include <array>
#include <optional>
#include <vector>

#include "core/GameManager.h"
#include "ui/windows/BackBaseWindow.h"

namespace m3
{

class IGameServicesRecords;
struct ServiceAchivement;

// How far the player is along one achievement ladder.
struct AchievementLadder
{
    int unlocked = 0; // steps the platform has as unlocked
    int total = 0;
    std::optional<int> next;  // threshold of the first step still locked; none: every step is unlocked
    std::optional<int> value; // the player's value now, when the save keeps one (not for combos)

    // The bar: the value toward the next step, else the share of steps unlocked.
    [[nodiscard]] float Fill() const;
    // A ladder from its steps (the achievements table), the unlocked state of each and the player's value.
    [[nodiscard]] static AchievementLadder Of(GameManager::Achivenment kind,
                                              const std::vector<ServiceAchivement>& steps,
                                              const IGameServicesRecords* records, std::optional<int> value);
};

// The achievements screen of the game services: one row per ladder (stages cleared, stars collected, combos,
// clear scores) with its next goal, a progress bar and how many of its steps are unlocked.
class AchievementsWindow final : public eng::ComponentT<AchievementsWindow, BackBaseWindow>
{
public:
    static constexpr int kTextTitle = 1;
    static constexpr int kTextLadder = 460; // + ladder: its name
    static constexpr int kTextGoal = 464;   // + ladder: "Clear stage {0}" ...
    static constexpr int kTextAllDone = 468;
    static constexpr int kTextSignedInAs = 472;
    static constexpr std::size_t kLadders = 4;

    const IGameServicesRecords* records = nullptr; // borrowed; none: every step reads as locked

    AchievementsWindow() = default;
    AchievementsWindow(const AchievementsWindow& other) : eng::ComponentT<AchievementsWindow, BackBaseWindow>(other)
    {
        records = other.records;
    }

    void OnCreated() override;
    void OnInit() override; // reads the ladders afresh
    void BackButtonClick() override { Close(); }

    // The player's value on a ladder, from the save; none for combos, which the save does not keep.
    [[nodiscard]] static std::optional<int> PlayerValue(GameManager& game, GameManager::Achivenment kind);
};

} // namespace m3
