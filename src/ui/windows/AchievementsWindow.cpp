/*
 * Fills the achievements screen with one row per ladder. OnInit takes each ladder's steps from the
 * table and the player's value from the save, and AchievementLadder::Of joins them with the
 * percentages in the borrowed records. The result gives the row its goal, count, unlocked tally
 * and bar. The rows are written only in OnInit, so a change made while the window is open shows at
 * the next opening.
 */
#include "ui/windows/AchievementsWindow.h"

#include <algorithm>
#include <string>

#include "core/NumberFormat.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/ServiceAchivement.h"
#include "core/TableDataManager.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/windows/IGameServicesRecords.h"

namespace m3
{

float AchievementLadder::Fill() const
{
    // The value can already exceed the goal while the platform still has the step locked, hence
    // the clamp: 30 of 50 gives 0.6, 70 of 50 gives 1. A ladder without a value falls through to
    // the share of steps, so 2 of 8 unlocked gives 0.25.
    if (next && value && *next > 0)
        return std::clamp(static_cast<float>(*value) / static_cast<float>(*next), 0.0f, 1.0f);
    return total > 0 ? static_cast<float>(unlocked) / static_cast<float>(total) : 0.0f;
}

AchievementLadder AchievementLadder::Of(GameManager::Achivenment kind, const std::vector<ServiceAchivement>& steps,
                                        const IGameServicesRecords* records, std::optional<int> value)
{
    AchievementLadder ladder;
    ladder.value = value;
    ladder.total = static_cast<int>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const std::string_view name = GameManager::AchievementName(kind, static_cast<int>(i));
        // A step without a name, or any step when there are no records, counts as locked. Only the
        // first locked step sets next, while later unlocked ones still add to the tally.
        const bool unlocked = records && !name.empty() && records->AchievementPercent(name) >= 100.0;
        if (unlocked)
            ++ladder.unlocked;
        else if (!ladder.next)
            ladder.next = steps[i].value;
    }
    return ladder;
}

std::optional<int> AchievementsWindow::PlayerValue(GameManager& game, GameManager::Achivenment kind)
{
    const GameData& data = game.m_GameData;
    switch (kind)
    {
    case GameManager::Achivenment::StageClear:
        // The current stage is not cleared yet, so stage 12 gives 11; the max keeps a stage of 0
        // from giving -1.
        return std::max(0, data.gameInfo.currentStage - 1);
    case GameManager::Achivenment::StartCollector:
        return data.gameAsset.MyStar;
    case GameManager::Achivenment::Score:
    {
        // The value is the best score of any single stage, not a sum. Stages without a record are
        // skipped, and without prefs the result is 0.
        int best = 0;
        if (game.prefs)
            for (int stage = 1; stage <= data.gameInfo.currentStage; ++stage)
                if (const auto record = GameData::SSD_Load(*game.prefs, stage))
                    best = std::max(best, record->m_bestScore);
        return best;
    }
    case GameManager::Achivenment::Combo:
        return std::nullopt;
    }
    return std::nullopt;
}

void AchievementsWindow::OnCreated()
{
    BindButton("Panel/CloseButton", [this] { Close(); });
}

void AchievementsWindow::OnInit()
{
    if (eng::UiText* title = TextPart("Panel/Ribbon/Title")) title->SetText(Localize(kTextTitle));
    if (eng::UiText* player = TextPart("Panel/Player"))
        player->SetText(records ? eng::Format(Localize(kTextSignedInAs), records->PlayerName()) : std::string{});
    GameManager* game = GameManager::Instance();
    for (std::size_t k = 0; k < kLadders; ++k)
    {
        // The row number k serves as ladder kind, table key, text offset and layout row name, so
        // all four must keep the same order.
        const auto kind = static_cast<GameManager::Achivenment>(k);
        const std::vector<ServiceAchivement>* steps =
            game && game->tables ? game->tables->GetAchivements(static_cast<int>(k)) : nullptr;
        const AchievementLadder ladder = AchievementLadder::Of(kind, steps ? *steps : std::vector<ServiceAchivement>{},
                                                               records, game ? PlayerValue(*game, kind) : std::nullopt);
        const std::string row = "Panel/Rows/Row" + std::to_string(k) + "/";
        const int i = static_cast<int>(k);
        if (eng::UiText* t = TextPart(row + "Name")) t->SetText(Localize(kTextLadder + i));
        if (eng::UiText* t = TextPart(row + "Goal"))
            t->SetText(ladder.next ? eng::Format(Localize(kTextGoal + i), FormatN0(*ladder.next))
                                   : Localize(kTextAllDone));
        // The shown value is capped at the goal, so 70 toward 50 reads "50 / 50".
        if (eng::UiText* t = TextPart(row + "Count"))
            t->SetText(ladder.next && ladder.value
                           ? FormatN0(std::min(*ladder.value, *ladder.next)) + " / " + FormatN0(*ladder.next)
                           : std::string{});
        if (eng::UiText* t = TextPart(row + "Unlocked/Text"))
            t->SetText(std::to_string(ladder.unlocked) + " / " + std::to_string(ladder.total));
        if (eng::UiImage* fill = ImagePart(row + "Bar/Fill")) fill->fillAmount = ladder.Fill();
    }
}

} // namespace m3
