/*
 * Closes a failed attempt and leads back to the map or into the same stage. OnInit fills the texts
 * and reports the failure, and each button then stores its follow-up in CloseCall before asking
 * LevelFlow to close the window. The follow-up runs when the window becomes inactive, so the game
 * moves on after the window has gone.
 */
#include "ui/windows/GameOverWindow.h"

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "engine/ui/UiText.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void GameOverWindow::OnCreated()
{
    m_title = TextPart("Panel/Ribbon/Title");
    m_infoTxt = TextPart("Panel/Info");
    BindButton("Panel/ExitButton", [this] { GameOverExit(); });
    BindButton("Panel/ReplayButton", [this] { ReplayClick(); });
    BindButton("Panel/CloseButton", [this] { GameOverExit(); });
}

void GameOverWindow::OnInit()
{
    if (m_title) m_title->SetText(Localize(kTitleText) + " " + std::to_string(LevelFlow::StageIndex()));
    if (m_infoTxt) m_infoTxt->SetText(Localize(kInfoText));
    if (eng::UiText* t = TextPart("Panel/ExitButton/Label")) t->SetText(Localize(402));
    if (eng::UiText* t = TextPart("Panel/ReplayButton/Label")) t->SetText(Localize(411));
    // The attempt ends here as a failure: the stage record counts it and its play time is reported.
    if (MatchManager* mm = LevelFlow::Match())
    {
        mm->Analytics_GameEnd(false);
        mm->PlayTimeCheck();
    }
}

void GameOverWindow::GameOverExit()
{
    if (IsClosing()) return;
    CloseCall = []
    {
        // The stage may already have been left by the time the window closes, and then there is
        // nothing to end.
        if (!LevelFlow::InThreeMatch()) return;
        if (GameManager* gm = LevelFlow::Game()) gm->GameEnd();
    };
    LevelFlow::CloseAfterInterstitial(*this);
}

void GameOverWindow::ReplayClick()
{
    if (IsClosing()) return;
    if (WindowManager* wm = Manager()) wm->PlaySound("play_click");
    // The stage number is captured at the click, so the replay does not depend on what is current
    // when the window closes.
    const int stage = LevelFlow::StageIndex();
    CloseCall = [stage]
    {
        if (GameManager* gm = LevelFlow::Game()) gm->GameStart(stage);
    };
    LevelFlow::CloseAfterInterstitial(*this);
}

} // namespace m3
