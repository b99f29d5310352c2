/*
 * Books a stage clear in one pass: it reads the old stage record, works out stars and rewards
 * against it, then updates the stage record, the wallet and the overall best. The returned
 * snapshot keeps the before and after values side by side, so a window can animate the change. The
 * order matters, because every reward depends on the star count held before this clear.
 */
#include "ui/windows/ClearBooking.h"

#include <algorithm>

#include "core/GameData.h"
#include "core/PlayerAssetManager.h"

namespace m3
{

int ClearBooking::StarsFor(int score, long long scoreStar2, long long scoreStar3)
{
    return 1 + (score >= scoreStar2 ? 1 : 0) + (score >= scoreStar3 ? 1 : 0);
}

ClearBooking ClearBooking::Book(GameData& data, SecurityPlayerPrefs& prefs, int stage, int score, long long scoreStar2,
                                long long scoreStar3)
{
    ClearBooking b;
    StageSaveData& ssd = data.SSD_GetData(prefs, stage);
    // ssd is a reference into the save data, so the old bests are copied out before the setters
    // below overwrite them.
    b.bestScore = ssd.m_bestScore;
    b.beforeStarCnt = ssd.m_bestStartCnt;
    b.nowScore = score;
    b.starCnt = StarsFor(score, scoreStar2, scoreStar3);
    ssd.SetBestScore(prefs, score, false); // each keeps the better value
    ssd.SetBestStarCount(prefs, b.starCnt, false);
    (void)ssd.Save(prefs);
    b.bestStarCnt = ssd.m_bestStartCnt;
    if (score > data.gameAchivenment.BestScore)
    {
        data.gameAchivenment.BestScore = score;
        b.newBestOverall = true;
    }

    PlayerAssetManager wallet(data, prefs);
    b.beforeReservesCoin = wallet.GetReservesCoin();
    b.rewardStarList = kStarCoins;
    // With 1 star before and 3 now, the list becomes {0, 10, 15}: 25 coins are paid and 2 stars
    // are new.
    for (int i = 0; i < std::min(b.beforeStarCnt, 3); ++i)
        b.rewardStarList[static_cast<std::size_t>(i)] = 0;
    for (int i = 0; i < b.starCnt; ++i)
        b.totalRewardGold += b.rewardStarList[static_cast<std::size_t>(i)];
    wallet.AddCoin(b.totalRewardGold, false);
    if (b.starCnt > b.beforeStarCnt)
    {
        b.newStars = b.starCnt - b.beforeStarCnt;
        wallet.AddStar(b.newStars, false);
        wallet.AddReservesCoin(PlayerAssetManager::RESERVES_COIN * b.newStars, false);
    }
    // One write for the wallet, the new stars and the overall best, after all of them are in.
    (void)data.SaveData(prefs);
    return b;
}

} // namespace m3
