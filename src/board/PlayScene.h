#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"
#include "stage/StageLoadError.h"

namespace eng
{
class IRandom;
class PointerDispatcher;
class Object;
class Scene;
} // namespace eng

namespace m3
{

class AbilityManager;
class GameManager;
class IMatchUi;
class IMatchWindows;
class MissionManager;
class IPlaySound;
class IPlayServices;
class ItemManager;
class MatchManager;
class ObjectPool;
class PanelManager;

// What the play scene is built from. Everything borrowed must outlive the scene.
struct PlaySceneOptions
{
    std::filesystem::path templates;                 // the folder of board/, pieces/ and panels/ templates
    eng::IRandom* random = nullptr;                  // borrowed; null = a seeded source of the scene's own
    IMatchUi* ui = nullptr;                          // borrowed; may be null
    IPlaySound* sound = nullptr;                     // borrowed; may be null
    IMatchWindows* windows = nullptr;                // borrowed; may be null: the stage ends on the display's feeds
    IPlayServices* services = nullptr;               // borrowed; may be null: analytics and achievements unheard
    const eng::PointerDispatcher* pointer = nullptr; // borrowed; may be null: taps do not skip the bonus time
    // The backdrops behind the board, a new one every 10 stages; none = no backdrop.
    std::vector<std::string> backSprites{"board/back_1", "board/back_2", "board/back_3"};
    float cameraHalfHeight = 5.9f; // the board camera's, to fit the backdrop
    // The shell, borrowed; may be null. When set, the backdrop takes its camera size and screen instead and is
    // refitted on each of its resolution changes.
    const GameManager* game = nullptr;
    std::function<eng::Result<Stage, StageLoadError>(int stage)> loadStage;
    std::function<std::optional<MysteryData>()> loadMysteryData;
    std::function<std::optional<S_TreeData>()> loadSTreeData;
    std::function<int(int stage)> stageFailCount;
    std::function<void(int stage, bool isFail)> stageFinished; // the saved stage record's fail streak
    std::function<void(int stage)> stageCleared;               // the shell's progress after a clear
    std::function<void(float zoom)> viewZoom; // zooms the board's camera out (below 1) for a wide board; 1 = normal
};

// The objects of a built play scene (all owned by the scene).
struct PlayScene
{
    ObjectPool* pool = nullptr;
    MatchManager* match = nullptr;
    ItemManager* items = nullptr;
    PanelManager* panels = nullptr;
    MissionManager* missions = nullptr;
    AbilityManager* abilities = nullptr;
    eng::Object* gameField = nullptr;
    eng::Object* templates = nullptr; // inactive container of every template
};

// Builds the pool, the managers, the templates and the 81 cells in a scene. An error text names the bad file.
[[nodiscard]] eng::Result<PlayScene, std::string> BuildPlayScene(eng::Scene& scene, const PlaySceneOptions& options);

// Starts stage N: loads it, lays it on the board and starts the turn machine (play begins once the opening fill
// has run and the goals window, if any, closed). False when the stage cannot be loaded or played; logged.
[[nodiscard]] bool StartPlayStage(PlayScene& play, const PlaySceneOptions& options, int stage);

} // namespace m3
