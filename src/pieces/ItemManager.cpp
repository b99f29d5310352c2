/*
 * Hands out pooled pieces and colour tints for a stage, and decides when an obstacle piece may
 * take the place of a plain one. Each obstacle kind has its own interval, count and created flag.
 * A spawn question weighs these against the stage's limits and the live count in the play context,
 * and a yes is booked in them at once. The kind's interval call later closes that period and opens
 * the next. Init belongs before each stage: it zeroes the counters, makes sure the weight tables
 * exist and arms the sprite prefetch that a following draw carries out.
 */
#include "pieces/ItemManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "obstacles/BottleCagePanel.h"
#include "pieces/Item.h"
#include "stage/MatchDefine.h"
#include "stage/Stage.h"

namespace m3
{

namespace
{

// The pieces every stage keeps making, with the pool each is given before play: a full board of plain pieces plus
// the falling ones and the copies that fly into a new special meanwhile, and the specials matches make.
constexpr int kPlain = MatchDefine::MaxX * MatchDefine::MaxY + 48;
constexpr int kSpecial = 8;
constexpr struct
{
    ItemType type;
    int count;
} kStagePieces[] = {{ItemType::Normal, kPlain},     {ItemType::Line_X, kSpecial}, {ItemType::Line_Y, kSpecial},
                    {ItemType::Line_C, kSpecial},   {ItemType::Bomb, kSpecial},   {ItemType::Rainbow, kSpecial},
                    {ItemType::Butterfly, kSpecial}};

} // namespace

ItemManager* ItemManager::Instance()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->Items() : nullptr;
}

ItemManager::ItemManager()
{
    // Tints close to the pieces' own pictures: red, yellow, green, blue, purple, orange.
    m_itemColor = {{{0.93f, 0.23f, 0.25f, 1.0f},
                    {0.98f, 0.83f, 0.20f, 1.0f},
                    {0.30f, 0.78f, 0.33f, 1.0f},
                    {0.22f, 0.52f, 0.93f, 1.0f},
                    {0.62f, 0.36f, 0.86f, 1.0f},
                    {0.98f, 0.56f, 0.18f, 1.0f}}};
}

void ItemManager::OnCreated()
{
    PlayContext& ctx = PlayContext::For(GetScene());
    // The first manager of a scene registers itself; a later one leaves it in place as long as the
    // stored reference still resolves.
    if (!ctx.itemManager.Get(GetScene())) ctx.itemManager.Set(this);
}

MatchManager* ItemManager::Match() const
{
    // A manager assigned directly wins over the one found through the scene's context. Callers
    // here treat a null result as possible.
    if (MatchMgr) return MatchMgr;
    return PlayContext::For(GetScene()).Match();
}

eng::Object* ItemManager::TemplateOf(ItemType type) const
{
    // The first row of a type wins, so a duplicate further down the table has no effect.
    for (const ItemObj& row : List_Item)
        if (row.m_ItemType == type) return row.m_ItemObj;
    return nullptr;
}

eng::Object* ItemManager::CreateItem(ItemType type)
{
    eng::Object* templ = TemplateOf(type);
    ObjectPool* pool = ObjectPool::Instance();
    MatchManager* mm = Match();
    if (!templ || !pool) return nullptr;
    // Without a match manager the piece is still requested, only with a null parent.
    return pool->GetObject(templ, mm ? mm->m_gameField : nullptr);
}

void ItemManager::PrefillPools()
{
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    // A kind with no template row is skipped, so a scene may leave kinds out of the table.
    for (const auto& s : kStagePieces)
        if (eng::Object* templ = TemplateOf(s.type)) (void)pool->CreatePool(templ, s.count);
}

void ItemManager::Draw(eng::DrawContext& context)
{
    // While the context has no texture the flag stays set, and the work waits for a later draw.
    if (!m_prefetchSprites || !context.texture) return;
    // Cleared before the loop, so a kind skipped below for lack of a template or sprite is not
    // tried again every frame.
    m_prefetchSprites = false;
    const MatchManager* mm = Match();
    for (const auto& s : kStagePieces)
    {
        const eng::Object* templ = TemplateOf(s.type);
        const Item* item = templ ? templ->GetInChildren<Item>(true) : nullptr;
        const eng::SpriteRenderer* sprite = templ ? templ->GetInChildren<eng::SpriteRenderer>(true) : nullptr;
        if (!item || !sprite) continue;
        if (item->List_KindSprite.empty()) (void)sprite->Prefetch(context, sprite->sprite); // one for all colours
        for (std::size_t i = 0; i < item->List_KindSprite.size(); ++i)
        {
            // List index 0 belongs to colour 1, so the sprite at index 2 is the one for colour 3.
            const auto colour = static_cast<ColorType>(i + 1);
            // An empty colour list restricts nothing, and neither does a missing match manager:
            // every listed sprite is then fetched.
            const bool inStage =
                !mm || mm->m_AppearColor.empty() ||
                std::find(mm->m_AppearColor.begin(), mm->m_AppearColor.end(), colour) != mm->m_AppearColor.end();
            if (inStage) (void)sprite->Prefetch(context, item->List_KindSprite[i]);
        }
    }
}

void ItemManager::Init()
{
    m_prefetchSprites = true;
    // From 0, a stage interval of 3 keeps a kind away until three interval calls have passed,
    // while an interval of 0 lets it in at once.
    Spiral_Interval = Spiral_SpawnCnt = 0;
    Donut_Interval = Donut_SpawnCnt = 0;
    TimeBomb_Interval = TimeBomb_SpawnCnt = 0;
    Mystery_Interval = Mystery_SpawnCnt = 0;
    Chameleon_Interval = Chameleon_SpawnCnt = 0;
    Key_Interval = Key_SpawnCnt = 0;
    Spiral_Create = Donut_Create = TimeBomb_Create = Mystery_Create = Chameleon_Create = Key_Create = false;
    // The tables outlive a stage. Once filled, even with the fallback, they are not loaded again,
    // and InitTotal runs a single time on each.
    if (!m_MysteryData)
    {
        // Calling an empty std::function throws, so an unset loader is skipped and ends in the
        // same fallback as a failed load.
        if (loadMysteryData) m_MysteryData = loadMysteryData();
        if (!m_MysteryData)
        {
            // Without the weights every mystery resolves to a plain piece; the stage still plays.
            Util::Debug::LogWarning("MysteryData not loaded: every mystery outcome is Normal");
            m_MysteryData = MysteryData{};
        }
        m_MysteryData->InitTotal();
    }
    if (!m_S_TreeData)
    {
        if (loadSTreeData) m_S_TreeData = loadSTreeData();
        if (!m_S_TreeData)
        {
            Util::Debug::LogWarning("S_TreeData not loaded: every tree drop weight is 0");
            m_S_TreeData = S_TreeData{};
        }
        m_S_TreeData->InitTotal();
    }
}

eng::Color ItemManager::GetColor(ColorType color) const
{
    const int c = static_cast<int>(color);
    // Colours 1 to 6 use slots 0 to 5: colour 3 takes slot 2, the green tint. A value that is
    // neither in this range nor None ends up white.
    if (c >= 1 && c <= 6) return m_itemColor[static_cast<std::size_t>(c - 1)];
    if (color == ColorType::None)
    {
        // Only a tint: drawn from the effects' source.
        eng::IRandom& random = PlayContext::For(GetScene()).EffectRandom();
        return m_itemColor[static_cast<std::size_t>(random.Range(0, static_cast<int>(m_itemColor.size())))];
    }
    return eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Writes only after the last check has passed, so a refusal costs the kind nothing. The counters
// are pointers, which is how a const method can change the manager's fields. A true result has
// already counted the piece; calling the kind's ItemCreateApply for the same piece would count it
// twice.
bool ItemManager::SpawnTest(const Board* cell, bool lineTest, int liveCount, const Limits& limits, Throttle counters,
                            bool blockedInBonus) const
{
    if (!cell) return false;
    MatchManager* mm = Match();
    if (lineTest && mm)
    {
        const Stage& stage = mm->m_CSD;
        // X and Y index nine-entry arrays, so they must lie in 0 to 8. The row is tested only on
        // stages that use gravity.
        if (!(*limits.columns)[static_cast<std::size_t>(cell->X)]) return false;
        if (stage.isUseGravity && !(*limits.rows)[static_cast<std::size_t>(cell->Y)]) return false;
    }
    // With minExist 2, maxExist 5 and spawnCnt 1: at one live piece the per-move cap is ignored,
    // at three live one spawn passes and a second is refused, and at five live nothing passes.
    if (liveCount >= limits.maxExist) return false;
    // With a limit of 3, a spawn leaves the interval at 1 once its period closes. Two more closes
    // without a spawn bring it to 3, and the kind is let in again.
    if (*counters.interval < limits.interval) return false;
    // Below the minimum there is no cap per move; once it is reached, at most the stage's number per move.
    if (liveCount >= limits.minExist && *counters.spawnCnt >= limits.spawnCnt) return false;
    // Spirals and donuts pass false here and may still appear in bonus time; the other four kinds
    // may not.
    if (blockedInBonus && mm && mm->m_MatchState == MatchState::BonusTime) return false;
    *counters.create = true;
    ++*counters.spawnCnt;
    return true;
}

namespace
{
// The spawn tests keep pointers into the returned stage, so the fallback is a static object; a
// temporary would leave them dangling.
const Stage& StageOf(MatchManager* mm)
{
    static const Stage kEmpty;
    return mm ? mm->m_CSD : kEmpty;
}
} // namespace

// With istop false the column and row limits are skipped, while the live, interval and per-move
// limits still hold.
bool ItemManager::IsCreateSpiral(const Board* cell, bool istop)
{
    const Stage& s = StageOf(Match());
    return SpawnTest(cell, istop, PlayContext::For(GetScene()).LiveCount(LiveKind::Spiral),
                     {&s.SpiralSpawnLine, &s.SpiralSpawnLineY, s.Spiral_MaxExist, s.Spiral_MinExist, s.Spiral_Interval,
                      s.Spiral_SpawnCnt},
                     {&Spiral_Interval, &Spiral_SpawnCnt, &Spiral_Create}, false);
}

bool ItemManager::IsCreateDonut(const Board* cell)
{
    const Stage& s = StageOf(Match());
    return SpawnTest(
        cell, true, PlayContext::For(GetScene()).LiveCount(LiveKind::Donut),
        {&s.DonutSpawnLine, &s.DonutSpawnLineY, s.Donut_MaxExist, s.Donut_MinExist, s.Donut_Interval, s.Donut_SpawnCnt},
        {&Donut_Interval, &Donut_SpawnCnt, &Donut_Create}, false);
}

bool ItemManager::IsCreateTimeBomb(const Board* cell, bool istop)
{
    const Stage& s = StageOf(Match());
    return SpawnTest(cell, istop, PlayContext::For(GetScene()).LiveCount(LiveKind::TimeBomb),
                     {&s.TimeBombSpawnLine, &s.TimeBombSpawnLineY, s.TimeBomb_MaxExist, s.TimeBomb_MinExist,
                      s.TimeBomb_Interval, s.TimeBomb_SpawnCnt},
                     {&TimeBomb_Interval, &TimeBomb_SpawnCnt, &TimeBomb_Create}, true);
}

bool ItemManager::IsCreateMystery(const Board* cell)
{
    const Stage& s = StageOf(Match());
    return SpawnTest(cell, true, PlayContext::For(GetScene()).LiveCount(LiveKind::Mystery),
                     {&s.MysterySpawnLine, &s.MysterySpawnLineY, s.Mystery_MaxExist, s.Mystery_MinExist,
                      s.Mystery_Interval, s.Mystery_SpawnCnt},
                     {&Mystery_Interval, &Mystery_SpawnCnt, &Mystery_Create}, true);
}

bool ItemManager::IsCreateChameleon(const Board* cell)
{
    const Stage& s = StageOf(Match());
    return SpawnTest(cell, true, PlayContext::For(GetScene()).LiveCount(LiveKind::Chameleon),
                     {&s.ChameleonSpawnLine, &s.ChameleonSpawnLineY, s.Chameleon_MaxExist, s.Chameleon_MinExist,
                      s.Chameleon_Interval, s.Chameleon_SpawnCnt},
                     {&Chameleon_Interval, &Chameleon_SpawnCnt, &Chameleon_Create}, true);
}

bool ItemManager::IsCreateKey(const Board* cell, bool istop)
{
    // A key only makes sense while a bottle cage is left to open, whatever fills the cell.
    bool anyBottle = false;
    // A reference that yields null does not count as a cage. This runs before SpawnTest, so a
    // refusal here leaves the key's counters untouched.
    for (const auto& ref : PlayContext::For(GetScene()).ListBottlePanel)
        anyBottle = anyBottle || ref.Get();
    if (!anyBottle) return false;
    const Stage& s = StageOf(Match());
    return SpawnTest(
        cell, istop, PlayContext::For(GetScene()).LiveCount(LiveKind::Key),
        {&s.KeySpawnLine, &s.KeySpawnLineY, s.Key_MaxExist, s.Key_MinExist, s.Key_Interval, s.Key_SpawnCnt},
        {&Key_Interval, &Key_SpawnCnt, &Key_Create}, true);
}

// Closes one period. However many pieces were made in it, the wait restarts at 1 rather than 0, so
// the spawning period counts as its first step. A period without a spawn only lengthens the wait,
// and spawnCnt is already 0 then.
void ItemManager::IntervalApply(Throttle counters)
{
    if (*counters.create)
    {
        *counters.create = false;
        *counters.spawnCnt = 0;
        *counters.interval = 1;
    }
    else
    {
        ++*counters.interval;
    }
}

// Each kind is closed separately. If its call is left out, its interval stands still and its spawn
// count carries over into the next move's cap.
void ItemManager::Spiral_IntervalApply() { IntervalApply({&Spiral_Interval, &Spiral_SpawnCnt, &Spiral_Create}); }
void ItemManager::Donut_IntervalApply() { IntervalApply({&Donut_Interval, &Donut_SpawnCnt, &Donut_Create}); }
void ItemManager::TimeBomb_IntervalApply()
{
    IntervalApply({&TimeBomb_Interval, &TimeBomb_SpawnCnt, &TimeBomb_Create});
}
void ItemManager::Mystery_IntervalApply() { IntervalApply({&Mystery_Interval, &Mystery_SpawnCnt, &Mystery_Create}); }
void ItemManager::Chameleon_IntervalApply()
{
    IntervalApply({&Chameleon_Interval, &Chameleon_SpawnCnt, &Chameleon_Create});
}
void ItemManager::Key_IntervalApply() { IntervalApply({&Key_Interval, &Key_SpawnCnt, &Key_Create}); }

// Books a piece without asking SpawnTest, so no limit is checked. The count uses up the per-move
// cap, and the flag makes the next interval call restart the wait.
void ItemManager::Spiral_ItemCreateApply()
{
    Spiral_Create = true;
    ++Spiral_SpawnCnt;
}
void ItemManager::Donut_ItemCreateApply()
{
    Donut_Create = true;
    ++Donut_SpawnCnt;
}
void ItemManager::TimeBomb_ItemCreateApply()
{
    TimeBomb_Create = true;
    ++TimeBomb_SpawnCnt;
}
void ItemManager::Mystery_ItemCreateApply()
{
    Mystery_Create = true;
    ++Mystery_SpawnCnt;
}
void ItemManager::Chameleon_ItemCreateApply()
{
    Chameleon_Create = true;
    ++Chameleon_SpawnCnt;
}
void ItemManager::Key_ItemCreateApply()
{
    Key_Create = true;
    ++Key_SpawnCnt;
}

void ItemManager::Init_ObjectPool_Item()
{
    // Only the Normal template is passed on, so this call does not ask for specials or obstacle
    // pieces back.
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore_Obj(TemplateOf(ItemType::Normal));
}

} // namespace m3
