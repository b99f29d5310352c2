/*
 * Offers a swap of stars for two different boosters through the reward window. Open uses the
 * indices as given, so Draw must have filled them first. Opening costs nothing: the wallet is
 * charged in the callback that the reward window runs.
 */
#include "ui/windows/StarExchange.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void StarExchange::Draw(eng::IRandom& random, int& item0, int& item1)
{
    if (item0 < 0) item0 = random.Range(0, 3);
    // An item1 that is already set but equals item0 is replaced too. With item0 = 1 and item1 =
    // -1, a draw of 1 goes round again and a draw of 2 ends the loop.
    while (item1 < 0 || item1 == item0)
        item1 = random.Range(0, 3);
}

AdRewardWindow* StarExchange::Open(WindowManager& windows, int item0, int item1, std::function<void()> onTaken)
{
    auto* reward = windows.Open<AdRewardWindow>(WindowIds::ad_reward_window, true);
    if (!reward)
    {
        eng::LogInfo("ui", "no reward window: the star exchange keeps its stars");
        return nullptr;
    }
    // The reward window grants the two boosters; the stars are paid only once the player takes them.
    reward->SetItem(windows.LocalizeText(AdRewardWindow::kTitleText), windows.LocalizeText(AdRewardWindow::kInfoText),
                    AdRewardWindow::Booster(item0), AdRewardWindow::Booster(item1), 1, 1,
                    [onTaken = std::move(onTaken)](int, int, int)
                    {
                        if (auto paying = LevelFlow::Wallet())
                        {
                            // The exchange is counted only if the subtraction succeeds.
                            if (paying->SubStar(paying->GetMaxExchangesStar(), true, true))
                                paying->AddExchangesStar(1, true);
                            else
                                eng::LogWarn("ui", "star exchange: the stars were gone before it paid");
                        }
                        if (onTaken) onTaken();
                    });
    return reward;
}

} // namespace m3
