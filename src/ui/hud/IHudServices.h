#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/FreeBox.h"
#include "core/FreeBoxDraw.h"

namespace m3
{

class IAdManager;

// What the booster bar, the pause button and the ad button ask of the game around the head-up display: the
// player's booster stock and slot locks, and the windows they open; the reward box asks for its prize table and
// its gift window. The shell wires the real wallet and window
// manager; tests record the calls.
class IHudServices
{
public:
    virtual ~IHudServices() = default;

    [[nodiscard]] virtual int GetItemCount(int item) const = 0; // booster stock; -1 outside 0..2
    [[nodiscard]] virtual bool SubItem(int item, int n) = 0;    // takes n from the stock and saves; false: refused
    [[nodiscard]] virtual bool IsCovered(int item) const = 0;   // the slot is still locked
    virtual void SetItemCover(int item, bool covered) = 0;      // changes the lock; saved
    [[nodiscard]] virtual bool IsAdFree() const = 0;
    [[nodiscard]] virtual IAdManager* Ads() const = 0; // may be null: no ads at all
    // A window over the board locks its touches: the display must not hand them back while one is shown.
    [[nodiscard]] virtual bool WindowLocksTouch() const = 0;

    virtual void OpenPauseWindow() = 0;
    virtual void OpenItemBuyWindow(int item) = 0; // sells booster `item`
    virtual void OpenNotice(int textId) = 0;      // a notice with no action
    // The two-button question (title, body, count, icon sprite name); ok runs on its OK button.
    virtual void OpenTwoButton(int titleId, int bodyId, int count, const std::string& icon,
                               std::function<void()> ok) = 0;
    // The one-button notice with an icon; ok runs on its button.
    virtual void OpenOneButton(int titleId, int bodyId, int count, const std::string& icon,
                               std::function<void()> ok) = 0;

    // The reward box's prize rows ("Table/05_freeBox"); the draw writes their running sums. Null: no table.
    [[nodiscard]] virtual std::vector<FreeBox>* FreeBoxRows() = 0;
    // The gift window of the reward box: the coins to take, and the prize a rewarded ad adds.
    virtual void OpenRewardBox(int coins, const FreeBoxPrize& prize) = 0;
};

} // namespace m3
