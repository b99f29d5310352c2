/*
 * Gathers the layout's pages once in OnCreated; OnInit then writes their texts and goes back to
 * the first page. The index nowpage decides which page is active and what the counter reads.
 */
#include "ui/windows/GameinfoWindow.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GameinfoWindow::OnCreated()
{
    // Stops at the first missing number, so page names must run from 0 without a gap; a page after
    // a gap is never found.
    for (int i = 0;; ++i)
    {
        eng::Object* page = GetObject().FindChild("Panel/Page" + std::to_string(i));
        if (!page) break;
        m_infoPage.push_back(page);
    }
    BindButton("Panel/NextPage", [this] { NextPage(); });
    BindButton("Panel/CloseButton", [this] { Close(); });
}

void GameinfoWindow::ShowPage(int page)
{
    nowpage = page;
    for (std::size_t i = 0; i < m_infoPage.size(); ++i)
        WindowManager::SetActive(m_infoPage[i], static_cast<int>(i) == page);
    if (eng::UiText* label = TextPart("Panel/PageLabel"))
        label->SetText(std::to_string(nowpage + 1) + "/" + std::to_string(m_infoPage.size()));
}

void GameinfoWindow::OnInit()
{
    if (eng::UiText* title = TextPart("Panel/Ribbon/Title")) title->SetText(Localize(kTitleText));
    if (eng::UiText* next = TextPart("Panel/NextPage/Label")) next->SetText(Localize(kNextText));
    for (std::size_t i = 0; i < m_infoPage.size(); ++i)
        if (eng::Object* text = m_infoPage[i]->FindChild("Text"))
            if (eng::UiText* t = text->Get<eng::UiText>()) t->SetText(Localize(kFirstPageText + static_cast<int>(i)));
    ShowPage(0);
}

void GameinfoWindow::NextPage()
{
    // With three pages, index 2 gives 3 >= 3 and closes; with no pages the first press closes too.
    if (nowpage + 1 >= static_cast<int>(m_infoPage.size()))
    {
        Close();
        return;
    }
    ShowPage(nowpage + 1);
    if (WindowManager* wm = Manager()) wm->PlaySound("button_click");
}

} // namespace m3
