#pragma once
#include "engine/scene/Component.h"

namespace m3
{

enum class GAMESTATE : int
{
    Main = 0,
    WorldMap = 1,
    ThreeMatch = 2
};

// The UI root of one top-level state. The shell activates the root of the new state and starts it.
class UI_Base : public eng::Component
{
public:
    GAMESTATE m_GameState = GAMESTATE::Main;
    virtual void StartUI() {}
    virtual void EndUI() {}
};

// What the shell needs of the loading screen's root.
class ILoadingScreen
{
public:
    virtual ~ILoadingScreen() = default;
    virtual void ProgressLoading() = 0;    // shows the loading bar
    virtual void ProgressState() = 0;      // advances it one step
    virtual void ProgressLoadingEnd() = 0; // hides it, starts the intro music, opens the world map or stage 1
};

} // namespace m3
