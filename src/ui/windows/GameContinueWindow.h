#pragma once
#include <string>
#include <vector>

#include "board/MatchEnums.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

// The offer after a failure: more moves (and free specials) for free up to stage 20, past it by a rewarded ad
// for the first failure and for coins from the second, whose price rises with the failures of the attempt.
class GameContinueWindow final : public eng::ComponentT<GameContinueWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 39;
    static constexpr int kInfoMovesText = 44;
    static constexpr int kInfoBombText = 47;
    static constexpr int kEndText = 45;
    static constexpr int kKeepPlayText = 38;
    static constexpr int kFreeText = 425;

    // Parts of the layout (borrowed).
    eng::UiText* m_nowgold = nullptr; // its parent is the coin panel
    eng::UiText* m_infoTxt = nullptr;
    eng::UiText* m_Endgame = nullptr;
    eng::UiText* m_keepPlay = nullptr;
    std::vector<eng::Object*> m_continueList; // one picture per continue type
    eng::UiText* m_continueGoldLabel = nullptr;
    eng::Object* m_continuGold = nullptr;  // the price display
    eng::Object* m_freeContinue = nullptr; // the free or ad continue display
    eng::Object* m_adIcon = nullptr;       // on the free display while an ad pays for the continue
    eng::UiText* m_title = nullptr;

    GameContinueType m_continueType = GameContinueType::MovePlus;
    int m_failCnt = 1;
    int m_continueGold = 0;

    GameContinueWindow() = default;
    GameContinueWindow(const GameContinueWindow& other) : eng::ComponentT<GameContinueWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override {}
    void BackButtonClick() override { Click_EndGame(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void SetUI(GameContinueType continueType, int failCnt); // right after opening
    void Click_Continue();
    void Click_EndGame();
    void nowGoldSetting(); // the shop added coins

    // What the window shows (tests).
    [[nodiscard]] bool PriceShown() const;
    [[nodiscard]] bool FreeShown() const;
    [[nodiscard]] bool CoinPanelShown() const;
    [[nodiscard]] std::string PriceText() const;

private:
    void Continue(); // closes and applies the continue
    [[nodiscard]] eng::Object* CoinPanel() const;
};

} // namespace m3
