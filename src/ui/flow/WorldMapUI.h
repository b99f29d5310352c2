#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "ui/screens/IWorldMapBar.h"

namespace eng
{
class Object;
class Scene;
class UiLayouts;
class UiText;
struct UiContext;
} // namespace eng

namespace m3
{

class GameManager;
class WindowManager;

// The world map's top bar, from the layout "ui/WorldMapUI": the coins (with the count-up after a gain) and the
// shop button beside them with its hot-time mark, the stars with the star exchange, the piggy bank, and the
// remove-ads button for a player who still sees ads. It opens windows and pays from the wallet, which the map
// screen itself may not, so it lives here and the map drives it through IWorldMapBar.
class WorldMapUI final : public eng::ComponentT<WorldMapUI>, public IWorldMapBar
{
public:
    static constexpr std::string_view kPath = "ui/WorldMapUI";
    static constexpr int kCountingSize = 40; // the coin text while it counts up
    static constexpr int kRestSize = 30;

    // The bar of the bound context's scene; null when none.
    [[nodiscard]] static WorldMapUI* Instance();
    // Makes the bar from its layout under parent (shown with it) and binds its buttons. Null (logged) when the
    // layout cannot be made.
    [[nodiscard]] static WorldMapUI* Build(eng::Scene& scene, const eng::UiLayouts& layouts, eng::Object* parent,
                                           eng::UiContext* ui);

    // Wiring (borrowed; each may be null).
    GameManager* game = nullptr;
    WindowManager* windows = nullptr;
    std::function<void(std::string_view clip)> sound;
    eng::IRandom* random = nullptr; // the exchange's draws; null: the bar's own source

    // Parts of the layout (borrowed).
    eng::UiText* m_myCoin = nullptr;
    eng::UiText* m_myStar = nullptr;
    eng::UiText* m_reservesCoin = nullptr;
    eng::Object* m_reserveGoinTween = nullptr; // pulses while the piggy bank is full
    eng::Object* m_statGiftTween = nullptr;    // pulses while an exchange is possible
    eng::Object* m_shopIconTween = nullptr;    // pulses while the shop's hot-time mark shows
    eng::Object* m_shopEventIcon = nullptr;
    eng::Object* m_adRemoveBtn = nullptr;

    int m_exchangesItme0 = -1; // the exchange's boosters, kept until it is taken
    int m_exchangesItme1 = -1;
    int m_addedCoin = 0;
    int m_nowCoin = 0;
    int m_moveGab = 0;

    WorldMapUI() = default;
    WorldMapUI(const WorldMapUI& other) : eng::ComponentT<WorldMapUI>(other) {}
    WorldMapUI& operator=(const WorldMapUI&) = delete;

    void OnActivated() override { UpdateAdRemoveBtn(); }
    void OnDeactivated() override; // a count-up stops with the map: the text rests until the next visit

    // IWorldMapBar
    void UpdateAssets() override;
    void ShopEvent(bool bCheck) override;
    void SetBackground(int stageIndex) override { (void)stageIndex; } // the map has one backdrop

    void UpdateAdRemoveBtn(); // shown unless the player is ad-free
    // A gain the wallet already holds: the coin text counts up to the new total from the one before.
    void GoldSetting(int rewardmoney);

    // Buttons.
    void OnClickCoinPlus();
    void OnClickExchangesStar();
    void OnClickAdRmove();
    void OnClickReservesCoin();

private:
    void Play(std::string_view clip) const;
    eng::RoutineId m_countUp;
    eng::SeededRandom m_ownRandom{29};
};

} // namespace m3
