// Sections: set-up | showing the booking | star animation | buttons | offers
#include "ui/windows/GameResultWindow.h"
#include "core/NumberFormat.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/IAnalytics.h"
#include "core/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/screens/StageItemManager.h"
#include "ui/screens/UI_WorldMap.h"
#include "ui/widgets/ButtonControl.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/ResultStarAni.h"
#include "ui/windows/StarExchange.h"
#include "ui/windows/WindowManager.h"

namespace m3
{
namespace
{

std::string Thousands(long long v) { return FormatN0(v); }

// A missing object or one without a RectTransform gives the origin, so callers can pass layout
// parts without checking them first.
eng::Vec2 Anchored(const eng::Object* o)
{
    const eng::RectTransform* rt = o ? o->Get<eng::RectTransform>() : nullptr;
    return rt ? rt->AnchoredPosition() : eng::Vec2{};
}

void SetAnchored(eng::Object* o, eng::Vec2 p)
{
    if (eng::RectTransform* rt = o ? o->Get<eng::RectTransform>() : nullptr) rt->SetAnchoredPosition(p);
}

} // namespace

// ---- Set-up --------------------------------------------------------------------------------------------------

void GameResultWindow::OnCreated()
{
    m_back = ImagePart("Panel");
    m_titleTxt = TextPart("Panel/Ribbon/Title");
    m_myScore = TextPart("Panel/Score");
    m_rewardGold = TextPart("Panel/RewardGold/Label");
    m_ad = Part("Ad");
    m_adGoldBtn = Part("Panel/AdGoldButton");
    m_adItemBtn = Part("Panel/AdItemButton");
    m_adItemCoolLabel = TextPart("Panel/AdItemButton/Cool");
    m_ReservesCoinBtn = Part("Panel/ReservesCoinButton");
    m_reservesCoinLabel = TextPart("Panel/ReservesCoinButton/Label");
    // The pulse uses the button object itself, so scaling it also scales the button's label.
    m_reservesCoinTween = m_ReservesCoinBtn;
    m_starLabel = TextPart("Panel/StarButton/Label");
    m_statGiftTween = Part("Panel/StarButton");
    m_resultStar.clear();
    m_effectStar.clear();
    m_moveCoin.clear();
    // Star, sparkle and coin i share index i - 1 in the three lists. Missing parts are stored as
    // null to keep the lists aligned, which is why later code checks both the range and the
    // pointer.
    for (int i = 1; i <= 3; ++i)
    {
        const std::string star = "Panel/Stars/Star" + std::to_string(i);
        eng::Object* s = Part(star);
        m_resultStar.push_back(s);
        m_effectStar.push_back(Part(star + "Sparkle"));
        m_moveCoin.push_back(Part("Panel/Coins/Coin" + std::to_string(i)));
        // The added component gets a pointer back to this window, through which the star's clip
        // events can reach it.
        if (s) s->Add<ResultStarAni>().m_gameresultpop = this;
    }
    // FlyCoin moves the coins away from their places, so the layout positions are remembered here
    // for OnInit to restore.
    m_moveCoinPos.clear();
    for (eng::Object* c : m_moveCoin)
        m_moveCoinPos.push_back(Anchored(c));
    BindButton("Panel/NextButton", [this] { nextlevelclick(); });
    BindButton("Panel/ReplayButton", [this] { restartclick(); });
    BindButton("Panel/CloseButton", [this] { PlayExit(); });
    BindButton("Panel/StarButton", [this] { OnClickExchangesStar(); });
    BindButton("Panel/AdGoldButton", [this] { OnClickAdGold(); });
    BindButton("Panel/AdItemButton", [this] { OnClickAdItem(); });
    BindButton("Panel/ReservesCoinButton", [this] { OnClickReservesCoin(); });
}

// ---- Showing the booking -------------------------------------------------------------------------------------

void GameResultWindow::OnInit()
{
    // The same window object is used for every result, so the state of the last showing is cleared
    // first, including a press that was still waiting for the stars.
    m_aniEnd = false;
    onAniEndEvent = nullptr;
    if (m_adItemCoolLabel) m_adItemCoolLabel->GetObject().SetActive(false);
    addgold = m_totalRewardGold = m_nowCnt = nowgold = 0;
    m_nextLevelClick = false;
    m_beforeReservesCoin = 0;
    const int stage = LevelFlow::StageIndex();
    // The table has "Stage"; the title reads the same as the goals and continue windows.
    if (m_titleTxt) m_titleTxt->SetText(Localize(39) + " " + std::to_string(stage));
    if (m_rewardGold) m_rewardGold->SetText("+0");
    const std::pair<const char*, std::string> labels[] = {{"Panel/ScoreCaption", Localize(408)},
                                                          {"Panel/NextButton/Label", Localize(23)},
                                                          {"Panel/ReplayButton/Label", Localize(411)},
                                                          {"Panel/AdGoldButton/Label", "+150"}};
    for (const auto& [path, text] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(text);
    for (eng::Object* s : m_resultStar)
        WindowManager::SetActive(s, false);
    for (std::size_t i = 0; i < m_moveCoin.size(); ++i)
        if (m_moveCoin[i])
        {
            // A flight left over from the last showing is stopped before the coin is put back,
            // otherwise it would go on writing the coin's position.
            GetScene().Tweens().KillTarget(m_moveCoin[i]->Key());
            SetAnchored(m_moveCoin[i], m_moveCoinPos[i]);
            m_moveCoin[i]->SetActive(false);
        }
    for (eng::Object* e : m_effectStar)
        WindowManager::SetActive(e, false);
    m_flights = 0;
    // Zeros fill the window first, so no value of the previous stage stays visible.
    Show(ClearBooking::Unbooked({stage, 0, 0, 0, 0, false}));
}

void GameResultWindow::Show(const ClearBooking& booking)
{
    m_booking = booking;
    const int stage = booking.stage;
    const int score = booking.nowScore;
    // The manager is fetched only for a booked clear. With a null gm the whole block of
    // leaderboard and achievement reports below is skipped.
    GameManager* gm = booking.booked ? LevelFlow::Game() : nullptr;
    // The animation works on these copies, and some of them change later: m_totalRewardGold grows
    // with the ad offers and m_beforeReservesCoin with each coin that lands.
    m_bestScore = m_booking.bestScore;
    m_beforeStarCnt = m_booking.beforeStarCnt;
    m_nowScore = m_booking.nowScore;
    m_starCnt = m_booking.starCnt;
    m_bestStarCnt = m_booking.bestStarCnt;
    m_rewardStarList = m_booking.rewardStarList;
    m_totalRewardGold = m_booking.totalRewardGold;
    m_beforeReservesCoin = m_booking.beforeReservesCoin;
    if (m_myScore) m_myScore->SetText(Thousands(m_nowScore));
    if (gm)
    {
        if (m_booking.newBestOverall) gm->Service_LeaderBoardUpdate(GameManager::LeaderBoard::BestScore, score);
        if (m_booking.newStars > 0)
        {
            const int stars = gm->m_GameData.gameAsset.MyStar;
            gm->Service_AchivenmentCompare(GameManager::Achivenment::StartCollector, stars);
            gm->Service_LeaderBoardUpdate(GameManager::LeaderBoard::StartCollector, stars);
        }
        // The newest stage cleared is the one before the current stage, or the map's last stage once cleared:
        // the current stage never passes it.
        const int current = gm->m_GameData.gameInfo.currentStage;
        // With currentStage 13, a clear of stage 12 is reported because 12 + 1 = 13, while a
        // replay of stage 5 is not. The second test covers the last stage, where currentStage
        // stays equal to it.
        if (stage + 1 == current || (stage == gm->lastStage && current == gm->lastStage))
        {
            gm->Service_LeaderBoardUpdate(GameManager::LeaderBoard::BsetStage, stage);
            gm->Service_AchivenmentCompare(GameManager::Achivenment::StageClear, stage);
        }
    }
    // The label starts from the amount before this clear, although the booking holds the additions
    // already. FlyCoin raises it coin by coin, so showing the wallet's amount here would count
    // them twice.
    ReservesLabel(m_beforeReservesCoin);
    const bool full = m_beforeReservesCoin >= PlayerAssetManager::RESERVES_COIN_MAX;
    Pulse(m_reservesCoinTween, m_booking.newStars > 0 && full);

    const bool paid = m_totalRewardGold > 0;
    const TimeManager* time = TimeManager::Instance();
    // Both ad offers need a clear that paid coins, so a replay without new stars leaves them
    // disabled. The gift also has to be past its cool-down.
    SetButton(m_adGoldBtn, paid);
    SetButton(m_adItemBtn, paid && !(time && time->IsAdGiftCoolTime()));
    if (m_back)
        if (eng::RectTransform* rt = m_back->GetObject().Get<eng::RectTransform>())
            rt->SetSizeDelta({rt->SizeDelta().x, kBackHeight});
    WindowManager::SetActive(m_ad, false);
    LevelFlow::BottomBanner(true);
    UpdateAssets();
}

void GameResultWindow::OnActivated()
{
    // The base call runs OpenCall before the routines start. FirstStar begins with a wait, which
    // leaves OnInit time to reset the star count before the first star appears.
    BackBaseWindow::OnActivated();
    if (IAdManager* ads = LevelFlow::Ads()) ads->Banner_Top_Hide();
    StartRoutine(FirstStar());
    StartRoutine(CoolDown());
}

void GameResultWindow::OnDeactivated()
{
    // The base call runs CloseCall, which may start another stage or end the game. The stage
    // number and the granted flag are therefore taken before it, so that the event describes the
    // result just shown.
    const int stage = LevelFlow::StageIndex(); // read before the close call moves the game on
    const bool granted = nowgold > 0;
    BackBaseWindow::OnDeactivated();
    if (IAnalytics* analytics = IAnalytics::Instance(); analytics && granted)
        analytics->LogEvent_AdLocation(stage, "AdditionalCoin_Validate");
    LevelFlow::BottomBanner(false);
}

void GameResultWindow::ReservesLabel(int value)
{
    if (!m_reservesCoinLabel) return;
    // A full piggy bank shows just the maximum. Below it the amount and the maximum stand on two
    // lines, and a value above the maximum is never displayed.
    if (value >= PlayerAssetManager::RESERVES_COIN_MAX)
        m_reservesCoinLabel->SetText(Thousands(PlayerAssetManager::RESERVES_COIN_MAX));
    else
        m_reservesCoinLabel->SetText(Thousands(value) + "\n/" + Thousands(PlayerAssetManager::RESERVES_COIN_MAX));
}

void GameResultWindow::Pulse(eng::Object* o, bool on)
{
    if (!o) return;
    eng::TweenRunner& tweens = GetScene().Tweens();
    const std::uint64_t key = o->Key() + 7; // the pulse's own target, apart from presses and pops
    // The old pulse is stopped and the scale reset before a new one starts. Repeated calls
    // therefore don't stack, and switching the pulse off doesn't leave the object enlarged.
    tweens.KillTarget(key);
    o->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (on) tweens.Play(eng::ScaleTo(*o, 1.08f, 0.4f).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(key));
}

void GameResultWindow::SetButton(eng::Object* button, bool enabled)
{
    if (!button) return;
    // Clicks and looks are switched separately, so both are set here to keep them in step.
    // BtnDisableSet receives the enabled flag as it is, not inverted.
    if (auto* b = button->Get<eng::Button>()) b->SetInteractable(enabled);
    if (auto* look = button->Get<ButtonControl>()) look->BtnDisableSet(enabled);
}

// A missing button, or an object without a Button component, counts as disabled.
bool GameResultWindow::AdGoldEnabled() const
{
    const auto* b = m_adGoldBtn ? m_adGoldBtn->Get<eng::Button>() : nullptr;
    return b && b->interactable;
}

bool GameResultWindow::AdItemEnabled() const
{
    const auto* b = m_adItemBtn ? m_adItemBtn->Get<eng::Button>() : nullptr;
    return b && b->interactable;
}

// This takes the amount from the wallet, unlike the running count that the coin flights keep in
// m_beforeReservesCoin.
void GameResultWindow::UpdateReservesCoin()
{
    const auto wallet = LevelFlow::Wallet();
    if (!wallet) return;
    ReservesLabel(wallet->GetReservesCoin());
    Pulse(m_reservesCoinTween, wallet->IsMaxReservesCoin());
}

void GameResultWindow::UpdateAssets()
{
    const auto wallet = LevelFlow::Wallet();
    const int stars = wallet ? wallet->GetStar() : 0;
    const int need = wallet ? wallet->GetMaxExchangesStar() : 0;
    // The label reads owned stars over the stars an exchange needs, and shows 0/0 when there is no
    // wallet.
    if (m_starLabel) m_starLabel->SetText(Thousands(stars) + "/" + std::to_string(need));
    Pulse(m_statGiftTween, wallet && wallet->IsExchangesStar());
}

// ---- Star animation ------------------------------------------------------------------------------------------

void GameResultWindow::ShowStar()
{
    // m_nowCnt is the number of stars shown so far, so before the increment it is also the index
    // of the next one. addgold takes that star's coins for the CoinStep that follows.
    const auto i = static_cast<std::size_t>(m_nowCnt);
    addgold = i < m_rewardStarList.size() ? m_rewardStarList[i] : 0;
    if (i < m_resultStar.size() && m_resultStar[i])
    {
        // The count goes up before the star is activated, because starEffect finds the current
        // star at m_nowCnt - 1 and activation can set off the clip's events.
        ++m_nowCnt;
        m_resultStar[i]->SetActive(true); // its clip plays from the start and fires the events below
        return;
    }
    ++m_nowCnt;
}

eng::Routine GameResultWindow::FirstStar()
{
    co_await eng::WaitSeconds{kFirstStarDelay};
    ShowStar();
}

void GameResultWindow::ResultStarNext()
{
    // This links one star to the next. For a clear with 2 stars, the call after the first finds 1
    // < 2 and shows the second, and the call after that finds 2 < 2 and stops.
    if (m_nowCnt < m_starCnt) ShowStar();
}

void GameResultWindow::RewardGoldSetting(bool bSound) { StartRoutine(CoinStep(bSound)); }

eng::Routine GameResultWindow::CoinStep(bool bSound)
{
    // The sum is updated and addgold is read before the first wait, since the next star may
    // replace addgold meanwhile. With rewards {0, 10, 15} the label goes +0, +10, +25, and the
    // first step skips the enlargement because it adds nothing.
    nowgold += addgold;
    const bool grows = addgold > 0;
    co_await eng::WaitSeconds{0.2f};
    eng::Object* label = m_rewardGold ? &m_rewardGold->GetObject() : nullptr;
    if (grows && label) label->SetLocalScale({1.4f, 1.4f, 1.0f});
    if (m_rewardGold) m_rewardGold->SetText("+" + Thousands(nowgold));
    if (bSound)
        if (WindowManager* wm = Manager()) wm->PlaySound("coin");
    co_await eng::WaitSeconds{0.5f};
    if (label) label->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Runs for the star shown last and plays its sparkle, sound and panel shake. On the final star it
// also ends the animation and releases a waiting press. A star above the previous best then sends
// a coin to the piggy bank.
void GameResultWindow::starEffect()
{
    const int current = m_nowCnt - 1;
    if (current < 0) return;
    const auto c = static_cast<std::size_t>(current);
    if (c < m_effectStar.size() && m_effectStar[c])
    {
        eng::Object& fx = *m_effectStar[c];
        fx.SetActive(true);
        fx.SetLocalScale({0.4f, 0.4f, 1.0f});
        GetScene().Tweens().Play(eng::Sequence()
                                     .Append(eng::ScaleTo(fx, 1.6f, 0.35f).SetEase(eng::Ease::OutCubic))
                                     .Append(eng::AlphaTo(fx, 0.0f, 0.25f))
                                     .OnComplete(
                                         [h = fx.GetHandle(), &scene = GetScene()]
                                         {
                                             // The sparkle is looked up again by handle because it
                                             // may be gone when the tween ends. Its alpha goes
                                             // back to 1 since the fade left it at 0, and the next
                                             // showing would start invisible.
                                             if (eng::Object* o = scene.Get(h))
                                             {
                                                 o->SetActive(false);
                                                 if (auto* img = o->Get<eng::UiImage>()) img->color.a = 1.0f;
                                             }
                                         })
                                     .SetTarget(fx.Key()));
    }
    if (WindowManager* wm = Manager()) wm->PlaySound("star" + std::to_string(m_nowCnt));
    if (eng::Object* panel = Part("Panel"))
    {
        // An earlier shake is completed, not just dropped, so the panel is back at its resting
        // place before the new one starts from there. The key offset keeps the shake apart from
        // other tweens on the panel.
        GetScene().Tweens().KillTarget(panel->Key() + 5, eng::Complete::Yes);
        GetScene().Tweens().Play(
            eng::ShakePosition(*panel, 0.3f, {10.0f, 10.0f, 0.0f}, 100).SetTarget(panel->Key() + 5));
    }
    if (m_nowCnt == m_starCnt)
    {
        if (GameManager* gm = LevelFlow::Game())
            gm->Service_AchivenmentCompare(GameManager::Achivenment::Score, m_nowScore);
        // The flag is set before the stored press runs, so anything the press sends through Defer
        // runs at once. The press is moved out and the member cleared first, so a press stored
        // during the call is not wiped afterwards.
        m_aniEnd = true;
        std::function<void()> press = std::move(onAniEndEvent);
        onAniEndEvent = nullptr;
        if (press) press();
    }
    // With 1 star before and 3 now, the counts 2 and 3 pass this test. Two coins fly, matching the
    // 2 new stars that were booked.
    if (m_beforeStarCnt < m_nowCnt && c < m_moveCoin.size() && m_moveCoin[c]) FlyCoin(current);
}

void GameResultWindow::FlyCoin(int index)
{
    eng::Object& coin = *m_moveCoin[static_cast<std::size_t>(index)];
    const eng::Vec2 from = Anchored(&coin);
    const eng::Vec2 to = Anchored(m_ReservesCoinBtn);
    eng::Vec2 d{to.x - from.x, to.y - from.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The direction is scaled to length 1, and a flight of almost no length skips the division by
    // zero. From (0, 0) to (300, 400) the length is 500 and d is (0.6, 0.8), which makes p below
    // (-48, 36).
    d = len < 0.00001f ? eng::Vec2{} : eng::Vec2{d.x / len, d.y / len};
    // Perpendicular to the flight, so the two moves below add up to a curve; the arc bulges 0.6 units (here
    // 0.6 × 100 canvas units, the flight's scale) to one side.
    const eng::Vec2 p = len < 0.00001f ? eng::Vec2{0.0f, 60.0f} : eng::Vec2{-d.y * 60.0f, d.x * 60.0f};
    coin.SetLocalScale({0.0f, 0.0f, 1.0f});
    coin.SetActive(true);
    ++m_flights;
    eng::Scene& scene = GetScene();
    // The tween outlives this call, so it keeps handles and looks the objects up each time instead
    // of holding pointers to them.
    const eng::ObjectHandle self = GetObject().GetHandle();
    const eng::ObjectHandle coinHandle = coin.GetHandle();
    eng::Tween seq = eng::Sequence();
    // The coin pops up during the first 0.2 seconds and shrinks to half its size from 0.8 seconds
    // on, while the movement below runs across the whole flight.
    seq.Insert(0.0f, eng::ScaleTo(coin, 1.0f, 0.2f));
    seq.Insert(0.8f, eng::ScaleTo(coin, 0.5f, 0.2f));
    seq.Insert(0.0f, eng::FloatTo([] { return 0.0f; },
                                  [&scene, coinHandle, from, to, p](float t)
                                  {
                                      eng::Object* o = scene.Get(coinHandle);
                                      if (!o) return;
                                      const float a = eng::Evaluate(eng::Ease::InBack, t);
                                      const float b = eng::Evaluate(eng::Ease::OutQuad, t);
                                      // Both easings start at 0 and end at 1. At the start the
                                      // coin is at from, and at the end p is added and taken away
                                      // once, which leaves exactly to. In between a and b differ,
                                      // and that difference times p is the bend.
                                      SetAnchored(o, {from.x + (to.x - from.x + p.x) * a - p.x * b,
                                                      from.y + (to.y - from.y + p.y) * a - p.y * b});
                                  },
                                  1.0f, 1.0f));
    seq.OnComplete(
        [this, &scene, self, coinHandle]
        {
            eng::Object* o = scene.Get(coinHandle);
            eng::Object* me = scene.Get(self);
            // The flight is counted off before the check for a closed window, so m_flights falls
            // on both paths.
            --m_flights;
            if (o) o->SetActive(false);
            if (!me || !me->ActiveInHierarchy()) return; // closed meanwhile: the coin only goes away
            // Each landing adds one star's share to the shown amount only, as the booking has
            // already paid the wallet. Starting at 250 with a share of 100, two coins take the
            // label to 350 and then 450.
            m_beforeReservesCoin += PlayerAssetManager::RESERVES_COIN;
            ReservesLabel(m_beforeReservesCoin);
            Pulse(m_reservesCoinTween, m_beforeReservesCoin >= PlayerAssetManager::RESERVES_COIN_MAX);
            if (WindowManager* wm = Manager()) wm->PlaySound("coin");
            if (m_ReservesCoinBtn)
                scene.Tweens().Play(eng::Sequence()
                                        .Append(eng::ScaleTo(*m_ReservesCoinBtn, 1.2f, 0.1f))
                                        .Append(eng::ScaleTo(*m_ReservesCoinBtn, 1.0f, 0.1f))
                                        .SetTarget(m_ReservesCoinBtn->Key()));
        });
    // The coin's own key is the target, which is what lets OnInit find and stop a flight that is
    // still running.
    seq.SetTarget(coin.Key());
    scene.Tweens().Play(std::move(seq));
}

// Checks the gift's cool-down once per frame for as long as the routine runs. It changes the
// countdown label and leaves the button's enabled state alone.
eng::Routine GameResultWindow::CoolDown()
{
    for (;;)
    {
        const TimeManager* time = TimeManager::Instance();
        const bool cooling = time && time->IsAdGiftCoolTime();
        if (m_adItemCoolLabel)
        {
            const bool show = cooling && m_adItemBtn && m_adItemBtn->ActiveSelf();
            m_adItemCoolLabel->GetObject().SetActive(show);
            if (show)
            {
                // A negative rest is shown as zero. With 125 seconds left the label reads 02:05.
                // The time pointer can't be null here, because show requires cooling, which
                // requires a time manager.
                const long long left = std::max<long long>(0, time->GetAdGiftCoolTime());
                m_adItemCoolLabel->SetFormatted("{0:00}:{1:00}", left / 60, left % 60);
            }
        }
        co_await eng::NextFrame{};
    }
}

int GameResultWindow::StarsShown() const
{
    int n = 0;
    for (const eng::Object* s : m_resultStar)
        n += s && s->ActiveSelf();
    return n;
}

// ---- Buttons -------------------------------------------------------------------------------------------------

void GameResultWindow::Defer(std::function<void()> press)
{
    // Once the last star has landed the press runs within the click. Before that it waits in
    // onAniEndEvent, and starEffect runs it.
    if (m_aniEnd)
    {
        press();
        return;
    }
    onAniEndEvent = std::move(press); // only the last press before the stars end counts
}

void GameResultWindow::nextlevelclick()
{
    Defer(
        [this]
        {
            // IsClosing covers just the close animation, so m_nextLevelClick blocks a second click
            // in the time before the closing starts. OnInit clears it for the next result.
            if (m_nextLevelClick || IsClosing()) return;
            m_nextLevelClick = true;
            const int stage = LevelFlow::StageIndex();
            // The move to the next stage waits in CloseCall until the window is inactive. The
            // stage is captured by value, because the current one may have changed by then.
            CloseCall = [stage]
            {
                if (!LevelFlow::InThreeMatch()) return;
                GameManager* gm = LevelFlow::Game();
                if (!gm) return;
                // The next stage when this was the newest one and another follows, else the map.
                const StageItemManager* list = StageItemManager::Instance();
                // Without a stage list the saved currentStage decides instead. The check against
                // lastStage applies in both cases: with 50 stages, clearing stage 50 gives 51 <=
                // 50, which fails, and the game goes back to the map.
                const bool newest = list ? list->CompleteStage == stage && !list->isLastStage()
                                         : stage + 1 == gm->m_GameData.gameInfo.currentStage;
                if (newest && stage + 1 <= gm->lastStage)
                {
                    gm->SetGameState(GAMESTATE::ThreeMatch);
                    gm->GameStart(stage + 1);
                }
                else
                    gm->GameEnd();
            };
            // The map skips its automatic offers on the way through.
            if (GameManager* gm = LevelFlow::Game())
                for (UI_Base* root : gm->m_uiRootInfo)
                    if (UI_WorldMap* map = root ? root->GetObject().Get<UI_WorldMap>() : nullptr)
                        map->isNextLevel = true;
            if (WindowManager* wm = Manager()) wm->PlaySound("play_click");
            LevelFlow::CloseAfterInterstitial(*this);
        });
}

// A replay skips both Defer and the interstitial, so it works while the stars are still appearing.
// The clear's rewards don't depend on the animation, so cutting it short loses none of them.
void GameResultWindow::restartclick()
{
    if (IsClosing()) return;
    const int stage = LevelFlow::StageIndex();
    CloseCall = [stage]
    {
        if (GameManager* gm = LevelFlow::Game()) gm->GameStart(stage);
    };
    Close();
    if (WindowManager* wm = Manager()) wm->PlaySound("play_click");
}

void GameResultWindow::PlayExit()
{
    Defer(
        [this]
        {
            if (IsClosing()) return;
            // CloseCall is set inside the deferred press, so an exit pressed early and then
            // replaced by another press leaves no follow-up behind.
            CloseCall = []
            {
                if (!LevelFlow::InThreeMatch()) return;
                if (GameManager* gm = LevelFlow::Game()) gm->GameEnd();
            };
            LevelFlow::CloseAfterInterstitial(*this);
        });
}

// ---- Offers --------------------------------------------------------------------------------------------------

void GameResultWindow::RestoreAdPanel()
{
    // Counterpart of HideAdPanel, called when a window opened from here is done. The banner is
    // asked for each time, while the ad panel returns only if m_adChk is set.
    LevelFlow::BottomBanner(true);
    if (m_adChk) WindowManager::SetActive(m_ad, true);
}

void GameResultWindow::HideAdPanel()
{
    WindowManager::SetActive(m_ad, false);
    LevelFlow::BottomBanner(false);
}

void GameResultWindow::OnClickExchangesStar()
{
    Defer(
        [this]
        {
            const auto wallet = LevelFlow::Wallet();
            if (!wallet || !wallet->IsExchangesStar()) return;
            // The drawn items are kept in members until the exchange reports back and resets them
            // to -1. OnClickAdItem reads m_exchangesItme1 too and uses a booster drawn here if it
            // is still set.
            StarExchange::Draw(m_random, m_exchangesItme0, m_exchangesItme1);
            WindowManager* wm = Manager();
            if (!wm) return;
            if (!StarExchange::Open(*wm, m_exchangesItme0, m_exchangesItme1,
                                    [this]
                                    {
                                        UpdateAssets();
                                        m_exchangesItme0 = -1;
                                        m_exchangesItme1 = -1;
                                        RestoreAdPanel();
                                    }))
                return;
            // The ad panel is hidden only after the exchange window has opened. On a failed
            // opening the callback that restores the panel could not be relied on.
            HideAdPanel();
        });
}

void GameResultWindow::OnClickAdGold()
{
    Defer(
        [this]
        {
            LevelFlow::ShowRewardedOrNotice("AdditionalCoin",
                                            [this](bool watched)
                                            {
                                                if (!watched) return;
                                                // The offer is disabled as soon as the ad has been
                                                // watched, so one result pays it once.
                                                SetButton(m_adGoldBtn, false);
                                                // The shown sum is set straight to its final value
                                                // and addgold is cleared, so CoinStep adds nothing
                                                // on top. m_totalRewardGold is raised as well, so
                                                // the gift offer, if taken later, counts on from the
                                                // new sum.
                                                nowgold = m_totalRewardGold + PlayerAssetManager::RESULT_AD_COIN;
                                                addgold = 0;
                                                StartRoutine(CoinStep(true));
                                                m_totalRewardGold += PlayerAssetManager::RESULT_AD_COIN;
                                                if (auto wallet = LevelFlow::Wallet())
                                                    wallet->AddCoin(PlayerAssetManager::RESULT_AD_COIN, true);
                                            });
        });
}

void GameResultWindow::OnClickAdItem()
{
    Defer(
        [this]
        {
            const TimeManager* time = TimeManager::Instance();
            // The cool-down is checked again at the press, because the button's state was set
            // earlier, when the result was shown.
            if (time && time->IsAdGiftCoolTime()) return;
            LevelFlow::ShowRewardedOrNotice(
                "AdditionalCoin",
                [this](bool watched)
                {
                    if (!watched) return;
                    SetButton(m_adItemBtn, false);
                    // A booster drawn earlier is kept and a new one is drawn only when the value
                    // is negative. If the reward window fails to open, the same booster is
                    // therefore still there at the next try.
                    if (m_exchangesItme1 < 0) m_exchangesItme1 = m_random.Range(0, 3);
                    WindowManager* wm = Manager();
                    auto* reward = wm ? wm->Open<AdRewardWindow>(WindowIds::ad_reward_window, false) : nullptr;
                    if (!reward)
                    {
                        eng::LogInfo("ui", "no reward window: the gift is kept for later");
                        return;
                    }
                    HideAdPanel();
                    reward->SetItem(Localize(AdRewardWindow::kTitleText), Localize(AdRewardWindow::kInfoText),
                                    AdRewardWindow::ItemType::Gold, AdRewardWindow::Booster(m_exchangesItme1),
                                    PlayerAssetManager::RESULT_AD_COIN, 1,
                                    [this](int coins, int, int)
                                    {
                                        // The window booked the coins; the count-up only shows them.
                                        nowgold = m_totalRewardGold + coins;
                                        addgold = 0;
                                        StartRoutine(CoinStep(false));
                                        m_totalRewardGold += coins;
                                        m_exchangesItme0 = -1;
                                        m_exchangesItme1 = -1;
                                        RestoreAdPanel();
                                        // The cool-down starts when the reward window reports
                                        // back, not when the ad ends, so a gift that could not be
                                        // shown doesn't start it.
                                        if (TimeManager* time = TimeManager::Instance()) time->SetAdGiftCoolTime();
                                    });
                });
        });
}

void GameResultWindow::OnClickReservesCoin()
{
    Defer(
        [this]
        {
            // The panel is hidden before the piggy-bank window opens, so a failed opening has to
            // restore it at once. Otherwise CloseCall does so when that window becomes inactive.
            HideAdPanel();
            WindowManager* wm = Manager();
            BaseWindow* piggy = wm ? wm->Open<BaseWindow>(WindowIds::reserves_coin_window, true) : nullptr;
            if (!piggy)
            {
                RestoreAdPanel();
                return;
            }
            piggy->CloseCall = [this] { RestoreAdPanel(); };
        });
}

} // namespace m3
