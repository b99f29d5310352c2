#pragma once
#include <memory>
#include <optional>

#include "board/IPlaySound.h"
#include "board/PlayScene.h"
#include "core/ShellServices.h"
#include "engine/core/Random.h"
#include "stage/DataManager.h"

namespace eng
{
class Scene;
}

namespace m3
{

struct Platform;
class GameManager;
class PlainHud;

// Starts and ends stages for the shell on the play scene: loads the stage file and lays it on the board.
class StageRunner final : public IStageRunner
{
public:
    StageRunner(eng::Scene& scene, Platform& platform, GameManager& game, PlainHud& hud);
    [[nodiscard]] bool Ready() const { return m_play.has_value(); }
    [[nodiscard]] const PlayScene* Play() const { return m_play ? &*m_play : nullptr; }
    [[nodiscard]] std::optional<int> CurrentStage() const { return m_stage; }
    [[nodiscard]] bool StartFailed() const override { return m_startFailed; }

    bool IsPaused() override;
    bool IsStepClear() override;
    void SetBackground(int stage) override { (void)stage; }
    void StartGame(int stage) override;
    void EndGame() override;
    // When the turn machine waits for the player, plays the hinted move (--autoplay); call once per frame.
    void AutoPlay();
    // A cleared stage: its best score and stars, and the next stage opened on the map; saved.
    void RecordClear(int score, int stars);

private:
    // The play's sound calls go to the sound manager.
    struct Sound final : IPlaySound
    {
        void PlayEffect(std::string_view clip) override;
        void PlayBGM(std::string_view clip) override;
    };
    Sound m_sound;
    eng::SeededRandom m_effectRandom{7}; // effects draw their own numbers: they never shift the play's
    GameManager& m_game;
    std::unique_ptr<DataManager> m_data;
    PlaySceneOptions m_options;
    std::optional<PlayScene> m_play;
    std::optional<int> m_stage;
    bool m_startFailed = false;
};

} // namespace m3
