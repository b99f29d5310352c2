#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "board/LiveKind.h"
#include "board/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "stage/ColorType.h"

namespace eng
{
class Scene;
}

namespace m3
{

class Board;
class Item;
class Panel;
class RingPanel;
class BottleCagePanel;
class ConveyerBeltPanel;
class MatchManager;
class ItemManager;
class PanelManager;
class MissionManager;

// A manager registered by the component itself; null once its object is gone.
template <class T> struct Registered
{
    T* ptr = nullptr;
    eng::ObjectHandle handle;
    void Set(T* p);
    [[nodiscard]] T* Get(const eng::Scene& scene) const;
};

// What the game's design keeps in static fields (board lists, gesture statics, live counts, manager instances),
// kept per scene instead, so that every test and every scene starts fresh. One per scene, made on first use.
class PlayContext final : public eng::ComponentT<PlayContext>
{
public:
    static constexpr std::string_view kObjectName = "PlayContext";

    // The context of a scene, made on first use. For() is what components use; Current() reads the scene of
    // the bound SceneContext (static operations without an object at hand) and is null without one.
    [[nodiscard]] static PlayContext& For(eng::Scene& scene);
    [[nodiscard]] static PlayContext* Current();

    // Board statics.
    std::vector<Board*> ListMagicColorBoard;
    std::vector<Ref<Panel>> ListWarpPanel;
    std::vector<Ref<Panel>> ListFoodArvPanel;
    std::vector<Ref<Panel>> ListBearStartPanel;
    std::vector<Ref<RingPanel>> ListRingPanel;
    std::vector<Ref<BottleCagePanel>> ListBottlePanel;
    std::vector<Ref<ConveyerBeltPanel>> ListConveyerBeltPanel;
    std::vector<ColorType> ListSeed;
    bool IsTutorialSeed = false;
    int WarpCount = 0;

    // Panel statics.
    bool IceCreamBrust = false;    // IceCreamPanel: a block was hit since the ice-cream step last looked
    bool CakePanelAbility = false; // CakePanel: a cake's explosion runs; cakes refuse hits from next door

    // Gesture statics of the pieces.
    bool SwitchingTouch = false;
    bool SwitchStart = false;
    Ref<Item> Swap_A;
    Ref<Item> Swap_B;
    Ref<Item> touch_A;
    Ref<Item> touch_B;
    eng::Event<Item*> OnClickItem;
    Ref<Item> m_BrustJellyMon; // JellyMon: the one selected for a throw
    bool JellyMon_Fly = false; // JellyMon: a throw is in flight

    // Live counts, raised on activation and lowered on deactivation of the counted kinds.
    std::array<int, static_cast<std::size_t>(LiveKind::Count)> liveCounts{};
    [[nodiscard]] int& LiveCount(LiveKind kind) { return liveCounts[static_cast<std::size_t>(kind)]; }

    // Turn statics.
    bool UseDefaultGravity = true; // GravityDisplayer
    bool isItemStep = false;       // BaseStep
    bool MatchBrust = false;       // MatchingStep
    int MatchCount = 0;            // MatchingStep
    eng::Event<> SwitchingApply;   // MatchManager: raised on every spent move

    // Single instances of the play managers.
    Registered<MatchManager> matchManager;
    Registered<ItemManager> itemManager;
    Registered<PanelManager> panelManager;
    Registered<MissionManager> missionManager;

    // The registered managers of this context's scene; null when none.
    [[nodiscard]] MatchManager* Match() const { return matchManager.Get(GetScene()); }
    [[nodiscard]] ItemManager* Items() const { return itemManager.Get(GetScene()); }
    [[nodiscard]] PanelManager* Panels() const { return panelManager.Get(GetScene()); }
    [[nodiscard]] MissionManager* Missions() const { return missionManager.Get(GetScene()); }

    // The random source of the play; borrowed. A seeded source of our own when none was given.
    void SetRandom(eng::IRandom* random) { m_random = random; }
    [[nodiscard]] eng::IRandom& Random() { return m_random ? *m_random : m_ownRandom; }
    // The pieces' own particles draw from here, so what they show never shifts the play's draws.
    // Tests may script it; borrowed.
    void SetEffectRandom(eng::IRandom* random) { m_effectRandomSource = random; }
    [[nodiscard]] eng::IRandom& EffectRandom() { return m_effectRandomSource ? *m_effectRandomSource : m_effectRandom; }

private:
    eng::IRandom* m_random = nullptr;
    eng::IRandom* m_effectRandomSource = nullptr;
    eng::SeededRandom m_ownRandom{1};
    eng::SeededRandom m_effectRandom{11};
};

template <class T> void Registered<T>::Set(T* p)
{
    ptr = p;
    handle = p ? p->GetObject().GetHandle() : eng::ObjectHandle{};
}

template <class T> T* Registered<T>::Get(const eng::Scene& scene) const
{
    return ptr && scene.Get(handle) ? ptr : nullptr;
}

} // namespace m3
