#pragma once
#include <array>
#include <functional>
#include <vector>

#include "core/ClearBooking.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

// The clear, as it was booked when the play reported it: shows the stars one by one (each star's
// clip fires the events that count the coins up, sparkle and shake the window) while the new stars' coins fly to
// the piggy bank. Next level, exit and the offers wait for the last star (only the last press is kept); replay
// never waits. Offers: a rewarded ad for 150 coins, a rewarded gift with a 30-minute cool-down, the star exchange
// and the piggy bank.
class GameResultWindow final : public eng::ComponentT<GameResultWindow, BackBaseWindow>
{
public:
    static constexpr float kFirstStarDelay = 0.8f;
    static constexpr float kBackHeight = 500.0f;

    // Parts of the layout (borrowed).
    eng::UiImage* m_back = nullptr;
    std::vector<eng::Object*> m_resultStar;
    std::vector<eng::Object*> m_effectStar;
    std::vector<eng::Object*> m_moveCoin;
    eng::UiText* m_rewardGold = nullptr;
    eng::UiText* m_myScore = nullptr;
    eng::UiText* m_titleTxt = nullptr;
    eng::Object* m_ad = nullptr;
    eng::Object* m_adGoldBtn = nullptr;
    eng::Object* m_adItemBtn = nullptr;
    eng::Object* m_ReservesCoinBtn = nullptr;
    eng::UiText* m_reservesCoinLabel = nullptr;
    eng::Object* m_reservesCoinTween = nullptr; // pulses while the piggy bank is full
    eng::UiText* m_starLabel = nullptr;
    eng::Object* m_statGiftTween = nullptr; // pulses while an exchange is possible
    eng::UiText* m_adItemCoolLabel = nullptr;

    int m_starCnt = 1;
    int m_nowCnt = 0;
    int nowgold = 0;
    int addgold = 0;
    int m_totalRewardGold = 0;
    bool m_nextLevelClick = false;
    int m_bestStarCnt = 0;
    int m_nowScore = 0;
    int m_bestScore = 0;
    int m_beforeStarCnt = 0;
    std::array<int, 3> m_rewardStarList{};
    int m_exchangesItme0 = -1;
    int m_exchangesItme1 = -1;
    bool m_adChk = false;
    int m_beforeReservesCoin = 0;
    std::vector<eng::Vec2> m_moveCoinPos;
    bool m_aniEnd = false;
    std::function<void()> onAniEndEvent; // the one press waiting for the stars
    ClearBooking m_booking;              // what this clear booked

    GameResultWindow() = default;
    GameResultWindow(const GameResultWindow& other) : eng::ComponentT<GameResultWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override; // resets the window; Show fills it
    // Shows a booked clear: its score, stars, coins and piggy-bank coins, the offers it allows, and reports the new
    // bests and stars to the game services. The window books nothing itself.
    void Show(const ClearBooking& booking);
    void OnActivated() override;
    void OnDeactivated() override; // coins granted here are reported as validated
    void BackButtonClick() override { PlayExit(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void UpdateReservesCoin();
    void UpdateAssets();

    // Buttons.
    void nextlevelclick();
    void restartclick();
    void PlayExit();
    void OnClickExchangesStar();
    void OnClickAdGold();
    void OnClickAdItem();
    void OnClickReservesCoin();

    // Animation events of the stars.
    void ResultStarNext();
    void RewardGoldSetting(bool bSound);
    void starEffect();

    // What the window shows (tests).
    [[nodiscard]] int StarsShown() const;
    [[nodiscard]] int FlightsRunning() const { return m_flights; }
    [[nodiscard]] bool AdGoldEnabled() const;
    [[nodiscard]] bool AdItemEnabled() const;

private:
    void Defer(std::function<void()> press); // runs now after the stars, else when the last star lands
    void ShowStar();
    void FlyCoin(int index);
    void ReservesLabel(int value);
    void Pulse(eng::Object* o, bool on);
    void SetButton(eng::Object* button, bool enabled);
    void HideAdPanel();    // before a window over this one: the ad panel and the bottom banner go
    void RestoreAdPanel(); // after it: the bottom banner back unless ad-free, the ad panel when m_adChk
    eng::Routine FirstStar();
    eng::Routine CoinStep(bool bSound);
    eng::Routine CoolDown();
    int m_flights = 0;
    eng::SeededRandom m_random{17}; // the window's own draws: they never shift the play's
};

} // namespace m3
