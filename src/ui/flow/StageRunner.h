#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "board/IPlaySound.h"
#include "board/MovePlayer.h"
#include "board/PlayScene.h"
#include "core/ShellServices.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "stage/DataManager.h"
#include "ui/flow/GamePlayServices.h"
#include "ui/windows/LevelFlowWindows.h"

namespace eng
{
class Scene;
class Settings;
} // namespace eng

namespace m3
{

class GameManager;
class UI_ThreeMatch;
class StageItemManager;
class TutorialManager;
class SceneContext;

// Where the play's content comes from.
struct StageRunnerSettings
{
    std::filesystem::path templates; // board/, pieces/, panels/ and effects/ templates
    std::string zipCode;             // the password of the packed stages
    bool effectShadow = false;       // particle systems that can cast a soft shadow build it

    // From the build and scene settings: "zipCode", and "effectShadow" ("true", "on" or "1"; off otherwise).
    [[nodiscard]] static StageRunnerSettings From(const eng::Settings& settings, std::filesystem::path templates);
};

// Starts and ends stages for the shell on the play scene of the context: loads the stage file and lays it on the
// board, books a cleared stage, and plays the hinted move for --autoplay.
class StageRunner final : public IStageRunner
{
public:
    StageRunner(SceneContext& context, const StageRunnerSettings& settings, GameManager& game, UI_ThreeMatch& hud);
    [[nodiscard]] bool Ready() const { return m_play.has_value(); }
    [[nodiscard]] const PlayScene* Play() const { return m_play ? &*m_play : nullptr; }
    [[nodiscard]] std::optional<int> CurrentStage() const { return m_stage; }
    // Where a board cell sits in the world; none outside the board or without one (for input scripts by cell).
    [[nodiscard]] std::optional<eng::Vec3> CellWorldPosition(int x, int y) const;
    [[nodiscard]] bool StartFailed() const override { return m_startFailed; }

    bool IsPaused() override;
    bool IsStepClear() override;
    void SetBackground(int stage) override { (void)stage; }
    void StartGame(int stage) override;
    void EndGame() override;
    StageItemManager* stageList = nullptr; // told of each stage start and clear; may be null
    TutorialManager* tutorial = nullptr;   // may be null; --autoplay follows its pages
    // What the play reports beyond the screen: the stage record, the achievements, the analytics, the play time.
    [[nodiscard]] GamePlayServices& PlayServices() { return m_playServices; }

    // When the turn machine waits for the player, makes that player's move (--autoplay); call once per frame.
    // The stage tool measures stages through the same call, so the two agree run for run.
    void AutoPlay(AutoPlayer player = AutoPlayer::Hint);
    // What autoplay did in the current stage (for the state dump).
    [[nodiscard]] const AutoplayLog& AutoplayRecord() const { return m_autoplay; }
    // The stage in play was cleared or failed.
    [[nodiscard]] bool StageOver() const;
    // The play has cleared the stage: the clear is booked whole (record, stars, coins, piggy bank, the next stage
    // opened) in one write, and handed to the result window and the attempt's analytics.
    void BookClear(int stage);

private:
    // The play's sound calls go to the sound manager.
    struct Sound final : IPlaySound
    {
        void PlayEffect(std::string_view clip) override;
        void PlayEffect(std::string_view clip, float seconds) override;
        void PlayBGM(std::string_view clip) override;
        void StopBGM(float fadeSeconds) override;
    };
    Sound m_sound;
    LevelFlowWindows m_windows;
    GamePlayServices m_playServices;
    eng::SeededRandom m_effectRandom{7}; // effects draw their own numbers: they never shift the play's
    GameManager& m_game;
    std::unique_ptr<DataManager> m_data;
    PlaySceneOptions m_options;
    std::optional<PlayScene> m_play;
    std::optional<int> m_stage;
    bool m_startFailed = false;
    int m_startingStage = 0; // the stage being set up, shown by the display
    AutoplayLog m_autoplay;
};

} // namespace m3
