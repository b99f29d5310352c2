#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiImage;
class UiText;
} // namespace eng

namespace m3
{

// The piggy bank: how many coins it holds of the 3,000 it takes, and, once full, the button that breaks it. The
// break is a store purchase, credited (the bank emptied, its coins paid) only once the store reports success.
class ReservesCoinWindow final : public eng::ComponentT<ReservesCoinWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 421;
    static constexpr int kFullText = 271;
    static constexpr int kFillingText = 272;

    eng::UiText* m_btnLabel = nullptr; // borrowed parts of the layout
    eng::UiText* m_noticLabel = nullptr;
    eng::UiText* m_CoinLabel = nullptr;
    eng::Object* m_button = nullptr;
    eng::UiImage* m_fill = nullptr; // the bank's gauge

    ReservesCoinWindow() = default;
    ReservesCoinWindow(const ReservesCoinWindow& other) : eng::ComponentT<ReservesCoinWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { ExitClick(); }

    void ButtonClick(); // closes; a full bank is broken through the store
    void ExitClick() { Close(); }
    [[nodiscard]] bool BreakEnabled() const; // the break button takes presses
};

} // namespace m3
