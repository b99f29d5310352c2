/*
 * Shows the player's name and the best score on three boards, read from the borrowed records each
 * time OnInit runs. Row number, kBoards entry and name text share one index, so their orders must
 * agree. Without records the name is blank.
 */
#include "ui/windows/LeaderboardsWindow.h"

#include <array>
#include <string>
#include <string_view>

#include "core/NumberFormat.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/UiText.h"
#include "ui/windows/IGameServicesRecords.h"

namespace m3
{
namespace
{

constexpr std::array<std::string_view, 3> kBoards{"leaderboard_high_score", "leaderboard_best_stage",
                                                  "leaderboard_star_collector"};

} // namespace

void LeaderboardsWindow::OnCreated()
{
    BindButton("Panel/CloseButton", [this] { Close(); });
}

void LeaderboardsWindow::OnInit()
{
    if (eng::UiText* title = TextPart("Panel/Ribbon/Title")) title->SetText(Localize(kTextTitle));
    if (eng::UiText* player = TextPart("Panel/Player"))
        player->SetText(records ? eng::Format(Localize(kTextSignedInAs), records->PlayerName()) : std::string{});
    for (std::size_t i = 0; i < kBoards.size(); ++i)
    {
        const std::string row = "Panel/Rows/Row" + std::to_string(i) + "/";
        // Row 2 uses text 469 + 2 = 471; the next id, 472, is already kTextSignedInAs.
        if (eng::UiText* t = TextPart(row + "Name")) t->SetText(Localize(kTextBoard + static_cast<int>(i)));
        // A stored best of 0 is still printed as a number; only an absent one gives the no-score
        // text.
        const std::optional<std::int64_t> best = records ? records->BestScore(kBoards[i]) : std::nullopt;
        if (eng::UiText* t = TextPart(row + "Best")) t->SetText(best ? FormatN0(*best) : Localize(kTextNoScore));
    }
}

} // namespace m3
