#pragma once
#include "core/IWalletDisplays.h"

namespace m3
{

class GameManager;
class UI_ThreeMatch;
class WindowManager;
class WorldMapUI;

// The displays the wallet refreshes: the world map's top bar, the stage display's booster slots, and the result
// window's piggy bank while that window is shown.
class GameWalletDisplays final : public IWalletDisplays
{
public:
    explicit GameWalletDisplays(GameManager& game) : m_game(game) {}

    WorldMapUI* bar = nullptr;        // borrowed; may be null: no map read-outs
    WindowManager* windows = nullptr; // borrowed; may be null: no result window
    UI_ThreeMatch* hud = nullptr;     // borrowed; may be null: no booster slots

    [[nodiscard]] bool IsWorldMapState() const override;
    void UpdateAssets() override;
    void GoldSetting(int amount) override; // the bar counts the gain up
    void UpdateAdRemoveBtn() override;
    void CashItemUpdate(int idx) override;
    void UpdateReservesCoin() override;

private:
    GameManager& m_game;
};

} // namespace m3
