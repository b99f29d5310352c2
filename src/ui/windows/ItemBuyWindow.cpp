/*
 * Sells one kind of item for coins. SetItem stores the kind and its price and shows both; itembuy
 * charges that stored price, then closes the window whether or not the payment went through.
 * OnCreated has to run before SetItem, which fills the parts it finds.
 */
#include "ui/windows/ItemBuyWindow.h"

#include <string>

#include "core/GameManager.h"
#include "core/IAnalytics.h"
#include "core/IWalletDisplays.h"
#include "core/NumberFormat.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void ItemBuyWindow::OnCreated()
{
    m_titleTxt = TextPart("Panel/Ribbon/Title");
    m_buyLabel = TextPart("Panel/BuyButton/Label");
    m_itemPriceLabel = TextPart("Panel/BuyButton/Price/Label");
    itemeffectlist.clear();
    for (int i = 0; i < 3; ++i)
        itemeffectlist.push_back(Part("Panel/Items/Item" + std::to_string(i)));
    BindButton("Panel/BuyButton", [this] { itembuy(); });
    BindButton("Panel/CloseButton", [this] { Close(); });
}

void ItemBuyWindow::SetItem(int itemkind)
{
    m_itemkind = itemkind;
    for (std::size_t i = 0; i < itemeffectlist.size(); ++i)
        WindowManager::SetActive(itemeffectlist[i], static_cast<int>(i) == itemkind);
    if (m_titleTxt) m_titleTxt->SetText(Localize(kTitleText));
    if (m_buyLabel) m_buyLabel->SetText(Localize(kBuyText));
    // Kinds are offset by 4 in the price index, so kind 2 reads entry 6.
    m_itemPrice = LevelFlow::BuyPriceAt(itemkind + 4);
    if (m_itemPriceLabel) m_itemPriceLabel->SetText(FormatN0(m_itemPrice));
}

void ItemBuyWindow::itembuy()
{
    // A press during closing must not charge a second time.
    if (IsClosing()) return;
    WindowManager* wm = Manager();
    auto wallet = LevelFlow::Wallet();
    // Stops at the first failure: without a wallet or a passed IsCoin check nothing is subtracted,
    // and a refused SubCoin grants no item.
    const bool paid = wallet && wallet->IsCoin(m_itemPrice) && wallet->SubCoin(m_itemPrice, true);
    if (paid)
    {
        if (wm) wm->PlaySound("buy");
        (void)wallet->AddItem(m_itemkind, kBoughtCount);
        if (IAnalytics* analytics = IAnalytics::Instance())
            analytics->LogEvent_UseGold(LevelFlow::StageIndex(), "Item_" + std::to_string(m_itemkind), m_itemPrice);
        Close();
    }
    else
    {
        Close();
        if (wm) wm->Open(WindowIds::shop_window);
    }
    // Reached on both paths, with m_itemkind still naming the item just offered.
    if (GameManager* gm = LevelFlow::Game(); gm && gm->walletDisplays) gm->walletDisplays->CashItemUpdate(m_itemkind);
}

} // namespace m3
