/*
 * Shows a product with its price and passes the player's choice to a callback. The buttons and the
 * back key all end in Answer, which empties the stored callback, so each one given to SetUI runs
 * at most once.
 */
#include "ui/windows/StoreWindow.h"

#include "engine/ui/UiText.h"

namespace m3
{

void StoreWindow::OnCreated()
{
    BindButton("Panel/StoreConfirm", [this] { StoreConfirm(); });
    BindButton("Panel/StoreCancel", [this] { StoreCancel(); });
    BindButton("Panel/CloseButton", [this] { StoreCancel(); });
}

void StoreWindow::OnInit()
{
    const std::pair<const char*, int> labels[] = {{"Panel/Ribbon/Title", kTitleText},
                                                  {"Panel/StoreConfirm/Label", kBuyText},
                                                  {"Panel/StoreCancel/Label", kCancelText},
                                                  {"Panel/NoMoney", kNoMoneyText}};
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
}

void StoreWindow::SetUI(std::string product, std::string price, std::function<void(bool confirmed)> onAnswer)
{
    m_product = std::move(product);
    m_price = std::move(price);
    m_onAnswer = std::move(onAnswer);
    if (eng::UiText* t = TextPart("Panel/Product")) t->SetText(m_product);
    if (eng::UiText* t = TextPart("Panel/Price")) t->SetText(m_price);
}

void StoreWindow::Answer(bool confirmed)
{
    // The callback is taken out and the window closed before it runs, so a callback that opens
    // this window again does not have its new setup cleared or closed here. A moved-from
    // std::function has no specified content, hence the explicit null.
    std::function<void(bool)> answer = std::move(m_onAnswer);
    m_onAnswer = nullptr;
    Close();
    if (answer) answer(confirmed);
}

void StoreWindow::StoreConfirm() { Answer(true); }

void StoreWindow::StoreCancel() { Answer(false); }

} // namespace m3
