#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "core/UI_Base.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/screens/IWorldMapBar.h"
#include "ui/screens/IWorldMapServices.h"

namespace m3
{

class GameManager;
class StageItemManager;
class TimeManager;

// The world map's root: on each visit at most one automatic pop-up (hot-time gift, daily reward, ad-free offer,
// rating prompt, the first that applies), then the read-outs and the music. Its screen is the layout
// "ui/UI_WorldMap" with the stage list.
class UI_WorldMap final : public eng::ComponentT<UI_WorldMap, UI_Base>
{
public:
    static constexpr int kRateStageMax = 100; // no rating prompt from this many cleared stages on

    // The world map of the bound context's scene; null when none.
    [[nodiscard]] static UI_WorldMap* Instance();

    // Wiring (borrowed; any may be null).
    GameManager* game = nullptr;
    TimeManager* time = nullptr;
    IWorldMapServices* services = nullptr;
    IWorldMapBar* bar = nullptr; // the top bar
    StageItemManager* stageList = nullptr;
    eng::ObjectHandle screen; // the layout's screen, shown with the root
    std::function<void(std::string_view clip)> playBgm;

    // Set by the result window's next-level button: the next visit skips the pop-ups (and clears it).
    bool isNextLevel = false;

    UI_WorldMap() { m_GameState = GAMESTATE::WorldMap; }
    void StartUI() override;
    void EndUI() override {}
    void UpdateUI();
    void OnActivated() override;
    void OnDeactivated() override;

    // What the last visit opened: "hot time" is asked of the time service, the others are windows.
    enum class VisitPopup : unsigned char
    {
        None,
        HotTime,
        DailyReward,
        AdFree,
        Rate
    };
    [[nodiscard]] VisitPopup LastVisitPopup() const { return m_lastPopup; }

private:
    void ShowScreen(bool on);
    void OfferVisitPopup();              // the first pop-up that applies, if any
    eng::Routine OfferOnceTimeIsKnown(); // the same once the time service is done with its start
    VisitPopup m_lastPopup = VisitPopup::None;
};

} // namespace m3
