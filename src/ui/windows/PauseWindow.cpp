/*
 * Runs the pause in a stage. OnCreated finds the switch pictures and binds the buttons, OnInit
 * writes the labels and shows the switches, and OnActivated clears what the player had picked on
 * the board. A switch press changes the game's options through SoundSwitches and then redraws from
 * them, so the pictures follow the data and not the press. Replay and quit do no stage work
 * themselves: they store it in CloseCall and leave the closing to
 * LevelFlow::CloseAfterInterstitial.
 */
#include "ui/windows/PauseWindow.h"

#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/SoundSwitches.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

void PauseWindow::OnCreated()
{
    m_effectOn = Part("Panel/EffectButton/On");
    m_effectOff = Part("Panel/EffectButton/Off");
    m_bgSoundOn = Part("Panel/MusicButton/On");
    m_bgSoundOff = Part("Panel/MusicButton/Off");
    BindButton("Panel/EffectButton", [this] { EffectSoundSetting(); });
    BindButton("Panel/MusicButton", [this] { BGSoundSetting(); });
    BindButton("Panel/ResumeButton", [this] { resumeClick(); });
    BindButton("Panel/ReplayButton", [this] { Replay(); });
    BindButton("Panel/QuitButton", [this] { QuitClick(); });
    BindButton("Panel/CloseButton", [this] { resumeClick(); });
}

void PauseWindow::ShowSwitches()
{
    // Both switches read as on when there is no game. The two pictures of a switch get opposite
    // values, so one of them is shown and the other hidden.
    const GameManager* gm = LevelFlow::Game();
    const bool effect = gm ? gm->m_GameData.gameOption.Effect_Snd : true;
    const bool music = gm ? gm->m_GameData.gameOption.Bg_Snd : true;
    WindowManager::SetActive(m_effectOn, effect);
    WindowManager::SetActive(m_effectOff, !effect);
    WindowManager::SetActive(m_bgSoundOn, music);
    WindowManager::SetActive(m_bgSoundOff, !music);
}

void PauseWindow::OnInit()
{
    ShowSwitches();
    const std::pair<const char*, int> labels[] = {{"Panel/Ribbon/Title", 409},       {"Panel/ResumeButton/Label", 410},
                                                  {"Panel/ReplayButton/Label", 411}, {"Panel/QuitButton/Label", 37},
                                                  {"Panel/EffectButton/Label", 406}, {"Panel/MusicButton/Label", 405}};
    for (const auto& [path, id] : labels)
        if (eng::UiText* t = TextPart(path)) t->SetText(Localize(id));
}

void PauseWindow::OnActivated()
{
    BackBaseWindow::OnActivated();
    // An armed booster is put down and a jelly monster picked for a throw is put back: either would land while
    // the game stands still.
    if (LevelFlow::InThreeMatch())
    {
        if (PlayContext* ctx = PlayContext::Current()) ctx->m_BrustJellyMon.Reset();
        if (MatchManager* match = LevelFlow::Match(); match && match->m_ui) match->m_ui->OnClickItemBlock();
    }
}

void PauseWindow::resumeClick() { Close(); }

void PauseWindow::EffectSoundSetting()
{
    GameManager* gm = LevelFlow::Game();
    SoundManager* sound = SoundManager::Instance();
    // Both the game and the sound manager are needed; without either the press changes neither
    // option nor picture.
    if (!gm || !sound) return;
    (void)SoundSwitches::EffectSoundSetting(*sound, gm->m_GameData, gm->prefs);
    ShowSwitches();
}

void PauseWindow::BGSoundSetting()
{
    GameManager* gm = LevelFlow::Game();
    SoundManager* sound = SoundManager::Instance();
    if (!gm || !sound) return;
    // Either stage track, drawn from the effects' source so that the play's own draws stay where they were.
    PlayContext* ctx = PlayContext::Current();
    // A draw of 1 gives play_bgm2; another draw, or no play context, gives play_bgm1. The draw is
    // made on every press, also when the music is being switched off.
    const bool second = ctx && ctx->EffectRandom().Range(0, 2) == 1;
    (void)SoundSwitches::BGSoundSetting(*sound, gm->m_GameData, gm->prefs, SoundSwitches::kPauseStopFade,
                                        second ? "play_bgm2" : "play_bgm1");
    ShowSwitches();
}

void PauseWindow::Replay()
{
    // A press while the window is already closing is dropped, so it cannot replace the CloseCall
    // that is waiting.
    if (IsClosing()) return;
    if (WindowManager* wm = Manager()) wm->PlaySound("play_click");
    // Captures nothing and looks everything up when it runs, so it does not depend on this window
    // still being there.
    CloseCall = []
    {
        MatchManager* mm = LevelFlow::Match();
        const int stage = LevelFlow::StageIndex();
        // With 5 moves left the replay reports the stage as finished, with 6 it does not. This has
        // to come before GameStart, while the old attempt's move count can still be read.
        if (mm && mm->m_CSD.limit_Move <= kReplayCountsAFailAt && mm->stageFinished) mm->stageFinished(stage, true);
        if (mm) mm->Analytics_GameEnd(false); // a replay ends the attempt as a failure
        if (WindowManager* wm = WindowManager::instance()) wm->CloseAll();
        if (GameManager* gm = LevelFlow::Game()) gm->GameStart(stage);
    };
    LevelFlow::CloseAfterInterstitial(*this);
}

void PauseWindow::QuitClick()
{
    if (IsClosing()) return;
    CloseCall = []
    {
        if (MatchManager* mm = LevelFlow::Match()) mm->Analytics_GameEnd(false); // leaving ends it as a failure
        // The attempt's end is reported before this check, but only a three-match stage goes on to
        // GameEnd.
        if (!LevelFlow::InThreeMatch()) return;
        if (GameManager* gm = LevelFlow::Game()) gm->GameEnd();
    };
    LevelFlow::CloseAfterInterstitial(*this);
}

} // namespace m3
