/*
 * Puts the game and the window manager behind the interface that the head-up display calls,
 * keeping no state beyond the two references.
 */
#pragma once
#include "ui/hud/IHudServices.h"

namespace m3
{

class GameManager;
class WindowManager;

// The head-up display's way to the wallet, the save record and the windows.
class HudServices final : public IHudServices
{
public:
    // Both arguments are kept as references, so they must outlive this object.
    HudServices(GameManager& game, WindowManager& windows) : m_game(game), m_windows(windows) {}

    [[nodiscard]] int GetItemCount(int item) const override;
    [[nodiscard]] bool SubItem(int item, int n) override;
    [[nodiscard]] bool IsCovered(int item) const override;
    void SetItemCover(int item, bool covered) override;
    [[nodiscard]] bool IsAdFree() const override;
    [[nodiscard]] IAdManager* Ads() const override; // the window manager's
    [[nodiscard]] bool WindowLocksTouch() const override;
    void OpenPauseWindow() override;
    void OpenItemBuyWindow(int item) override;
    void OpenNotice(int textId) override;
    // The window takes over ok; if the window does not open, ok is dropped without being called.
    void OpenTwoButton(int titleId, int bodyId, int count, const std::string& icon, std::function<void()> ok) override;
    void OpenOneButton(int titleId, int bodyId, int count, const std::string& icon, std::function<void()> ok) override;
    // Null when neither the game nor the global instance supplies tables.
    [[nodiscard]] std::vector<FreeBox>* FreeBoxRows() override; // the loaded table's
    void OpenRewardBox(int coins, const FreeBoxPrize& prize) override;

private:
    GameManager& m_game;
    WindowManager& m_windows;
};

} // namespace m3
