/*
 * Offers a way to go on after a failed attempt. SetUI stores the continue type and failure count
 * and picks one of three displays: free, by ad, or for coins. Click_Continue tests the same stage
 * limit and failure count again to decide how the continue is paid, so both methods must change
 * together. Continue closes the window and hands the stored type to the mission manager, while
 * giving up leads to the game over window.
 */
#include "ui/windows/GameContinueWindow.h"

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "core/IAdManager.h"
#include "core/IAnalytics.h"
#include "core/NumberFormat.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "stage/MatchDefine.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GameContinueWindow::OnCreated()
{
    m_title = TextPart("Panel/Ribbon/Title");
    m_infoTxt = TextPart("Panel/Info");
    m_nowgold = TextPart("CoinPanel/Count");
    m_continueGoldLabel = TextPart("Panel/ContinueButton/Price/Label");
    m_continuGold = Part("Panel/ContinueButton/Price");
    m_freeContinue = Part("Panel/ContinueButton/Free");
    m_adIcon = Part("Panel/ContinueButton/Free/AdIcon");
    m_keepPlay = TextPart("Panel/ContinueButton/Label");
    m_Endgame = TextPart("Panel/EndButton/Label");
    // The list is rebuilt so that an index equals the continue type's number. A missing picture is
    // stored as null and keeps the later ones in place.
    m_continueList.clear();
    for (int i = 0; i < kGameContinueTypeCount; ++i)
        m_continueList.push_back(Part("Panel/Offers/Offer" + std::to_string(i)));
    BindButton("Panel/ContinueButton", [this] { Click_Continue(); });
    BindButton("Panel/EndButton", [this] { Click_EndGame(); });
    BindButton("Panel/CloseButton", [this] { Click_EndGame(); });
}

// The layout path leads to the count text, so the panel is reached as its parent. Without the text
// there is no panel either.
eng::Object* GameContinueWindow::CoinPanel() const { return m_nowgold ? m_nowgold->GetObject().Parent() : nullptr; }

void GameContinueWindow::SetUI(GameContinueType continueType, int failCnt)
{
    m_continueType = continueType;
    m_failCnt = failCnt;
    // The first and second failures use price steps 1 and 2, and any other count uses step 3, so a
    // fifth failure costs the same as a third.
    m_continueGold = LevelFlow::BuyPriceAt(failCnt == 1 ? 1 : failCnt == 2 ? 2 : 3);
    const int stage = LevelFlow::StageIndex();
    if (m_title) m_title->SetText(Localize(kTitleText) + " " + std::to_string(stage));
    if (m_continueGoldLabel) m_continueGoldLabel->SetText(FormatN0(m_continueGold));
    if (m_nowgold)
    {
        const auto wallet = LevelFlow::Wallet();
        m_nowgold->SetText(wallet ? wallet->GetCoinSting() : "0");
    }
    if (m_Endgame) m_Endgame->SetText(Localize(kEndText));
    if (m_keepPlay) m_keepPlay->SetText(Localize(kKeepPlayText));
    // This is the starting display, with the free part on and the price off. The branches below
    // change it for free stages and for coin payment.
    WindowManager::SetActive(m_continuGold, false);
    for (std::size_t i = 0; i < m_continueList.size(); ++i)
        WindowManager::SetActive(m_continueList[i], static_cast<int>(i) == static_cast<int>(continueType));
    WindowManager::SetActive(m_freeContinue, true);
    if (eng::Object* free = m_freeContinue ? m_freeContinue->FindChild("Label") : nullptr)
        if (auto* t = free->Get<eng::UiText>()) t->SetText(Localize(kFreeText));

    const IAdManager* ads = LevelFlow::Ads();
    const bool adReady = ads && ads->IsAdRewardedReady();
    WindowManager::SetActive(m_adIcon, false);
    // Free stages reuse the price display with the word for free in it, overwriting the price set
    // above. The failure count plays no part here.
    if (stage <= MatchDefine::GameContinueFreeStageMax)
    {
        if (m_continueGoldLabel) m_continueGoldLabel->SetText(Localize(kFreeText));
        WindowManager::SetActive(m_continuGold, true);
        WindowManager::SetActive(m_freeContinue, false);
        WindowManager::SetActive(CoinPanel(), false);
    }
    else if (failCnt == 1)
    {
        // By ad when one is ready, else free; either way no coins are asked, so their panel stays hidden.
        WindowManager::SetActive(m_adIcon, adReady);
        WindowManager::SetActive(CoinPanel(), false);
    }
    else
    {
        WindowManager::SetActive(m_continuGold, true);
        WindowManager::SetActive(m_freeContinue, false);
        WindowManager::SetActive(CoinPanel(), true);
    }
    // The types are compared by number: Bomb_MovePlus and the values after it get the bomb text,
    // so the order of the enum matters.
    const bool bomb = static_cast<int>(continueType) >= static_cast<int>(GameContinueType::Bomb_MovePlus);
    if (m_infoTxt) m_infoTxt->SetText(Localize(bomb ? kInfoBombText : kInfoMovesText));
}

void GameContinueWindow::Continue()
{
    Close();
    if (MissionManager* missions = MissionManager::Instance()) missions->ContinueBonus(m_continueType);
}

void GameContinueWindow::Click_Continue()
{
    // While the close animation runs the buttons can still be clicked, and this check keeps a
    // second click from paying or continuing twice.
    if (IsClosing()) return;
    if (WindowManager* wm = Manager()) wm->PlaySound("play_click");
    const int stage = LevelFlow::StageIndex();
    if (stage <= MatchDefine::GameContinueFreeStageMax)
    {
        Continue();
        return;
    }
    if (m_failCnt == 1)
    {
        IAdManager* ads = LevelFlow::Ads();
        if (ads && ads->IsAdRewardedReady())
        {
            // The continue is applied from the ad's answer. An ad that was not watched to the end
            // leaves the window open with its offer unchanged.
            ads->ShowRewardedVideo("Continue",
                                   [this](bool watched)
                                   {
                                       if (watched) Continue();
                                   });
            return;
        }
        Continue(); // no ad to watch: the first continue is free
        return;
    }
    auto wallet = LevelFlow::Wallet();
    // The coins are taken before the continue is applied, and a failed subtraction falls through
    // to the shop like a balance that is too low.
    if (wallet && wallet->IsCoin(m_continueGold) && wallet->SubCoin(m_continueGold, true))
    {
        Continue();
        if (IAnalytics* analytics = IAnalytics::Instance())
            analytics->LogEvent_UseGold(LevelFlow::StageIndex(), "Continu", m_continueGold);
        return;
    }
    // Not enough coins: the shop opens on top and this offer waits for the player to come back.
    if (WindowManager* wm = Manager()) wm->Open(WindowIds::shop_window);
}

void GameContinueWindow::Click_EndGame()
{
    if (IsClosing()) return;
    // The manager is read once up front and used again after Close to open the next window.
    WindowManager* wm = Manager();
    if (wm)
    {
        wm->PlaySound("play_click");
        wm->PlaySound("buy");
    }
    Close();
    if (wm) wm->Open(WindowIds::game_over_window);
}

// The balance is refreshed only while the coin panel is on, since the free and ad displays ask for
// no coins.
void GameContinueWindow::nowGoldSetting()
{
    eng::Object* panel = CoinPanel();
    if (!panel || !panel->ActiveSelf() || !m_nowgold) return;
    if (const auto wallet = LevelFlow::Wallet()) m_nowgold->SetText(wallet->GetCoinSting());
}

// These queries read the active state of the layout parts themselves, so a missing part counts as
// not shown.
bool GameContinueWindow::PriceShown() const { return m_continuGold && m_continuGold->ActiveSelf(); }
bool GameContinueWindow::FreeShown() const { return m_freeContinue && m_freeContinue->ActiveSelf(); }
bool GameContinueWindow::CoinPanelShown() const
{
    const eng::Object* panel = CoinPanel();
    return panel && panel->ActiveSelf();
}
std::string GameContinueWindow::PriceText() const { return m_continueGoldLabel ? m_continueGoldLabel->Text() : ""; }

} // namespace m3
