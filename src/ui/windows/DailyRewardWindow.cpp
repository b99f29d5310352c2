/*
 * Grants the daily gift while the window opens and then shows the result. OnInit asks the time
 * manager whether the gift is due, marks the day, draws a row through GrantDailyReward and keeps
 * the outcome in m_grant. ShowGrant turns m_grant into a picture and a label, also for a second
 * opening on the same day.
 */
#include "ui/windows/DailyRewardWindow.h"

#include <random>
#include <string>

#include "core/NumberFormat.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void DailyRewardWindow::OnCreated()
{
    m_title = TextPart("Panel/Ribbon/Title");
    m_dailyRewardSpr = ImagePart("Panel/Image");
    m_dailyRewardLabel = TextPart("Panel/Label");
    m_button = TextPart("Panel/OnClickOk/Label");
    BindButton("Panel/OnClickOk", [this] { Close(); });
}

void DailyRewardWindow::OnInit()
{
    if (m_title) m_title->SetText(Localize(kTitleText));
    if (m_button) m_button->SetText(Localize(kButtonText));
    TimeManager* time = TimeManager::Instance();
    const bool due = time && time->IsDailyReward();
    if (!due)
    {
        // Opened again on the same day: it shows what the day paid and pays nothing.
        eng::LogInfo("ui", "daily reward: already taken today, nothing granted");
        ShowGrant();
        return;
    }
    time->SetDailyReward();
    // The window's own source is seeded once, at the first draw that has no injected source, and
    // carries on from there at later openings.
    if (!random && !m_seeded)
    {
        m_ownRandom.Seed(std::random_device{}());
        m_seeded = true;
    }
    eng::IRandom& draw = random ? *random : m_ownRandom;
    const TableDataManager* tables = TableDataManager::Instance();
    // An empty list stands in when there is no table manager, so the grant call has rows to refer
    // to either way.
    static const std::vector<DailyReward> kNoRows;
    auto wallet = LevelFlow::Wallet();
    if (!wallet)
    {
        eng::LogWarn("ui", "daily reward: no wallet, nothing granted");
        m_grant = {};
    }
    else
        m_grant = GrantDailyReward(true, tables ? tables->m_DailyReward : kNoRows, draw, *wallet);
    ShowGrant();
}

void DailyRewardWindow::ShowGrant()
{
    // The meaning of reward depends on the type: for type 1 it is a booster index, for type 0 a
    // coin amount. Without a grant the type is -1, and both picture and label stay empty. Booster
    // index 2 gives text id 48 + 2 = 50.
    DailyRewardtype = m_grant.granted ? m_grant.type : -1;
    DailyRewardcnt = m_grant.granted ? m_grant.reward : 0;
    itemtype = DailyRewardtype == 1 ? m_grant.reward : -1;
    std::string picture;
    std::string label;
    if (DailyRewardtype == 1)
    {
        picture = AdRewardWindow::ItemImage(AdRewardWindow::Booster(itemtype));
        label = Localize(kFirstBoosterName + itemtype) + " x1";
    }
    else if (DailyRewardtype == 0)
    {
        picture = "gold_02";
        label = FormatN0(DailyRewardcnt);
    }
    if (m_dailyRewardSpr)
    {
        WindowManager::SetActive(&m_dailyRewardSpr->GetObject(), !picture.empty());
        m_dailyRewardSpr->sprite =
            picture == "gold_02" ? std::string("ui/sprites/window/coin_pile") : OneButtonWindow::SpriteFor(picture);
    }
    if (m_dailyRewardLabel) m_dailyRewardLabel->SetText(label);
}

} // namespace m3
