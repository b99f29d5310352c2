/*
 * Fills the shop's rows from the shop table, sells them, and shows the wallet's coins and
 * boosters. OnCreated binds the layout's rows once, and ShopPopSetting deals the table's rows out
 * to them whenever the window is set up. Paid rows go through BuyRow to StorePurchase, and the
 * free row through a question and a rewarded ad. Both ways of gaining coins end in GoldSetting,
 * which pays the wallet first and then animates the label. CreditAfterPurchase applies a bought
 * product and refreshes what the window shows.
 */
#include "ui/windows/ShopWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/IAnalytics.h"
#include "core/IStore.h"
#include "core/NumberFormat.h"
#include "core/PlayerAssetManager.h"
#include "core/ProductKind.h"
#include "core/ShellServices.h"
#include "core/ShopCredit.h"
#include "core/TableDataManager.h"
#include "core/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/CoinCountUp.h"
#include "ui/windows/GameContinueWindow.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/StorePurchase.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

namespace
{

// A null parent, a missing child and a child without text all give null, so callers check only the
// result.
eng::UiText* TextOf(eng::Object* parent, std::string_view path)
{
    eng::Object* o = parent ? parent->FindChild(path) : nullptr;
    return o ? o->Get<eng::UiText>() : nullptr;
}

void Show(eng::Object* o, bool on) { WindowManager::SetActive(o, on); }

const std::vector<ShopList>* ShopTable()
{
    const TableDataManager* tables = TableDataManager::Instance();
    return tables ? &tables->m_ShopList : nullptr;
}

bool HotTime()
{
    const TimeManager* time = TimeManager::Instance();
    return time && time->IsHotTime();
}

} // namespace

// --- rows

void ShopItem::Bind(eng::Object* rowObject)
{
    // The row's name drives the lookup: for Row3, substr(3) leaves 3 and the label is
    // BuyCoinClick3/Label. A null row leaves all the parts null, and the setters below skip null
    // labels.
    row = rowObject;
    // Row<i> holds the buy button BuyCoinClick<i>.
    payLabel = row ? TextOf(row, "BuyCoinClick" + row->Name().substr(3) + "/Label") : nullptr;
    coinLabel = TextOf(row, "Coin");
    for (int k = 0; k < 3; ++k)
        itemLabels[static_cast<std::size_t>(k)] = TextOf(row, "Item" + std::to_string(k + 1) + "/Count");
    shopsale = row ? row->FindChild("Sale") : nullptr;
    mostpopular = row ? row->FindChild("MostPopular") : nullptr;
    bestvalue = row ? row->FindChild("BestValue") : nullptr;
}

void ShopItem::Init(const ShopList& listRow, bool hotTime)
{
    // The table row is copied, so the button later buys what was shown without holding a pointer
    // into the table.
    shopList = listRow;
    if (isNoShopItem)
    {
        if (payLabel) payLabel->SetText(shopList.price);
        return;
    }
    ItemSettting(hotTime);
}

void ShopItem::ItemSettting(bool isSale)
{
    onSale = false;
    // Writes one amount and hides it when there is nothing to give. A normal amount of 10 reads
    // x10; in a sale with 15 the 10 is struck through and 15 stands on the line below. A sale
    // amount of 0 means no sale for that amount, so the normal one stays.
    const auto label = [&](eng::UiText* text, int normal, int sale)
    {
        if (!text) return;
        // A text named Count sits inside its item, so the parent is hidden with it and no picture
        // is left without a number. Another text is hidden by itself.
        eng::Object& holder = text->GetObject().Parent() && text->GetObject().Name() == "Count"
                                  ? *text->GetObject().Parent()
                                  : text->GetObject();
        if (isSale && sale != 0)
        {
            text->SetText("x<s>" + FormatN0(normal) + "</s>\n" + FormatN0(sale));
            onSale = true;
        }
        else if (normal != 0)
            text->SetText("x" + FormatN0(normal));
        else
            text->SetText("");
        Show(&holder, normal != 0 || (isSale && sale != 0));
    };
    // The coin label decides first: without a sale amount it clears the mark, the boosters may set it again.
    label(coinLabel, shopList.gold, shopList.salegold);
    if (isSale && coinLabel && shopList.salegold == 0) onSale = false;
    label(itemLabels[0], shopList.item1, shopList.saleitem1);
    label(itemLabels[1], shopList.item2, shopList.saleitem2);
    label(itemLabels[2], shopList.item3, shopList.saleitem3);
    Show(shopsale, onSale);
    if (payLabel) payLabel->SetText(shopList.price);
    // The sale mark wins over both badges: a row with display 2 shows its best-value badge only
    // while nothing in it is on sale.
    Show(bestvalue, !onSale && shopList.display == 2);
    Show(mostpopular, !onSale && shopList.display == 1);
}

void Restore::Bind(eng::Object* rowObject)
{
    row = rowObject;
    pricetxt = TextOf(row, "BuyCoinClick0/Label");
}

void Restore::PaySetting(const std::string& pay)
{
    if (pricetxt) pricetxt->SetText(pay);
}

// --- the window

void ShopWindow::OnCreated()
{
    m_nowGold = TextPart("Panel/Wallet/Coins");
    for (int k = 0; k < 3; ++k)
        m_itemCountLabels[static_cast<std::size_t>(k)] = TextPart("Panel/Wallet/Item" + std::to_string(k + 1));
    // A row missing from the layout is skipped and the list closes up. The bindings below count on
    // no gaps: the first row found is the remove-ads one, and items[0] has to be Row1 for its
    // button to match.
    for (int i = 0; i < kRows; ++i)
        if (eng::Object* row = Part("Panel/Rows/Row" + std::to_string(i))) m_content.push_back(row);
    if (!m_content.empty()) restore.Bind(m_content.front());
    for (std::size_t i = 1; i < m_content.size(); ++i)
    {
        ShopItem item;
        item.Bind(m_content[i]);
        items.push_back(item);
    }
    BindButton("Panel/Rows/Row0/BuyCoinClick0", [this] { BuyRemoveAds(); });
    // The button captures the index and reads the item when pressed, so it acts on whatever
    // ShopPopSetting put there last.
    for (std::size_t i = 0; i < items.size(); ++i)
        BindButton("Panel/Rows/Row" + std::to_string(i + 1) + "/BuyCoinClick" + std::to_string(i + 1),
                   [this, i]
                   {
                       if (WindowManager* wm = Manager()) wm->PlaySound("button_click");
                       // The free row has no product: its button asks for the rewarded ad instead.
                       if (items[i].IsFreeRow())
                           freecoinclick();
                       else
                           BuyRow(items[i].shopList);
                   });
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

void ShopWindow::ShopPopSetting()
{
    const std::vector<ShopList>* table = ShopTable();
    if (!table) return;
    const bool hot = HotTime();
    // Rows are sorted by saletype: 3 is remove-ads, 2 featured, 1 and 0 ordinary. Only the first
    // remove-ads and the first featured row are used. These pointers into the table serve this
    // call only.
    std::vector<const ShopList*> featured, first, second;
    const ShopList* removeAds = nullptr;
    for (const ShopList& row : *table)
    {
        if (row.saletype == 3 && !removeAds) removeAds = &row;
        if (row.saletype == 2) featured.push_back(&row);
        if (row.saletype == 1) first.push_back(&row);
        if (row.saletype == 0) second.push_back(&row);
    }
    std::size_t next = 0; // into items: the rows after the remove-ads one
    if (removeAds)
    {
        restore.Init(removeAds->index);
        restore.PaySetting(removeAds->price);
    }
    if (!featured.empty() && next < items.size()) items[next++].Init(*featured.front(), hot);
    // Rows of saletype 1 come before those of 0, each group in table order. With a featured row F,
    // rows A and B of type 1 and C of type 0, the items read F, A, B, C.
    first.insert(first.end(), second.begin(), second.end());
    // The last row's label is the fallback; a free row met in the loop replaces it.
    m_freeCoinTime = !items.empty() ? TextOf(items.back().row, "CoolTime") : nullptr;
    // i counts ordinary table rows and next counts layout rows, so after a featured row next
    // starts at 1 while i starts at 0. Spare layout rows are hidden, and table rows beyond the
    // layout are left out.
    for (std::size_t i = 0; next < items.size(); ++i, ++next)
    {
        if (i >= first.size())
        {
            eng::LogWarn("shop", "the shop table has fewer ordinary rows than the layout; a row stays hidden");
            Show(items[next].row, false);
            continue;
        }
        // Shown again explicitly, since an earlier pass may have hidden this row.
        Show(items[next].row, true);
        items[next].Init(*first[i], hot);
        // The free row shows what the ad gives, the word for free on its button and the ad's cool-down.
        if (!items[next].IsFreeRow()) continue;
        // Must follow Init, which has just written the row's price on the same label.
        if (items[next].payLabel) items[next].payLabel->SetText(Localize(kFreeText));
        m_freeCoinTime = TextOf(items[next].row, "CoolTime");
    }
    RestoreSetting();
}

void ShopWindow::RestoreSetting()
{
    const GameManager* gm = LevelFlow::Game();
    // With no game loaded the row stays visible; only a known ad-free state hides it.
    if (!m_content.empty()) Show(m_content.front(), !(gm && gm->m_GameData.IsAdFree()));
}

void ShopWindow::UpdateItemCount()
{
    std::optional<PlayerAssetManager> wallet = LevelFlow::Wallet();
    if (!wallet) return;
    for (int k = 0; k < 3; ++k)
    {
        const auto idx = static_cast<std::size_t>(k);
        const int count = wallet->GetItemCount(k);
        eng::UiText* label = m_itemCountLabels[idx];
        if (label) label->SetText(FormatN0(count));
        // Only a count that differs from the last one shown makes its label pop. OnInit stores the
        // starting counts, so opening the window does not set this off.
        if (count != m_itemCount[idx] && label)
        {
            eng::Object& o = label->GetObject();
            // A pop still running is stopped first, or two sets of tweens would pull at one scale.
            // The label grows for 0.2 s, and from 0.22 s it shrinks back, ending at about 0.42 s.
            // Both tweens carry the object's key, so the next change can stop both.
            GetScene().Tweens().KillTarget(o.Key());
            GetScene().Tweens().Play(eng::ScaleTo(o, eng::Vec3{1.5f, 1.5f, 1.0f}, 0.2f).SetTarget(o.Key()));
            GetScene().Tweens().Play(
                eng::ScaleTo(o, eng::Vec3{1.0f, 1.0f, 1.0f}, 0.2f).SetDelay(0.22f).SetTarget(o.Key()));
        }
        m_itemCount[idx] = count;
    }
}

void ShopWindow::OnInit()
{
    if (IAnalytics* analytics = IAnalytics::Instance()) analytics->LogEvent_AdLocation(0, "Shop_Validate");
    if (eng::UiText* t = TextPart("Panel/Ribbon/Title")) t->SetText(Localize(kTitleText));
    if (eng::UiText* t = TextPart("Panel/Rows/Row0/Title")) t->SetText(Localize(kRemoveAdsText));
    for (ShopItem& item : items)
    {
        if (eng::UiText* t = TextOf(item.row, "Sale/Label")) t->SetText(Localize(kSaleText));
        if (eng::UiText* t = TextOf(item.row, "MostPopular/Label")) t->SetText(Localize(kPopularText));
        if (eng::UiText* t = TextOf(item.row, "BestValue/Label")) t->SetText(Localize(kValueText));
    }
    ShopPopSetting();
    std::optional<PlayerAssetManager> wallet = LevelFlow::Wallet();
    if (m_nowGold && wallet) m_nowGold->SetText(wallet->GetCoinSting());
    // The normal font size is taken only once. The count-up works with a size 20 larger, and
    // reading the label again during one could make that the new normal.
    if (!m_onceInit && m_nowGold)
    {
        m_onceInit = true;
        m_defultFontSize = m_nowGold->style.sizePx;
    }
    if (wallet)
        for (int k = 0; k < 3; ++k)
        {
            m_itemCount[static_cast<std::size_t>(k)] = wallet->GetItemCount(k);
            if (eng::UiText* label = m_itemCountLabels[static_cast<std::size_t>(k)])
                label->SetText(FormatN0(m_itemCount[static_cast<std::size_t>(k)]));
        }
}

void ShopWindow::OnActivated()
{
    BackBaseWindow::OnActivated();
    if (IAdManager* ads = LevelFlow::Ads()) ads->Banner_Top_Hide();
    (void)StartRoutine(CoolDown());
}

void ShopWindow::OnDeactivated()
{
    BackBaseWindow::OnDeactivated();
    const GameManager* gm = LevelFlow::Game();
    // The top banner hidden on opening comes back only inside a stage, and only for a player who
    // still sees ads.
    if (LevelFlow::InThreeMatch() && gm && !gm->m_GameData.IsAdFree())
        if (IAdManager* ads = LevelFlow::Ads()) (void)ads->Banner_Top_Show();
}

int ShopWindow::CountUpStep(int amount) { return CoinCountUp::Step(amount); }

void ShopWindow::GoldSetting(int rewardmoney)
{
    std::optional<PlayerAssetManager> wallet = LevelFlow::Wallet();
    if (!wallet || rewardmoney <= 0) return;
    // The old total is read before AddCoin so that the count can start from it: with 500 coins and
    // a reward of 100 it runs from 500, while the wallet already holds 600.
    m_nowCoin = wallet->GetCoin();
    m_addCoin = rewardmoney;
    wallet->AddCoin(rewardmoney, true);
    if (WindowManager* wm = Manager())
    {
        wm->PlaySound("coin");
        // An open continue window shows the coins too, so it is told to refresh.
        if (wm->IsActive(WindowIds::game_continue_window))
            if (auto* cont = wm->GetWindow<GameContinueWindow>(WindowIds::game_continue_window)) cont->nowGoldSetting();
    }
    // The count-up runs only while the window is active in the scene; otherwise the label gets the
    // final amount at once.
    if (GetObject().ActiveInHierarchy())
        CountUp();
    else if (m_nowGold)
        m_nowGold->SetText(wallet->GetCoinSting());
}

void ShopWindow::CountUp()
{
    m_moveGab = CountUpStep(m_addCoin);
    // An earlier count is stopped first, as two routines would write different numbers to the same
    // label.
    StopRoutine(m_countUp);
    m_countUp = StartRoutine(CoinCountUp::Run(m_nowGold, m_nowCoin, m_addCoin, m_defultFontSize + 20, m_defultFontSize,
                                              [total = m_nowCoin + m_addCoin]
                                              {
                                                  // The closing text comes from the wallet rather than
                                                  // the sum, so other changes made meanwhile are
                                                  // included. The sum is used only when there is no
                                                  // wallet.
                                                  std::optional<PlayerAssetManager> wallet = LevelFlow::Wallet();
                                                  return wallet ? wallet->GetCoinSting() : FormatN0(total);
                                              }));
}

eng::Routine ShopWindow::CoolDown()
{
    for (;;)
    {
        const TimeManager* time = TimeManager::Instance();
        // Read anew each frame, because ShopPopSetting may point it at another row.
        eng::UiText* label = m_freeCoinTime; // found with the grid on open
        const bool cooling = time && time->IsAdCoinCoolTime();
        if (label)
        {
            Show(&label->GetObject(), cooling);
            if (cooling)
            {
                // The clamp keeps the time within two digits of minutes: 125 s reads 02:05, 3,700
                // s reads 59:59 and a negative value 00:00.
                const int left = static_cast<int>(std::clamp<std::int64_t>(time->GetAdCoinCoolTime(), 0, 3599));
                const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
                label->SetText(two(left / 60) + ":" + two(left % 60)); // mm:ss
            }
        }
        // Hands control back once a frame; without it the endless loop would never return.
        co_await eng::NextFrame{};
    }
}

void ShopWindow::freecoinclick()
{
    IAdManager* ads = LevelFlow::Ads();
    WindowManager* wm = Manager();
    // Readiness is checked before the cool-down: with no ad the player gets a notice, while a
    // press during the cool-down is ignored without one.
    if (!ads || !ads->IsAdRewardedReady())
    {
        LevelFlow::NoAdNotice();
        return;
    }
    if (const TimeManager* time = TimeManager::Instance(); time && time->IsAdCoinCoolTime()) return;
    auto* ask = wm ? wm->Open<TwoButtonWindow>(WindowIds::two_button_window, true) : nullptr;
    if (!ask) return;
    ask->SetUIByCoin(kFreeTitle, kFreeQuestion, PlayerAssetManager::SHOP_AD_COIN,
                     [this] { (void)StartRoutine(FreeCoinAd()); });
}

eng::Routine ShopWindow::FreeCoinAd()
{
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    // Looked up again, since two frames have passed since the answer.
    IAdManager* ads = LevelFlow::Ads();
    if (!ads) co_return;
    ads->ShowRewardedVideo("Shop",
                           [this](bool watched)
                           {
                               // An ad not watched to the end starts no cool-down and pays
                               // nothing.
                               if (!watched) return;
                               if (TimeManager* time = TimeManager::Instance()) time->SetAdCoinCoolTime();
                               GoldSetting(PlayerAssetManager::SHOP_AD_COIN);
                           });
}

void ShopWindow::BuyRow(const ShopList& row)
{
    // A product kind of 0 marks a row with nothing to buy.
    if (row.productkind == 0) return;
    const int product = row.productkind;
    // The confirmation names what the row gives now: its sale amount in hot time.
    const int coins = GrantOf(row, HotTime()).coins;
    // A row with coins is named by their number and one without by the shop's title. The two
    // checks below then replace that for the remove-ads row and the coin bank.
    std::string title = coins > 0 ? "x" + FormatN0(coins) : Localize(kTitleText);
    if (row.productkind == static_cast<int>(ProductKind::free_ads)) title = Localize(kRemoveAdsText);
    if (row.productkind == static_cast<int>(ProductKind::coin_box)) title = Localize(kPiggyText);
    StorePurchase::Buy(product, title, row.price);
}

void ShopWindow::BuyRemoveAds()
{
    const std::vector<ShopList>* table = ShopTable();
    // itemindex is used as a position in the table, so the index column must agree with the row
    // order. An index outside the table buys nothing.
    if (!table || restore.itemindex < 0 || restore.itemindex >= static_cast<int>(table->size())) return;
    BuyRow((*table)[static_cast<std::size_t>(restore.itemindex)]);
}

ShopCredit ShopWindow::CreditAfterPurchase(int productKind)
{
    GameManager* gm = LevelFlow::Game();
    if (!gm) return {};
    // Without a game the function has already returned an empty credit. Coins reach the wallet
    // through GoldSetting, which also starts the count-up, and UpdateItemCount comes after the
    // credit so that newly added boosters make their labels pop.
    const ShopCredit credit = gm->CreditStoreProduct(productKind, false);
    if (credit.adsFree) RestoreSetting();
    if (credit.granted && credit.grant.coins > 0) GoldSetting(credit.grant.coins);
    UpdateItemCount();
    return credit;
}

} // namespace m3
