/*
 * Two screen roots that lead the player into a stage. The loading root counts steps into a
 * percentage and at its end either starts a stage at once or switches to the world map, where a
 * press starts the next stage. Both set the ThreeMatch state before they call GameStart.
 */
#include "ui/ShellRoots.h"

#include <string>

#include "core/GameManager.h"
#include "core/TableDataManager.h"
#include "engine/scene/Pointer.h"
#include "ui/PlainText.h"

namespace m3
{
namespace
{

bool HasTexts(const TableDataManager* tables) { return tables && !tables->m_LocalizingData.empty(); }

// The text of id in the current language with its "{0}" replaced by value.
std::string Localized(const TableDataManager& tables, int id, const std::string& value = {})
{
    std::string text = tables.GetLocalizeText(id);
    // Only the first "{0}" is replaced; a text without one comes back unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

} // namespace

void UI_Main::ProgressLoading()
{
    steps = 0;
    // The save is loaded before the texts: until they are, the bar shows no words.
    if (label) label->SetText(HasTexts(tables) ? Localized(*tables, kTextLoading) : "");
}

void UI_Main::ProgressState()
{
    ++steps;
    if (!label) return;
    // Four steps fill the bar: the third shows 75, and a fifth still shows 100.
    const std::string percent = std::to_string(std::min(100, steps * 25));
    label->SetText(HasTexts(tables) ? Localized(*tables, kTextLoadingPercent, percent) : percent + "%");
}

void UI_Main::ProgressLoadingEnd()
{
    if (label) label->SetText("");
    if (onLoadingEnd) onLoadingEnd();
    if (!game) return;
    const bool first = game->m_GameData.gameOption.GamePlayFirst;
    // A given startStage wins even on the first play; without one, the first play opens stage 1.
    if (startStage || first)
    {
        game->SetGameState(GAMESTATE::ThreeMatch);
        game->GameStart(startStage.value_or(1));
        return;
    }
    game->SetGameState(GAMESTATE::WorldMap);
}

int UI_WorldMap::NextStage() const
{
    if (!game) return 1;
    // The inner max keeps the upper bound at 1 or more, as clamp needs: a lastStage of 0 gives 1,
    // and currentStage 31 with lastStage 30 gives 30.
    return std::clamp(game->m_GameData.gameInfo.currentStage, 1, std::max(1, game->lastStage));
}

void UI_WorldMap::StartUI()
{
    if (!label) return;
    const std::string stage = std::to_string(NextStage());
    label->SetText(HasTexts(tables) ? Localized(*tables, kTextWorldMapStage, stage) : stage);
}

void UI_WorldMap::OnPressBegin(const eng::PointerInfo&)
{
    if (!game || !game->IsTouch) return;
    game->SetGameState(GAMESTATE::ThreeMatch);
    game->GameStart(NextStage());
}

} // namespace m3
