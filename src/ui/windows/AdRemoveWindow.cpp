/*
 * Shows the remove-ads offer and passes a purchase on to StorePurchase. The price comes from the
 * free_ads shop row, looked up at each opening and again at the click, so no row pointer is kept
 * between the two.
 */
#include "ui/windows/AdRemoveWindow.h"

#include "core/ShopList.h"
#include "engine/ui/UiText.h"
#include "ui/windows/StorePurchase.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void AdRemoveWindow::OnCreated()
{
    m_title = TextPart("Panel/Ribbon/Title");
    m_adFreeInfo = TextPart("Panel/Info");
    m_btnLabel = TextPart("Panel/okbtnclick/Label");
    BindButton("Panel/okbtnclick", [this] { okbtnclick(); });
    BindButton("Panel/CloseButton", [this] { EXitClick(); });
}

void AdRemoveWindow::OnInit()
{
    if (m_title) m_title->SetText(Localize(kTitleText));
    if (m_adFreeInfo) m_adFreeInfo->SetText(Localize(kInfoText));
    const ShopList* row = StorePurchase::RowOf(ProductKind::free_ads);
    // Without a shop row the button stays usable but its label is empty.
    if (m_btnLabel) m_btnLabel->SetText(row ? row->price : std::string());
}

void AdRemoveWindow::okbtnclick()
{
    if (WindowManager* wm = Manager()) wm->PlaySound("button_click");
    // The offer closes before the purchase starts, and nothing is credited here.
    Close();
    const ShopList* row = StorePurchase::RowOf(ProductKind::free_ads);
    StorePurchase::Buy(static_cast<int>(ProductKind::free_ads), Localize(kTitleText), row ? row->price : "");
}

} // namespace m3
