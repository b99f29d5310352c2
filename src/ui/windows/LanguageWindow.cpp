/*
 * Marks the language in use and switches the text table when a language button is pressed.
 * OnCreated binds each button to its code; OnInit reads the current language from the table and
 * redraws the marks. Choose runs OnInit again after a switch, so the marks follow the table rather
 * than the click.
 */
#include "ui/windows/LanguageWindow.h"

#include <string>

#include "core/GameManager.h"
#include "core/TableDataManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/TextLocalization.h"
#include "ui/windows/OptionWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void LanguageWindow::OnCreated()
{
    for (std::size_t i = 0; i < kButtons.size(); ++i)
    {
        const std::string button = "Panel/" + std::string(kButtons[i].first);
        m_languageList[i] = Part(button + "/Mark");
        // This view points at a literal in the static kButtons table, so the callback can hold it
        // without owning a string.
        const std::string_view code = kButtons[i].second;
        BindButton(button, [this, code] { Choose(code); });
    }
    BindButton("Panel/CloseButton", [this] { ExitClick(); });
}

void LanguageWindow::OnInit()
{
    const TableDataManager* tables = TableDataManager::Instance();
    m_nowLanguageindex = static_cast<int>(tables ? tables->CurrentLanguage() : Language::EN);
    for (std::size_t i = 0; i < m_languageList.size(); ++i)
    {
        // The language's number is also its index in kButtons, so both orders must agree: 1 marks
        // en_Click.
        const bool current = static_cast<int>(i) == m_nowLanguageindex;
        WindowManager::SetActive(m_languageList[i], current);
        WindowManager::SetActive(Part("Panel/" + std::string(kButtons[i].first) + "/Check"), current);
    }
    if (eng::UiText* title = TextPart("Panel/Ribbon/Title")) title->SetText(Localize(kTitleText));
}

void LanguageWindow::Choose(std::string_view code)
{
    if (TableDataManager* tables = TableDataManager::Instance()) tables->LocalTextSetting(code);
    if (GameManager* gm = GameManager::Instance()) gm->FlushStore(); // kept at once
    OnInit();
    // Everything shown reads its text again: the settings window runs its open step, the labels listen.
    if (WindowManager* wm = Manager())
    {
        if (wm->IsActive(WindowIds::option_window))
            if (OptionWindow* options = wm->GetWindow<OptionWindow>(WindowIds::option_window)) options->OnInit();
        wm->PlaySound("button_click");
    }
    // Comes after LocalTextSetting, so listeners find the new language in the table.
    TextLocalization::ChangeCall()();
}

} // namespace m3
