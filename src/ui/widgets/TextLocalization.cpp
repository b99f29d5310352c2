/*
 * Fills a label from the text table on activation and again on each ChangeCall while subscribed.
 * The token links the two halves: activation takes it, and deactivation or destruction gives it
 * back.
 */
#include "ui/widgets/TextLocalization.h"

#include "core/TableDataManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/FontManager.h"

namespace m3
{

TextLocalization::TextLocalization(const TextLocalization& other)
    : eng::ComponentT<TextLocalization>(other), TextIndex(other.TextIndex)
{
    // m_text stays unset: the template's label is not the copy's
}

TextLocalization::~TextLocalization() { StopListening(); }

eng::Event<>& TextLocalization::ChangeCall()
{
    static eng::Event<> call;
    return call;
}

void TextLocalization::SetText()
{
    if (!m_text) m_text = GetObject().Get<eng::UiText>();
    if (!m_text) return;
    const TableDataManager* tables = TableDataManager::Instance();
    // Without tables the label keeps its current text.
    if (tables) m_text->SetText(tables->GetLocalizeText(TextIndex));
}

void TextLocalization::Change()
{
    SetText();
    if (FontManager* font = GetObject().Get<FontManager>()) font->FontSetting();
}

void TextLocalization::OnActivated()
{
    SetText();
    // The handler captures this, so it must be unsubscribed before the object goes; the token test
    // prevents a second subscription.
    if (m_token == 0) m_token = ChangeCall().Subscribe([this] { Change(); });
}

void TextLocalization::OnDeactivated() { StopListening(); }

void TextLocalization::StopListening()
{
    if (m_token == 0) return;
    ChangeCall().Unsubscribe(m_token);
    m_token = 0;
}

} // namespace m3
