#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"
#include "stage/StageLoadError.h"

namespace eng {
class IRandom;
class Object;
class Scene;
} // namespace eng

namespace m3 {

class IMatchUi;
class IPlaySound;
class ItemManager;
class MatchManager;
class ObjectPool;
class PanelManager;

// What the play scene is built from. Everything borrowed must outlive the scene.
struct PlaySceneOptions
{
    std::filesystem::path templates;           // the folder of board/, pieces/ and panels/ templates
    eng::IRandom* random = nullptr;            // borrowed; null = a seeded source of the scene's own
    IMatchUi* ui = nullptr;                    // borrowed; may be null
    IPlaySound* sound = nullptr;               // borrowed; may be null
    std::function<eng::Result<Stage, StageLoadError>(int stage)> loadStage;
    std::function<std::optional<MysteryData>()> loadMysteryData;
    std::function<std::optional<S_TreeData>()> loadSTreeData;
    std::function<int(int stage)> stageFailCount;
};

// The objects of a built play scene (all owned by the scene).
struct PlayScene
{
    ObjectPool* pool = nullptr;
    MatchManager* match = nullptr;
    ItemManager* items = nullptr;
    PanelManager* panels = nullptr;
    eng::Object* gameField = nullptr;
    eng::Object* templates = nullptr;   // inactive container of every template
};

// Builds the pool, the managers, the templates and the 81 cells in a scene. An error text names the bad file.
[[nodiscard]] eng::Result<PlayScene, std::string> BuildPlayScene(eng::Scene& scene, const PlaySceneOptions& options);

// Loads stage N and lays it on the board (the opening fill then runs over the next frames). False when the stage
// cannot be loaded or played; logged, the board left empty.
[[nodiscard]] bool StartPlayStage(PlayScene& play, const PlaySceneOptions& options, int stage);

} // namespace m3
