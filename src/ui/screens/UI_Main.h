#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "core/UI_Base.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{
class UiImage;
}

namespace m3
{

class GameManager;
class StageItemManager;
class TableDataManager;
class TextLocalization;

// The loading screen's root: a bar that the start-up sequence advances step by step; at its end the world map,
// or stage 1 on the first play. Its screen is the layout "ui/UI_Main".
class UI_Main final : public eng::ComponentT<UI_Main, UI_Base>, public ILoadingScreen
{
public:
    // The loading screen of the bound context's scene; null when none.
    [[nodiscard]] static UI_Main* Instance();

    // Wiring (borrowed; any may be null).
    GameManager* game = nullptr;
    StageItemManager* stageList = nullptr;
    eng::UiImage* Progress_bar = nullptr; // filled image
    eng::ObjectHandle Progress_barbg;     // the bar's background (the bar lies on it)
    eng::ObjectHandle screen;             // the layout's screen, shown with the root
    std::optional<int> startStage;        // --stage: straight to this stage
    std::function<void()> onLoadingEnd;   // starts the intro music
    std::function<void(std::string_view clip)> sound;
    TextLocalization* label = nullptr;        // "Loading": shown once the text table is in
    const TableDataManager* tables = nullptr; // the save loads before the texts: until then the bar has no words

    int m_MaxProcess = 10; // steps of a full bar
    int m_Process = 0;     // steps done

    UI_Main() { m_GameState = GAMESTATE::Main; }
    void ProgressLoading() override;
    void ProgressState() override;
    void ProgresstxtDisplay() {} // the loading screen shows no step texts
    void ProgressLoadingEnd() override;
    void ChanageState();
    [[nodiscard]] float Fill() const; // the bar's fill now
    [[nodiscard]] bool BarShown() const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    void ShowBar(bool on);
    void ShowLabel();
    void ShowScreen(bool on);
    float m_fill = 0.0f;
};

} // namespace m3
