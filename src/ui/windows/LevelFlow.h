#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "core/PlayerAssetManager.h"

namespace m3
{

class BaseWindow;
class GameManager;
class IAdManager;
class MatchManager;

// What the level-flow windows read of the running game, each null or empty when it is not there (a test scene
// without a shell, a window opened off a stage).
namespace LevelFlow
{
[[nodiscard]] GameManager* Game();
[[nodiscard]] MatchManager* Match();
[[nodiscard]] std::optional<PlayerAssetManager> Wallet(); // the player's wallet with the shell's displays
[[nodiscard]] IAdManager* Ads();                          // the window manager's ad manager
// The medium rectangle at the bottom: hidden, or shown unless the player bought the ad-free state.
void BottomBanner(bool show);
[[nodiscard]] int StageIndex(); // the stage being played; 0 off a stage
// The price at position `pos` of the buy-price list; 0 (logged) when the table has no such row.
[[nodiscard]] int BuyPriceAt(int pos);
[[nodiscard]] bool InThreeMatch(); // the game state is the stage
// Closes the window, after an interstitial when one is due: the window's CloseCall then runs once the ad is gone.
void CloseAfterInterstitial(BaseWindow& window);
// The notice that no rewarded ad is ready (text 199), and a request for the next one.
void NoAdNotice();
// A rewarded ad for the placement, onResult told whether it was watched; with none ready, the no-ad notice instead.
void ShowRewardedOrNotice(std::string_view placement, std::function<void(bool watched)> onResult);
} // namespace LevelFlow

} // namespace m3
