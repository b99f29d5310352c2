#pragma once
#include <functional>
#include <optional>

#include "core/UI_Base.h"
#include "engine/scene/Component.h"

namespace eng
{
class Collider;
}

namespace m3
{

class GameManager;
class PlainText;
class TableDataManager;

// The shell's own texts, by id in the text table.
inline constexpr int kTextLoading = 675;        // "Loading"
inline constexpr int kTextLoadingPercent = 676; // "Loading {0}%"
inline constexpr int kTextWorldMapStage = 677;  // "World map: stage {0} - tap to play"

// The loading screen's root: a progress read-out; at its end the world map, or stage 1 on the first play.
class UI_Main final : public eng::ComponentT<UI_Main, UI_Base>, public ILoadingScreen
{
public:
    GameManager* game = nullptr;
    PlainText* label = nullptr;
    const TableDataManager* tables = nullptr; // the texts; before they load the bar shows its figure alone
    std::optional<int> startStage;            // --stage: go straight to this stage
    std::function<void()> onLoadingEnd;       // e.g. start the intro music
    int steps = 0;

    UI_Main() { m_GameState = GAMESTATE::Main; }
    void ProgressLoading() override;
    void ProgressState() override;
    void ProgressLoadingEnd() override;
};

// The world map's root: for now one line naming the next stage; a press anywhere plays it.
class UI_WorldMap final : public eng::ComponentT<UI_WorldMap, UI_Base>
{
public:
    GameManager* game = nullptr;
    PlainText* label = nullptr;
    const TableDataManager* tables = nullptr;

    UI_WorldMap() { m_GameState = GAMESTATE::WorldMap; }
    void StartUI() override;
    void OnPressBegin(const eng::PointerInfo&) override;
    [[nodiscard]] int NextStage() const;
};

} // namespace m3
