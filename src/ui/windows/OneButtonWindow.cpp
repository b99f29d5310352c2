/*
 * Fills a one-button message window with texts, a count and a picture, and keeps the caller's
 * action until OK is pressed. The SetUI variants turn text ids and booster indexes into strings
 * and end in the first overload, which does all the drawing. That overload moves the body text
 * when there is no picture, relying on the position OnInit saved on the first open.
 */
#include "ui/windows/OneButtonWindow.h"

#include <array>
#include <utility>

#include "core/NumberFormat.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/AtlasManager.h"

namespace m3
{

namespace
{

// The window's own item art; other names go to the atlas.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kWindowSprites{{
    {"tool_01", "ui/sprites/window/booster_hammer"},
    {"tool_02", "ui/sprites/window/booster_bomb"},
    {"tool_03", "ui/sprites/window/booster_lightning"},
    {"item_01", "ui/sprites/window/booster_hammer"},
    {"item_02", "ui/sprites/window/booster_bomb"},
    {"item_03", "ui/sprites/window/booster_lightning"},
    {"coin", "ui/sprites/window/coin"},
}};

std::string BoosterImage(const char* prefix, int itemIdx)
{
    if (itemIdx < 0 || itemIdx > 2) return {};
    return std::string(prefix) + std::to_string(itemIdx + 1);
}

constexpr std::array<int, 3> kBoosterNames{48, 49, 50};

} // namespace

void OneButtonWindow::OnCreated()
{
    m_titleText = TextPart("Panel/Ribbon/Title");
    m_noticeText = TextPart("Panel/Body");
    m_countText = TextPart("Panel/Count");
    m_imageSprite = ImagePart("Panel/Image");
    BindButton("Panel/OkButton", [this] { OnOKClickButton(); });
}

void OneButtonWindow::OnInit()
{
    // Saved once only: a message without a picture moves the body, and reading the position again
    // later would keep the moved place as the original.
    if (!m_init && m_noticeText)
    {
        m_textPos = m_noticeText->GetObject().LocalPosition();
        m_init = true;
    }
    if (eng::UiText* label = TextPart("Panel/OkButton/Label")) label->SetText(Localize(kOkText));
}

std::string OneButtonWindow::SpriteFor(const std::string& imageName)
{
    // The tool_ and item_ names lead to the same booster art, so both index overloads show the
    // same picture.
    for (const auto& [name, sprite] : kWindowSprites)
        if (name == imageName) return std::string(sprite);
    return AtlasManager::GetSprite(imageName);
}

void OneButtonWindow::SetUI(const std::string& titleText, const std::string& noticeText, int count,
                            const std::string& imageName, Action oKAction)
{
    m_oKButtonAction = std::move(oKAction);
    if (m_titleText) m_titleText->SetText(titleText);
    if (m_noticeText) m_noticeText->SetText(noticeText);
    // Only a negative count is blank; 0 still shows "+0".
    if (m_countText) m_countText->SetText(count < 0 ? std::string() : "+" + FormatN0(count));
    if (imageName.empty())
    {
        if (m_imageSprite) m_imageSprite->GetObject().SetActive(false);
        if (m_noticeText && m_countText)
            m_noticeText->GetObject().SetLocalPosition(m_countText->GetObject().LocalPosition());
        return;
    }
    if (m_imageSprite)
    {
        m_imageSprite->sprite = SpriteFor(imageName);
        m_imageSprite->GetObject().SetActive(true);
    }
    // Undoes the move made by an earlier message without a picture.
    if (m_noticeText) m_noticeText->GetObject().SetLocalPosition(m_textPos);
}

void OneButtonWindow::SetUI(int titleIndex, int noticeIndex, int count, const std::string& imageName, Action oKAction)
{
    SetUI(titleIndex < 0 ? std::string() : Localize(titleIndex),
          noticeIndex < 0 ? std::string() : Localize(noticeIndex), count, imageName, std::move(oKAction));
}

void OneButtonWindow::SetUI(const std::string& titleText, const std::string& noticeText, int count, int itemIdx,
                            Action oKAction)
{
    SetUI(titleText, noticeText, count, BoosterImage("tool_0", itemIdx), std::move(oKAction));
}

void OneButtonWindow::SetUI(int titleIndex, int noticeIndex, int count, int itemIdx, Action oKAction)
{
    SetUI(titleIndex, noticeIndex, count, BoosterImage("item_0", itemIdx), std::move(oKAction));
}

void OneButtonWindow::SetUIByItemGet(int count, int itemIdx, Action oKAction)
{
    // Index 1 takes text 49 as the name and, through the overload with ready texts, picture
    // "tool_02". An index outside 0..2 leaves both the name and the picture empty.
    const std::string name =
        itemIdx >= 0 && itemIdx < 3 ? Localize(kBoosterNames[static_cast<std::size_t>(itemIdx)]) : std::string();
    SetUI(Localize(kRewardTitle), name + "\n" + Localize(kAddedText), count, itemIdx, std::move(oKAction));
}

void OneButtonWindow::SetUIByCoin(int titleIndex, int noticeIndex, int count, Action oKAction)
{
    SetUI(titleIndex, noticeIndex, count, std::string("coin"), std::move(oKAction));
}

void OneButtonWindow::SetUIByCoinGet(int count, Action oKAction)
{
    SetUI(Localize(kRewardTitle), Localize(kCoinsText) + "\n" + Localize(kAddedText), count, std::string("coin"),
          std::move(oKAction));
}

void OneButtonWindow::OnOKClickButton()
{
    // Cleared before it runs: an action that sets the window up again keeps its new action.
    Action action = std::move(m_oKButtonAction);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly; a second
    // press then finds no action.
    m_oKButtonAction = nullptr;
    if (action) action();
    Close();
}

} // namespace m3
