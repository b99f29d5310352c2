/*
 * Lets ability tests run on a real board while the abilities' outward calls land in recorders.
 * SetUp builds the pool, piece factory, match manager and cells in one scene, then hands the
 * ability manager a recording burst handler and recording effects; sounds are recorded through the
 * match manager. A test puts pieces and panels on cells, starts an ability, steps the engine and
 * compares the recorded calls. Cell and effect calls are stamped with the scene's time, so delays
 * can be checked as well as order.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abilities/AbilityManager.h"
#include "abilities/IAbilityEffects.h"
#include "abilities/IBoardBrust.h"
#include "board/Board.h"
#include "board/IPlaySound.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SpriteRenderer.h"
#include "obstacles/EmptyPanel.h"
#include "obstacles/S_TreePanel.h"
#include "pieces/BombItem.h"
#include "pieces/BonusBombItem.h"
#include "pieces/BonusCrossItem.h"
#include "pieces/ButterFlyItem.h"
#include "pieces/DonutItem.h"
#include "pieces/GhostItem.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "pieces/KeyItem.h"
#include "pieces/LineCItem.h"
#include "pieces/LineXItem.h"
#include "pieces/LineYItem.h"
#include "pieces/NormalItem.h"
#include "pieces/RainbowItem.h"
#include "pieces/SpiralItem.h"

namespace m3::test
{

// One call an ability made on a cell, with the engine time it arrived.
struct CellCall
{
    enum class What
    {
        Brust,
        Combine,
        Jam,
    };
    // Fields that a kind of call does not carry keep neutral values: partner is set for Combine,
    // delay for Brust and Jam, and the three flags for Brust.
    What what = What::Brust;
    int x = 0;
    int y = 0;
    double time = 0.0;
    bool rangebrust = false;
    float delay = 0.0f;
    bool sound = false;
    bool comboscore = false;
    ItemType partner = ItemType::None;
};

// Records every cell operation; a jam trail continues on the cells in jamAccepting.
class RecordingBrust final : public IBoardBrust
{
public:
    explicit RecordingBrust(const eng::Scene& scene) : m_scene(scene) {}

    void Brust(Board& board, bool rangebrust, float delay, bool sound, bool comboscore) override
    {
        // Filled by position, so the values must follow the field order of CellCall. The burst is
        // noted and nothing else happens: the cell keeps its piece.
        calls.push_back({CellCall::What::Brust, board.X, board.Y, m_scene.Time().time, rangebrust, delay, sound,
                         comboscore, ItemType::None});
    }
    void CombineBrust(Board& board, ItemType partner) override
    {
        calls.push_back(
            {CellCall::What::Combine, board.X, board.Y, m_scene.Time().time, false, 0.0f, false, false, partner});
    }
    void JamPanelCreate(Board& board, float delay) override
    {
        calls.push_back(
            {CellCall::What::Jam, board.X, board.Y, m_scene.Time().time, false, delay, false, false, ItemType::None});
    }
    // With jam false nothing is recorded and the trail ends. Otherwise the cell is recorded as a
    // Jam with delay 0 before the list is checked, so a refusing cell shows up too: with
    // jamAccepting {40, 41}, calls on 40, 41 and 42 return true, true, false and leave three
    // records.
    bool JamPanelCreateCountinue(Board& board, bool jam) override
    {
        if (!jam) return false;
        JamPanelCreate(board, 0.0f);
        for (int index : jamAccepting)
            if (index == board.Index()) return true;
        return false;
    }

    // Returns copies in call order, which stay valid when later calls make the vector grow.
    [[nodiscard]] std::vector<CellCall> Of(CellCall::What what) const
    {
        std::vector<CellCall> out;
        for (const CellCall& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    std::vector<CellCall> calls;
    std::vector<int> jamAccepting; // cell indices that take jam and keep the trail on

private:
    const eng::Scene& m_scene;
};

// One requested effect. The name is the recorder's own short tag, and size holds whichever number
// matters for that effect, not necessarily a size.
struct EffectCall
{
    std::string name;
    eng::Vec3 pos;
    ColorType color = ColorType::None;
    float size = 0.0f;
    double time = 0.0;
    eng::Color tint{1.0f, 1.0f, 1.0f, 1.0f}; // the tint the effect was asked for (white when it takes none)
};

class RecordingEffects final : public IAbilityEffects
{
public:
    explicit RecordingEffects(const eng::Scene& scene) : m_scene(scene) {}
    void LineXEffect(eng::Vec3 pos, ColorType color, float size) override { Add("LineX", pos, color, size); }
    void LineYEffect(eng::Vec3 pos, ColorType color, float size) override { Add("LineY", pos, color, size); }
    void LineCEffect(eng::Vec3 pos, ColorType color, float size) override { Add("LineC", pos, color, size); }
    // The two SignEffect overloads get different tags, "Sign" for a bare sprite and "SignPiece"
    // for a piece, so a test can tell which was called. The duration is not kept.
    void SignEffect(eng::SpriteRenderer& sprite, float time, float size) override
    {
        (void)time;
        Add("Sign", sprite.GetObject().WorldPosition(), ColorType::None, size);
    }
    void BombEffect(eng::Vec3 pos, eng::Color tint, float size) override
    {
        Add("Bomb", pos, ColorType::None, size);
        // Add leaves the tint white, so it is patched onto the record just pushed; this must stay
        // directly after Add.
        calls.back().tint = tint;
    }
    void SignEffect(Item& piece, float time, float size) override
    {
        (void)time;
        Add("SignPiece", piece.GetObject().WorldPosition(), piece.m_Color, size);
    }
    void BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors) override
    {
        // The size slot holds the number of colours: a span of four gives 4.0. The colours
        // themselves are not kept.
        Add("BombBig", pos, ColorType::None, static_cast<float>(colors.size()));
    }
    void SmokeEffect(eng::Vec3 pos) override { Add("Smoke", pos, ColorType::None, 1.0f); }
    void RainbowBrustEffect(eng::Vec3 pos) override { Add("RainbowBrust", pos, ColorType::None, 1.0f); }
    void RainbowBigBrustEffect(eng::Vec3 pos) override { Add("RainbowBigBrust", pos, ColorType::None, 1.0f); }
    void LightningEffect(eng::Object& start, eng::Object& end, float time, float range, int options) override
    {
        (void)time, (void)options;
        // The record's position is the end of the line and its size the range. The start goes to
        // lightningFrom, so entry n there belongs to the n-th record of Named("Lightning"); a test
        // that clears one list must clear the other.
        Add("Lightning", end.WorldPosition(), ColorType::None, range);
        lightningFrom.push_back(start.WorldPosition());
    }
    void GhostEffect(Item& ghost, eng::Object& end, float time) override
    {
        (void)ghost;
        // Here the size slot holds the flight time, and the position is the target's at the moment
        // of the call.
        Add("Ghost", end.WorldPosition(), ColorType::None, time);
    }
    void PieceEffect(eng::Vec3 pos, ColorType color) override { Add("Piece", pos, color, 1.0f); }
    void ItemSpecialEffect(eng::Vec3 pos) override { Add("Special", pos, ColorType::None, 1.0f); }
    void ItemCombineEffect(eng::Vec3 pos, eng::Object& parent) override
    {
        (void)parent;
        Add("Combine", pos, ColorType::None, 1.0f);
    }

    // Matches the whole tag: "LineX" finds the horizontal tag's records, "Line" finds none.
    [[nodiscard]] std::vector<EffectCall> Named(const std::string& name) const
    {
        std::vector<EffectCall> out;
        for (const EffectCall& e : calls)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<EffectCall> calls;
    std::vector<eng::Vec3> lightningFrom; // the start of each lightning line, in order

private:
    void Add(std::string name, eng::Vec3 pos, ColorType color, float size)
    {
        calls.push_back({std::move(name), pos, color, size, m_scene.Time().time});
    }
    const eng::Scene& m_scene;
};

// Keeps effect clips as owned strings, since a string_view may not outlive the call. A timed clip
// goes into both lists, so clips has every effect in order and timed just those with a duration.
// Background music is ignored.
class RecordingSound final : public IPlaySound
{
public:
    void PlayEffect(std::string_view clip) override { clips.emplace_back(clip); }
    void PlayEffect(std::string_view clip, float seconds) override
    {
        clips.emplace_back(clip);
        timed.emplace_back(clip, seconds);
    }
    void PlayBGM(std::string_view clip) override { (void)clip; }
    std::vector<std::string> clips;
    std::vector<std::pair<std::string, float>> timed; // the clips given a time, with it
};

// A scene with the pool, the match manager and its 81 cells (0.72 apart, y up), the piece factory with a
// template per kind used here, and the ability manager wired to recording fakes.
class AbilityFixture : public ::testing::Test
{
protected:
    static constexpr float kPitch = 0.72f;

    void SetUp() override
    {
        // Set before anything else is built, so that draws made through the context during setup
        // already come from the scripted source.
        PlayContext::For(scene).SetRandom(&random);
        eng::Object& root = scene.Create("Pool");
        pool = &root.Add<ObjectPool>();
        field = &scene.Create("GameField");
        templates = &scene.Create("Templates");
        templates->SetActive(false);
        items = &scene.Create("ItemManager").Add<ItemManager>();
        match = &scene.Create("MatchManager").Add<MatchManager>();
        match->m_gameField = field;
        match->m_itemMgr = items;
        match->m_sound = &sound;
        match->m_MatchState = MatchState::Playing;
        match->m_AppearColor = {ColorType::RED, ColorType::YELLOW, ColorType::GREEN, ColorType::BLUE};
        // The match manager and the piece factory point at each other; both links are needed
        // before pieces are made.
        items->MatchMgr = match;
        AddTemplate<NormalItem>(ItemType::Normal);
        AddTemplate<SpiralItem>(ItemType::Spiral);
        AddTemplate<DonutItem>(ItemType::Donut);
        AddTemplate<KeyItem>(ItemType::Key);
        AddTemplate<LineXItem>(ItemType::Line_X);
        AddTemplate<LineYItem>(ItemType::Line_Y);
        AddTemplate<LineCItem>(ItemType::Line_C);
        AddTemplate<BombItem>(ItemType::Bomb);
        AddTemplate<RainbowItem>(ItemType::Rainbow);
        AddTemplate<GhostItem>(ItemType::Ghost);
        AddTemplate<ButterFlyItem>(ItemType::Butterfly);
        AddTemplate<BonusBombItem>(ItemType::BonusBomb);
        AddTemplate<BonusCrossItem>(ItemType::BonusCross);
        match->BoardCreate();
        // Rows grow downwards in the grid but y points up in the world, hence the minus: cell (3,
        // 2) sits at (2.16, -1.44).
        for (Board* cell : match->m_ListBoard)
            cell->GetObject().SetWorldPosition(
                {static_cast<float>(cell->X) * kPitch, -static_cast<float>(cell->Y) * kPitch, 0.0f});
        abilities = &scene.Create("AbilityManager").Add<AbilityManager>();
        // With the recorder in place an ability's bursts do not change the board, so a test sees
        // what was asked for, not its consequences.
        abilities->m_BoardBrust = &brust;
        abilities->m_EffectMgr = &effects;
    }

    // A piece template: the kind's component over a child "sprite"; decorate adds children before the component.
    template <class T> eng::Object& AddTemplate(ItemType type, const std::function<void(eng::Object&)>& decorate = {})
    {
        if (eng::Object* old = items->TemplateOf(type))
        {
            // A second template for a kind replaces the first, so a test can swap in a decorated
            // one after SetUp. The row goes before the object, or the list would keep a pointer to
            // a destroyed template.
            std::erase_if(items->List_Item, [&](const ItemObj& row) { return row.m_ItemType == type; });
            scene.Destroy(*old);
        }
        eng::Object& o = scene.Create(std::string(ItemTypeName(type)), templates);
        eng::Object& sprite = scene.Create("sprite", &o);
        sprite.Add<eng::SpriteRenderer>();
        // Children must exist by now, so that a component which looks for them when added can find
        // them.
        if (decorate) decorate(o);
        o.Add<T>();
        items->List_Item.push_back({type, &o});
        return o;
    }

    [[nodiscard]] Board* Cell(int x, int y) const { return match->GetBoard(x, y); }

    // A piece of a kind made and put into a cell.
    Item* Put(int x, int y, ItemType type, ColorType color = ColorType::RED)
    {
        Board* cell = Cell(x, y);
        Item* item = cell ? cell->GenItem(type, color, false, false, false) : nullptr;
        // A cell that does not exist or a piece that cannot be made fails the test here but does
        // not stop it, and null is returned. EXPECT is used because ASSERT cannot appear in a
        // function that returns a value.
        EXPECT_NE(item, nullptr) << "no piece made at " << x << "," << y;
        return item;
    }

    // A layer of panel class T on a cell: a tree stops line shots, an empty panel makes a hole.
    template <class T> void PutPanel(int x, int y, PanelType type)
    {
        // Unlike in Put, the cell is not checked, so the coordinates must be on the board. T and
        // type must also belong together; nothing here compares them.
        Board* cell = Cell(x, y);
        eng::Object& o = scene.Create(std::string(PanelTypeName(type)), &cell->GetObject());
        T& panel = o.Add<T>();
        panel.Init(cell, type, 1, 0, "");
        cell->m_listPanel.emplace_back(&panel);
    }

    // Sets the swapped pair in the play context and moves nothing: both pieces stay in their
    // cells. The order of the arguments is kept.
    void Swap(Item* a, Item* b)
    {
        PlayContext& ctx = PlayContext::For(scene);
        ctx.Swap_A = a;
        ctx.Swap_B = b;
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }
    // Counts 60 frames to the second and rounds to the nearest: 0.11 s is 6.6 frames and runs 7,
    // where plain truncation would run 6.
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    [[nodiscard]] double Now() const { return scene.Time().time; }

    // Declaration order matters from here on: the scene reference comes from the engine, and the
    // context and recorders take the scene, so each must follow what it refers to. Destruction
    // runs the other way, which releases the binding before its context.
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    SceneContext context{scene};
    SceneContext::Bind bound{context};
    eng::ScriptedRandom random;
    RecordingBrust brust{scene};
    RecordingEffects effects{scene};
    RecordingSound sound;
    // Null until SetUp fills them in; the objects behind them belong to the scene, so tests must
    // not delete them.
    ObjectPool* pool = nullptr;
    eng::Object* field = nullptr;
    eng::Object* templates = nullptr;
    ItemManager* items = nullptr;
    MatchManager* match = nullptr;
    AbilityManager* abilities = nullptr;
};

} // namespace m3::test
