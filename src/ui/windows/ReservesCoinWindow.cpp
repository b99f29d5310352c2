/*
 * Shows how full the coin bank is and starts the purchase that breaks it. OnInit reads the wallet
 * once and sets the count, notice, gauge and button from the same two values, so they agree with
 * each other. ButtonClick closes the window, asks the wallet again and only then goes to the
 * store.
 */
#include "ui/windows/ReservesCoinWindow.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/ShopList.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/ButtonControl.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/StorePurchase.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void ReservesCoinWindow::OnCreated()
{
    m_btnLabel = TextPart("Panel/ButtonClick/Label");
    m_noticLabel = TextPart("Panel/Notice");
    m_CoinLabel = TextPart("Panel/Gauge/Count");
    m_button = Part("Panel/ButtonClick");
    m_fill = ImagePart("Panel/Gauge/Fill");
    BindButton("Panel/ButtonClick", [this] { ButtonClick(); });
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

void ReservesCoinWindow::OnInit()
{
    if (eng::UiText* title = TextPart("Panel/Ribbon/Title")) title->SetText(Localize(kTitleText));
    const ShopList* row = StorePurchase::RowOf(ProductKind::coin_box);
    if (m_btnLabel) m_btnLabel->SetText(row ? row->price : std::string());
    const auto wallet = LevelFlow::Wallet();
    const int coins = wallet ? wallet->GetReservesCoin() : 0;
    // Without a wallet the bank counts as empty and not full, which leaves the button disabled.
    const bool full = wallet && wallet->IsMaxReservesCoin();
    if (m_CoinLabel)
        m_CoinLabel->SetText(full ? FormatN0(coins)
                                  : FormatN0(coins) + " / " + FormatN0(PlayerAssetManager::RESERVES_COIN_MAX));
    if (m_noticLabel) m_noticLabel->SetText(Localize(full ? kFullText : kFillingText));
    // The casts matter: whole-number division would give 0 until the bank is full. With a limit of
    // 3,000, 1,200 coins fill 0.4 of the gauge, and a larger amount stops at 1.
    if (m_fill)
        m_fill->fillAmount = std::clamp(
            static_cast<float>(coins) / static_cast<float>(PlayerAssetManager::RESERVES_COIN_MAX), 0.0f, 1.0f);
    if (m_button)
    {
        if (auto* b = m_button->Get<eng::Button>()) b->SetInteractable(full);
        if (auto* look = m_button->Get<ButtonControl>()) look->BtnDisableSet(full);
    }
}

bool ReservesCoinWindow::BreakEnabled() const
{
    const auto* b = m_button ? m_button->Get<eng::Button>() : nullptr;
    return b && b->interactable;
}

void ReservesCoinWindow::ButtonClick()
{
    if (WindowManager* wm = Manager()) wm->PlaySound("button_click");
    Close();
    const auto wallet = LevelFlow::Wallet();
    // The press is judged by the wallet as it is now, not by the button state set in OnInit.
    if (!wallet || !wallet->IsMaxReservesCoin()) return;
    const ShopList* row = StorePurchase::RowOf(ProductKind::coin_box);
    StorePurchase::Buy(static_cast<int>(ProductKind::coin_box), Localize(kTitleText), row ? row->price : "");
}

} // namespace m3
