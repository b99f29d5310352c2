#include "ui/ShellRoots.h"

#include <string>

#include "core/GameManager.h"
#include "engine/scene/Pointer.h"
#include "ui/PlainText.h"

namespace m3
{

void UI_Main::ProgressLoading()
{
    steps = 0;
    if (label) label->SetText("Loading");
}

void UI_Main::ProgressState()
{
    ++steps;
    if (label) label->SetText("Loading " + std::to_string(std::min(100, steps * 25)) + "%");
}

void UI_Main::ProgressLoadingEnd()
{
    if (label) label->SetText("");
    if (onLoadingEnd) onLoadingEnd();
    if (!game) return;
    const bool first = game->m_GameData.gameOption.GamePlayFirst;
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
    return std::clamp(game->m_GameData.gameInfo.currentStage, 1, std::max(1, game->lastStage));
}

void UI_WorldMap::StartUI()
{
    if (label) label->SetText("World map: stage " + std::to_string(NextStage()) + " - press to play");
}

void UI_WorldMap::OnPressBegin(const eng::PointerInfo&)
{
    if (!game || !game->IsTouch) return;
    game->SetGameState(GAMESTATE::ThreeMatch);
    game->GameStart(NextStage());
}

} // namespace m3
