#pragma once
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "pieces/ItemHardness.h"
#include "pieces/ItemObj.h"
#include "stage/ColorType.h"
#include "stage/MysteryData.h"
#include "stage/S_TreeData.h"

namespace m3
{

class Board;
class MatchManager;

// The scene's piece factory: pieces from the per-kind template table, the tint of each colour, the fall tuning,
// the two outcome-weight tables, and the spawn throttle of the six obstacle kinds that replace plain pieces.
class ItemManager final : public eng::ComponentT<ItemManager>
{
public:
    [[nodiscard]] static ItemManager* Instance(); // the current scene's factory; null when none

    MatchManager* MatchMgr = nullptr; // borrowed
    std::vector<ItemObj> List_Item;
    int Spiral_Interval = 0;
    int Spiral_SpawnCnt = 0;
    bool Spiral_Create = false;
    int Donut_Interval = 0;
    int Donut_SpawnCnt = 0;
    bool Donut_Create = false;
    int TimeBomb_Interval = 0;
    int TimeBomb_SpawnCnt = 0;
    bool TimeBomb_Create = false;
    std::optional<MysteryData> m_MysteryData;
    int Mystery_Interval = 0;
    int Mystery_SpawnCnt = 0;
    bool Mystery_Create = false;
    int Chameleon_Interval = 0;
    int Chameleon_SpawnCnt = 0;
    bool Chameleon_Create = false;
    int Key_Interval = 0;
    int Key_SpawnCnt = 0;
    bool Key_Create = false;
    std::optional<S_TreeData> m_S_TreeData;
    float CreateStartSpeed = 7.4f;
    float ExistStartSpeed = 0.6f;
    float CreateAccel = 0.04f;
    float ExistAccel = 0.07f;
    bool AccelSpeed = false;
    float MaxSpeed = 16.0f;
    ItemHardness Hardness = ItemHardness::NORMAL;
    bool DropMoving = false;
    eng::Curve<float> m_DropMovingCurve = eng::Linear01Curve();
    bool Shadow = false;
    std::array<eng::Color, 6> m_itemColor{};

    // Where the weight tables come from (set by whoever builds the scene); none = the all-zero tables.
    std::function<std::optional<MysteryData>()> loadMysteryData;
    std::function<std::optional<S_TreeData>()> loadSTreeData;

    ItemManager();
    void OnCreated() override;

    [[nodiscard]] eng::Object* CreateItem(ItemType type); // an active pooled piece under the game field; may be null
    [[nodiscard]] eng::Object* TemplateOf(ItemType type) const;
    void Init(); // per-stage reset
    // Fills the pools of the pieces every stage keeps making (plain pieces, the match specials) before play, so a
    // running stage copies no templates.
    void PrefillPools();
    // The first frame drawn after Init decodes the sprites of those pieces in the stage's colours, so the first
    // yellow line piece of a stage is not decoded in the frame it appears.
    void Draw(eng::DrawContext& context) override;
    [[nodiscard]] eng::Color GetColor(ColorType color) const;

    [[nodiscard]] bool IsCreateSpiral(const Board* cell, bool istop);
    [[nodiscard]] bool IsCreateDonut(const Board* cell);
    [[nodiscard]] bool IsCreateTimeBomb(const Board* cell, bool istop);
    [[nodiscard]] bool IsCreateMystery(const Board* cell);
    [[nodiscard]] bool IsCreateChameleon(const Board* cell);
    [[nodiscard]] bool IsCreateKey(const Board* cell, bool istop);

    void Spiral_IntervalApply();
    void Donut_IntervalApply();
    void TimeBomb_IntervalApply();
    void Mystery_IntervalApply();
    void Chameleon_IntervalApply();
    void Key_IntervalApply();
    void Spiral_ItemCreateApply();
    void Donut_ItemCreateApply();
    void TimeBomb_ItemCreateApply();
    void Mystery_ItemCreateApply();
    void Chameleon_ItemCreateApply();
    void Key_ItemCreateApply();

    void Init_ObjectPool_Item(); // returns every plain piece to the pool

private:
    bool m_prefetchSprites = false; // set by Init, done by the next draw

    struct Throttle
    {
        int* interval;
        int* spawnCnt;
        bool* create;
    };
    struct Limits
    {
        const std::array<bool, 9>* columns;
        const std::array<bool, 9>* rows;
        int maxExist;
        int minExist;
        int interval;
        int spawnCnt;
    };
    [[nodiscard]] bool SpawnTest(const Board* cell, bool lineTest, int liveCount, const Limits& limits,
                                 Throttle counters, bool blockedInBonus) const;
    static void IntervalApply(Throttle counters);
    [[nodiscard]] MatchManager* Match() const;
};

} // namespace m3
