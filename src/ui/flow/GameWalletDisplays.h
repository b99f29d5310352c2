#pragma once
#include "core/IWalletDisplays.h"

namespace m3
{

class GameManager;
class UI_ThreeMatch;
class UI_WorldMap;
class WindowManager;

// The displays the wallet refreshes, as the game has them today: the world map's read-outs (through the map's
// services, which stand in for its top bar), the stage display's booster slots, and the result window's piggy bank
// while that window is shown.
class GameWalletDisplays final : public IWalletDisplays
{
public:
    explicit GameWalletDisplays(GameManager& game) : m_game(game) {}

    UI_WorldMap* map = nullptr;       // borrowed; may be null: no map read-outs
    WindowManager* windows = nullptr; // borrowed; may be null: no result window
    UI_ThreeMatch* hud = nullptr;     // borrowed; may be null: no booster slots

    [[nodiscard]] bool IsWorldMapState() const override;
    void UpdateAssets() override;
    // The bar has no count-up yet: the gain shows as the new total at once.
    void GoldSetting(int amount) override;
    void CashItemUpdate(int idx) override;
    void UpdateReservesCoin() override;

private:
    GameManager& m_game;
};

} // namespace m3
