#pragma once
#include <functional>
#include <memory>

namespace eng
{
class Scene;
}

namespace m3
{

struct Options;
struct Platform;
class GameManager;
class LocalShellServices;
class SceneContext;
class StageRunner;

// What the app keeps of the game scene between frames.
struct GameSceneHandles
{
    GameManager* game = nullptr; // owned by the scene
    LocalShellServices* services = nullptr;
    std::unique_ptr<StageRunner> stages; // null when the board could not be built
};

// The splash: shows for 0.9 s, then calls onDone (which loads the game scene).
void BuildSplashScene(eng::Scene& scene, std::function<void()> onDone);
// The scene "Threematch": pool, tables, the shell with its three UI roots; starts the start-up sequence.
// Its services come from the scene's context.
GameSceneHandles BuildGameScene(SceneContext& context, Platform& platform, const Options& options,
                                LocalShellServices& services);

} // namespace m3
