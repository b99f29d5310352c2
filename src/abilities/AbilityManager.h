#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "abilities/Combination.h"
#include "board/Ref.h"
#include "board/SQR_DIR.h"
#include "engine/core/BlockPool.h"
#include "engine/core/SmallFunction.h"
#include "engine/scene/Component.h"
#include "stage/ColorType.h"
#include "stage/ItemType.h"
#include "stage/MissionKind.h"
#include "stage/MissionType.h"

namespace eng
{
struct Color;
}

namespace m3
{

class Board;
class Item;
class MatchManager;
class IAbilityEffects;
class IBoardBrust;

struct RainbowTargets;

using AbilityCallback = eng::SmallFunction<void()>;
using CellVector = std::vector<Board*, eng::PoolAllocator<Board*>>; // lists made and dropped during play

// The single runner of every ability: what a special piece clears, in which order and when. Pieces and panels
// only start an ability and hand in their completion; each ability is a routine on this manager with its own
// state, so several run side by side. Entry operations call their completion exactly once (an empty one is
// skipped).
class AbilityManager final : public eng::ComponentT<AbilityManager>
{
public:
    static constexpr std::string_view kObjectName = "AbilityManager";
    static constexpr float SerialBrustDelay = 0.06f; // between two cells of an orthogonal line walker
    static constexpr float RoundBrustDelay = 0.1f;   // between two waves of a ring ability

    [[nodiscard]] static AbilityManager* Instance();                   // of the bound context's scene; null when none
    [[nodiscard]] static AbilityManager* For(const eng::Scene& scene); // the scene's manager; null when none

    // Wiring (borrowed). Without m_BoardBrust no cell is hit (logged once); without m_EffectMgr the effects go
    // to the scene's effect manager, and nothing is shown when it has none.
    MatchManager* m_MatchMgr = nullptr; // taken on the first frame, or on first use before it
    IAbilityEffects* m_EffectMgr = nullptr;
    IBoardBrust* m_BoardBrust = nullptr;
    // Where the special pieces count their goals (the mission manager's MissionApply); none = not counted.
    std::function<void(eng::Object& target, MissionType type, MissionKind kind)> missionApply;

    AbilityManager();
    AbilityManager(const AbilityManager& other); // the wiring; the copy shows its effects in its own scene
    ~AbilityManager() override;
    void OnCreated() override;
    void Update(const eng::FrameTime& time) override;

    // ---- Single pieces ----
    void Ability_LineX(Board* board, ColorType color);
    void Ability_LineY(Board* board, ColorType color);
    void Ability_Cross(Board* board, ColorType color);
    void Ability_Bomb(Board* board, Item* item, int range, bool effect, AbilityCallback complete);
    void Ability_BonusBomb(Board* board, int range, AbilityCallback complete); // range is not used
    void Ability_BonusCross(Board* board, AbilityCallback complete);

    // ---- Combinations of two specials (centred on the cell of Swap_B) ----
    void Ability_LineLine(ColorType color, AbilityCallback complete);
    void Ability_CrossLine(ColorType color, AbilityCallback complete); // also cross + cross
    // Starts what `ability` names for the running piece (its colour and cell); None completes at once.
    void StartCombine(CombineAbility ability, Item& runner, AbilityCallback complete);

    // ---- Bomb combinations and area abilities (each reads the swap pieces; centred on Swap_B's cell) ----
    void Ability_BombLine(ColorType color, AbilityCallback complete);  // color is not used
    void Ability_BombCross(ColorType color, AbilityCallback complete); // color is not used
    void Ability_BombBomb(Board* board, int range, AbilityCallback complete);
    void Ability_CakePanel(Board* board, AbilityCallback complete); // board: the cake's top-left cell
    void Ability_JellyMon(Board* board, int range, AbilityCallback complete);
    void Ability_Ghost(Board* board, AbilityCallback complete, bool iscombine);
    // A random plain piece that is neither falling nor bursting; null when there is none.
    [[nodiscard]] Board* GetGhostTargetBoard();

    // ---- Boosters: each returns its routine, which the head-up display runs; callbacks are never called ----
    [[nodiscard]] eng::Routine Hammer(Board* board, AbilityCallback complete);
    [[nodiscard]] eng::Routine CrossBomb(Board* board, AbilityCallback complete);
    [[nodiscard]] eng::Routine ColorThunder(Board* board, AbilityCallback complete);

    // ---- Butterfly ----
    void Ability_Butterfly(Board* bd, ColorType color, ItemType combine, ColorType combinecolor);
    void Ability_ButterflyButterfly(ColorType color, AbilityCallback complete); // color is not used
    void Ability_LineXButterfly(AbilityCallback complete);
    void Ability_LineYButterfly(AbilityCallback complete);
    void Ability_CrossButterfly(AbilityCallback complete);
    void Ability_BombButterfly(AbilityCallback complete);
    // Where a butterfly flies: the stage's goals first, then breakable layers, then any piece; null = nowhere.
    [[nodiscard]] Board* GetFlyTargetBoard(bool isJam);
    void GetMissionTargetBoards(MissionKind mskind, std::vector<Board*>& list);
    void GetRemainCakeBoard(Board* cakeTopLeft, std::vector<Board*>& list); // the cells that still have cake
    [[nodiscard]] bool IsMissionTargetBoard(const Board* board) const;

    // ---- Rainbow ----
    void Ability_Rainbow(Board* board, AbilityCallback complete);
    void Ability_RainbowNormal(Board* board, AbilityCallback complete);
    void Ability_RainbowButterfly(Board* board, AbilityCallback complete);
    void Ability_RainbowLine(Board* board, AbilityCallback complete);
    void Ability_RainbowCross(Board* board, AbilityCallback complete);
    void Ability_RainbowBomb(Board* board, AbilityCallback complete);
    void Ability_RainbowRainbow(Board* board, AbilityCallback complete);
    void StartRainBowEffect(Item* item); // grows the rainbow in front of the board
    void EndRainBowEffect(Item* item, AbilityCallback complete);
    // As many random swaps as elements: deliberately not a uniform shuffle, the conversion order depends on it.
    template <class List> void ShuffleList(List& list)
    {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i)
        {
            const int a = RandomRange(0, n);
            const int b = RandomRange(0, n);
            std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
        }
    }

    // ---- Building blocks ----
    void Shake(float power); // the pieces' sprites jitter for six frames
    // Line walkers from board (null = nothing) in direction dir: each cell hit, then delay seconds.
    [[nodiscard]] eng::Routine Shot_Dir(Board* board, SQR_DIR dir, float delay, bool jam);
    // As Shot_Dir; with noWaitOne the wait after the first cell is one frame.
    [[nodiscard]] eng::Routine BigShot_Dir(Board* board, SQR_DIR dir, float delay, bool jam, bool noWaitOne);
    // Lead-ins of combinations; each returns at once and its tweens last 0.3 s. Null pieces are skipped.
    void CombineEffect(Item* itemA, Item* itemB, float size); // size is not used
    void StartCombineEffect(Item* itemA, Item* itemB, float size, float dist, int effectCount);
    void EndCombineEffect(Item* itemA, Item* itemB, float size); // size is not used

    // The special-effect hold: one flag on the match manager, not a counter.
    void SetSpecialEffect(bool hold);

private:
    eng::Routine Co_Ability_Line(Board* board, ColorType color, bool row); // row: line X, else line Y
    eng::Routine Co_Ability_Cross(Board* board, ColorType color);
    eng::Routine Co_Ability_Bomb(Board* board, Ref<Item> item, int range, bool effect, AbilityCallback complete);
    eng::Routine Co_Ability_BonusBomb(Board* board, AbilityCallback complete);
    eng::Routine Co_Ability_BonusCross(Board* board, AbilityCallback complete);
    eng::Routine Co_Ability_LineLine(ColorType color, AbilityCallback complete);
    eng::Routine Co_Ability_CrossLine(ColorType color, AbilityCallback complete);
    eng::Routine Co_Shake(float power);
    eng::Routine Co_Ability_CakePanel(Board* board, AbilityCallback complete);
    eng::Routine Walk(Board* board, SQR_DIR dir, float delay, bool jam, bool oneFrameAfterFirst);

    eng::Routine Co_Ability_BombLine(AbilityCallback complete, bool cross);
    eng::Routine Co_Ability_BombBomb(int range, AbilityCallback complete);
    eng::Routine Co_Ability_JellyMon(Board* board, int range, AbilityCallback complete);
    eng::Routine Co_Ability_Ghost(Board* board, AbilityCallback complete, bool iscombine);
    eng::Routine Co_Ability_Butterfly(Board* bd, ColorType color, ItemType combine, ColorType combinecolor);
    eng::Routine Co_Ability_SpecialButterfly(ItemType special, AbilityCallback complete);
    eng::Routine Co_Ability_ButterflyButterfly(AbilityCallback complete);
    void ButterflyArrive(Ref<Item> copy, Board* target, bool isJam, ItemType combine, ColorType combinecolor);
    eng::Routine Co_Ability_RainBowColorBrust(Board* board, ColorType color, bool isJam, AbilityCallback complete);
    eng::Routine RainBowColorBrustEffect(const RainbowTargets* targets, std::size_t from, std::size_t to,
                                         Board* startBoard, float delay, float time);
    eng::Routine Co_Ability_RainBowChangeItem(Board* board, ItemType type, AbilityCallback complete);
    eng::Routine RainbowChangeEffectVisit(CellVector targets, Board* startBoard, ItemType type);
    void RainbowChangeEffectArrived(Board* targetBoard, ItemType type);
    void RainbowPartnerFire(Board* partner, Board* center);
    eng::Routine Co_Ability_RainbowRainbow(Board* board, AbilityCallback complete);
    eng::Routine Co_After(float seconds, AbilityCallback then); // then, after seconds of game time

    [[nodiscard]] Board* SwapCell(bool a) const; // the cell of Swap_A or Swap_B; null when that piece is gone
    [[nodiscard]] Item* SwapItem(bool a) const;
    [[nodiscard]] int RandomRange(int min, int max); // the play's random source, [min, max)
    [[nodiscard]] float RandomRange(float min, float max);
    void Ring(Board* center, int r, bool jam); // area hits on ring r, with jam when asked
    void Jam(Board* board, float delay);

    void Hit(Board* board, bool rangebrust, float delay, bool sound, bool comboscore);
    void Release(Board* board); // partner release: the piece bursts without an ability of its own
    void Sound(std::string_view clip);
    void Sound(std::string_view clip, float seconds); // faded out from `seconds`, to last as long
    [[nodiscard]] MatchManager* Match();
    [[nodiscard]] IAbilityEffects& Effects() const;
    [[nodiscard]] eng::Color Tint(ColorType color) const;
    static void Finish(AbilityCallback& complete); // calls it once when set

    bool m_warnedNoBrust = false;
    std::vector<Board*> m_flyCandidates;             // the butterfly's candidate list, kept for its room
    std::unique_ptr<IAbilityEffects> m_sceneEffects; // the effect manager's, made in OnCreated
};

} // namespace m3
