#include "core/ClearBooking.h"

#include <algorithm>
#include <cstddef>

#include "core/GameData.h"
#include "core/PlayerAssetManager.h"
#include "core/SecurityPlayerPrefs.h"

namespace m3
{

int ClearBooking::StarsFor(long long score, long long scoreStar2, long long scoreStar3)
{
    return 1 + (score >= scoreStar2 ? 1 : 0) + (score >= scoreStar3 ? 1 : 0);
}

ClearBooking ClearBooking::Unbooked(const Request& clear)
{
    ClearBooking b;
    b.stage = clear.stage;
    b.nowScore = clear.score;
    b.starCnt = StarsFor(clear.score, clear.scoreStar2, clear.scoreStar3);
    return b;
}

ClearBooking ClearBooking::Book(GameData& data, SecurityPlayerPrefs& prefs, const Request& clear)
{
    ClearBooking b = Unbooked(clear);
    b.booked = true;

    StageSaveData& ssd = data.SSD_GetData(prefs, clear.stage);
    b.bestScore = ssd.m_bestScore;
    b.beforeStarCnt = ssd.m_bestStartCnt;
    // Every change below stays in memory until the one write at the end.
    ssd.SetBestScore(prefs, clear.score, false); // each keeps the better value
    ssd.SetBestStarCount(prefs, b.starCnt, false);
    ssd.SetFailCount(prefs, false, false);
    b.plays = ssd.TotalPlayCntPlus(prefs, false);
    b.clears = ssd.TotalClearCntPlus(prefs, false);
    b.bestStarCnt = ssd.m_bestStartCnt;
    if (clear.score > data.gameAchivenment.BestScore)
    {
        data.gameAchivenment.BestScore = clear.score;
        b.newBestOverall = true;
    }

    PlayerAssetManager wallet(data, prefs);
    b.beforeReservesCoin = wallet.GetReservesCoin();
    b.rewardStarList = kStarCoins;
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

    // The newest stage cleared opens the next one; a replay of an older stage, a play from the editor and the
    // last stage of the map open nothing.
    GameInfo& info = data.gameInfo;
    if (!clear.fromEditor && clear.stage == info.currentStage && clear.stage < clear.lastStage)
    {
        info.currentStage = clear.stage + 1;
        b.opensNext = true;
    }

    prefs.SetString(StageSaveData::KeyFor(clear.stage), ssd.ToJsonText());
    prefs.SetString(GameData::kKey, data.ToJsonText());
    b.saved = prefs.Save();
    return b;
}

} // namespace m3
