#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

// A message with a title, a picture with a "+count" beside it, and one OK button that runs the caller's action.
// The back key presses OK. The board takes no touches while it is shown in a stage.
class OneButtonWindow : public eng::ComponentT<OneButtonWindow, BackBaseWindow>
{
public:
    using Action = std::function<void()>;
    static constexpr int kRewardTitle = 18;
    static constexpr int kCoinsText = 250;
    static constexpr int kAddedText = 251;
    static constexpr int kOkText = 403;

    Action m_oKButtonAction;
    eng::UiText* m_titleText = nullptr; // borrowed parts of the layout
    eng::UiText* m_noticeText = nullptr;
    eng::UiText* m_countText = nullptr;
    eng::UiImage* m_imageSprite = nullptr;
    bool m_init = false;
    eng::Vec3 m_textPos; // the body text's local position as laid out, taken on the first open

    OneButtonWindow() = default;
    OneButtonWindow(const OneButtonWindow& other) : eng::ComponentT<OneButtonWindow, BackBaseWindow>(other) {}

    void OnCreated() override; // finds its parts and binds its buttons
    void OnInit() override;
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }
    void BackButtonClick() override { OnOKClickButton(); }

    // Title, body, "+count" (none when count < 0) and the picture of that sprite name (none when empty: the
    // body then takes the count's place).
    virtual void SetUI(const std::string& titleText, const std::string& noticeText, int count,
                       const std::string& imageName, Action oKAction);
    // Texts by id (an id < 0 gives an empty text).
    virtual void SetUI(int titleIndex, int noticeIndex, int count, const std::string& imageName, Action oKAction);
    // The booster's picture "tool_01".."tool_03" for index 0..2, none for another.
    virtual void SetUI(const std::string& titleText, const std::string& noticeText, int count, int itemIdx,
                       Action oKAction);
    // Texts by id and the booster's picture "item_01".."item_03" for index 0..2, none for another.
    virtual void SetUI(int titleIndex, int noticeIndex, int count, int itemIdx, Action oKAction);
    virtual void SetUIByItemGet(int count, int itemIdx, Action oKAction); // "Reward": the booster was added
    virtual void SetUIByCoin(int titleIndex, int noticeIndex, int count, Action oKAction);
    virtual void SetUIByCoinGet(int count, Action oKAction); // "Reward": coins were added

    void OnOKClickButton(); // runs the action once, then closes
    void ExitClick() { Close(); }

    // The sprite a picture name of this window shows (its booster and coin art, else the atlas's).
    [[nodiscard]] static std::string SpriteFor(const std::string& imageName);
};

} // namespace m3
