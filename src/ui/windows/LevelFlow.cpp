/*
 * Gives the level-flow windows one place to reach the game, the stage, the wallet and the ads,
 * with a fallback where one is absent. The managers are looked up again on each call, so nothing
 * is cached between scenes. The ad helpers build on Ads() and still close the window or try to
 * show a notice when there is no ad to play.
 */
#include "ui/windows/LevelFlow.h"

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3::LevelFlow
{

GameManager* Game() { return GameManager::Instance(); }

MatchManager* Match() { return MatchManager::Instance(); }

std::optional<PlayerAssetManager> Wallet()
{
    GameManager* gm = Game();
    if (!gm || !gm->prefs) return std::nullopt;
    return PlayerAssetManager(gm->m_GameData, *gm->prefs, gm->walletDisplays);
}

IAdManager* Ads()
{
    WindowManager* wm = WindowManager::instance();
    return wm ? wm->ads : nullptr;
}

void BottomBanner(bool show)
{
    IAdManager* ads = Ads();
    if (!ads) return;
    if (!show)
    {
        // Hiding skips the ad-free check, so a banner already up can still be removed after that
        // purchase.
        ads->Banner_Bottom_Hide();
        return;
    }
    const GameManager* gm = Game();
    if (!(gm && gm->m_GameData.IsAdFree())) (void)ads->Banner_Bottom_Show();
}

int StageIndex()
{
    const MatchManager* mm = Match();
    return mm ? mm->m_StageIndex : 0;
}

int BuyPriceAt(int pos)
{
    const TableDataManager* tables = TableDataManager::Instance();
    // With 5 rows, positions 0 to 4 are valid; -1 and 5 both give the logged 0.
    if (!tables || pos < 0 || static_cast<std::size_t>(pos) >= tables->m_buyprice.size())
    {
        eng::LogWarn("ui", "no buy price at position " + std::to_string(pos) + "; 0 used");
        return 0;
    }
    return tables->m_buyprice[static_cast<std::size_t>(pos)].buyprice;
}

bool InThreeMatch()
{
    const GameManager* gm = Game();
    return gm && gm->GetGameState() == GAMESTATE::ThreeMatch;
}

void CloseAfterInterstitial(BaseWindow& window)
{
    IAdManager* ads = Ads();
    if (ads && ads->IsInterstitial())
    {
        // The callback keeps a reference, so the window must outlive the ad.
        ads->ShowInterstitial([&window] { window.Close(); });
        return;
    }
    window.Close();
}

void NoAdNotice()
{
    if (WindowManager* wm = WindowManager::instance())
        if (auto* notice = wm->Open<NoticeWindow>(WindowIds::notice_window, true))
            notice->notice_setting(wm->LocalizeText(199), {});
    if (IAdManager* ads = Ads()) ads->LoadRewardedVideo();
}

// With no ad ready onResult is dropped uncalled, so a caller must not wait for it.
void ShowRewardedOrNotice(std::string_view placement, std::function<void(bool watched)> onResult)
{
    IAdManager* ads = Ads();
    if (!ads || !ads->IsAdRewardedReady())
    {
        NoAdNotice();
        return;
    }
    ads->ShowRewardedVideo(placement, std::move(onResult));
}

} // namespace m3::LevelFlow
