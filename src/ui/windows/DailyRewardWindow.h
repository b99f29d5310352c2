#pragma once
#include "core/DailyRewardGrant.h"
#include "engine/core/Random.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

// The day's gift on the world map: one random row of the daily table, booked the moment the window opens (and
// only while the gift is due). Its button and the back key only close it.
class DailyRewardWindow final : public eng::ComponentT<DailyRewardWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 119;
    static constexpr int kButtonText = 10;
    static constexpr int kFirstBoosterName = 48;

    eng::UiText* m_title = nullptr; // borrowed parts of the layout
    eng::UiImage* m_dailyRewardSpr = nullptr;
    eng::UiText* m_dailyRewardLabel = nullptr;
    eng::UiText* m_button = nullptr;
    int DailyRewardtype = -1;
    int DailyRewardcnt = 0;
    int itemtype = -1;

    DailyRewardWindow() = default;
    DailyRewardWindow(const DailyRewardWindow& other) : eng::ComponentT<DailyRewardWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { Close(); }

    [[nodiscard]] const DailyRewardGrant& LastGrant() const { return m_grant; }
    eng::IRandom* random = nullptr; // the draw; null: the window's own source, seeded from the clock

private:
    void ShowGrant();
    DailyRewardGrant m_grant;
    eng::SeededRandom m_ownRandom;
    bool m_seeded = false;
};

} // namespace m3
