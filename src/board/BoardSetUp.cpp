// The board cell at stage set-up: its layers, pieces and fall links from the stage record.
#include "board/Board.h"

#include <algorithm>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/WorldMask.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/CreatorPanel.h"
#include "obstacles/JamPanel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/RingPanel.h"
#include "obstacles/StelePanel.h"
#include "pieces/FoodItem.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "stage/Stage.h"

namespace m3
{

namespace
{
// Distance between the centres of neighbouring cells. kHalf must stay half of it, as edges and
// masks are placed with it.
constexpr float kPitch = 0.72f;
constexpr float kHalf = 0.36f;
} // namespace

// ---- Set-up --------------------------------------------------------------------------------------------------

float Board::PanelDepth(PanelType type)
{
    // The depth follows from the enum value: 25 gives 0.25, while 0 gives -0.5 and -5 gives -0.55.
    // Renumbering PanelType therefore moves panels in z.
    const float t = static_cast<float>(static_cast<int>(type));
    return t > 0.0f ? t / 100.0f : t / 100.0f - 0.5f;
}

void Board::Clear()
{
    // Without a current context there are no lists to empty, and the call does nothing.
    if (PlayContext* ctx = PlayContext::Current()) Clear(*ctx);
}

void Board::SpecialPanelDestory()
{
    if (PlayContext* ctx = PlayContext::Current()) SpecialPanelDestory(*ctx);
}

// GenPanel appends to these lists, so they must be emptied before a new stage is laid or the old
// stage's entries would stay among the new ones.
void Board::Clear(PlayContext& ctx)
{
    ctx.ListMagicColorBoard.clear();
    ctx.ListBottlePanel.clear();
    ctx.ListRingPanel.clear();
}

// Gives back the panels made by GenSpecialPanel. They are not in any cell's m_listPanel, so
// RemoveAllPanels does not reach them.
void Board::SpecialPanelDestory(PlayContext& c)
{
    PlayContext* ctx = &c;
    ctx->WarpCount = 0;
    ObjectPool* pool = ObjectPool::Instance();
    auto giveBack = [pool](auto& list)
    {
        // A panel that is already gone is skipped, and the list is emptied even when there is no
        // pool.
        for (auto& ref : list)
            if (auto* p = ref.Get(); p && pool) pool->Restore(&p->GetObject());
        list.clear();
    };
    giveBack(ctx->ListWarpPanel);
    giveBack(ctx->ListFoodArvPanel);
    giveBack(ctx->ListBearStartPanel);
    giveBack(ctx->ListConveyerBeltPanel);
}

void Board::RemoveAllPanels()
{
    ObjectPool* pool = ObjectPool::Instance();
    auto giveBack = [pool](Panel* p)
    {
        if (p && pool) pool->Restore(&p->GetObject());
    };
    giveBack(m_defaultPanel.Get());
    m_defaultPanel.Reset();
    // The masks were instantiated directly rather than taken through the panel manager, so they
    // are destroyed and not given back to the pool.
    for (eng::ObjectHandle h : {m_maskX, m_maskY})
        if (eng::Object* mask = GetScene().Get(h)) GetScene().Destroy(*mask);
    // Empty handles let MaskPanelX and MaskPanelY build new masks for the next stage.
    m_maskX = m_maskY = {};
    for (auto& ref : m_listPanel)
        giveBack(ref.Get());
    m_listPanel.clear();
}

// Makes the cell ready for a stage, which may follow an earlier one: old pieces, panels, links,
// flags and pending animations all go. Panels must be generated after this call, since it would
// remove them and clear the flags they set.
void Board::Init(int x, int y, const Stage& stage)
{
    m_stage = &stage;
    X = x;
    Y = y;
    const int index = Index();
    // A cell beyond the end of the record is fed from above.
    m_PossibleDropDirs = index < static_cast<int>(stage.DropDirs.size())
                             ? stage.DropDirs[static_cast<std::size_t>(index)]
                             : std::vector<DROP_DIR>{DROP_DIR::U};
    // List is a mark and not a side. It is kept as a flag and then removed, so {U, List} becomes
    // IsListDrop with the single side U, and the code that follows a direction meets only real
    // sides.
    IsListDrop =
        std::find(m_PossibleDropDirs.begin(), m_PossibleDropDirs.end(), DROP_DIR::List) != m_PossibleDropDirs.end();
    std::erase(m_PossibleDropDirs, DROP_DIR::List);
    if (m_PossibleDropDirs.empty())
    {
        // A cell needs a side to be fed from; without one it is fed from above like an ordinary cell.
        Util::Debug::LogWarning("Board: cell " + std::to_string(index) + " has no fall side, fed from above");
        m_PossibleDropDirs.push_back(DROP_DIR::U);
    }
    SeleteDropIndex = 0;
    // Rows grow downward, so y is negated: cell (2, 3) sits at (1.44, -2.16).
    GetObject().SetLocalPosition({kPitch * static_cast<float>(x), -kPitch * static_cast<float>(y), 0.0f});
    IsItemBrusting = IsPanelBrusting = IsDropAnim = false;
    PanelBrustingCount = 0;
    ItemDestroy();
    RemoveAllPanels();
    // Only GenSpecialPanel sets these again; a link left over would feed the cell from the old
    // stage's partner.
    m_warpInBoard = m_warpOutBoard = nullptr;
    m_warpInPanel.Reset();
    m_warpOutPanel.Reset();
    IsCreatorEmpty = IsCreatorFood = IsCreatorSprial = IsCreatorTimeBomb = IsCreatorFoodSprial = false;
    IsCreatorFoodTimeBomb = IsCreatorSprialTimeBomb = IsCreatorKey = IsCreatorKeyFood = IsCreatorKeyTimeBomb = false;
    IsWarpInBoard = IsWarpOutBoard = IsConveyerBeltBoard = false;
    IsCakeBoard = IsJamBoard = IsRingBoard = IsSteleHide = false;
    // Marks of the previous stage's last turn must not leak into this one.
    IsMatchingCheck = IsMatchBrust = false;
    m_NextItemType = ItemType::None;
    CoveyerItem.Reset();
    m_ScoreShowing = m_ItemScoreDelay = m_PanelScoreDelay = false;
    m_BrustScore = 0;
    StopAllRoutines();
    GetScene().Tweens().KillTarget(GetObject().Key(), eng::Complete::No); // pending delayed bursts
    // One random number is drawn for each cell, so with a fixed seed the order in which cells are
    // set up affects later draws.
    Side_Dir = Ctx().Random().Range(0, 2) == 0 ? SQR_DIR::TOPLEFT : SQR_DIR::TOPRIGHT;
}

// Makes a panel as a child of the cell at the depth of its type. The result is null without a
// panel manager, a template or a Panel component, so callers test it; calling Init on it is also
// left to them.
Panel* Board::MakePanel(PanelType type)
{
    PanelManager* pm = Ctx().Panels();
    eng::Object* o = pm ? pm->CreatePanel(type, &GetObject()) : nullptr;
    Panel* p = o ? o->Get<Panel>() : nullptr;
    if (!p)
    {
        Util::Debug::LogWarning("Board: no template for panel " + std::string(PanelTypeName(type)));
        return nullptr;
    }
    o->SetLocalPosition({0.0f, 0.0f, PanelDepth(type)});
    o->SetLocalEuler({});
    return p;
}

// Any other type is ignored and m_defaultPanel stays empty, which GravityDropItemRow takes into
// account when it checks the asker's source.
void Board::DefaultPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    if (type != PanelType::Default_Full) return;
    if (Panel* p = MakePanel(type))
    {
        p->Init(this, type, def, val, addInfo);
        m_defaultPanel = p;
    }
}

namespace
{

// The mask of an edge instance sits at the corner of the cell beyond the edge, half its depth in front of the
// cell's plane: pieces waiting there to fall in stay hidden until they cross the edge.
void PlaceEdgeMask(eng::Object& instance)
{
    eng::WorldMask* mask = instance.GetInChildren<eng::WorldMask>(true);
    if (!mask || &mask->GetObject() == &instance) return; // the quad is placed inside the instance
    // The instance's own z is taken off again, so the mask's place counts from the cell's plane: a
    // depth of 2 in an instance at 1.01 gives -0.01.
    mask->GetObject().SetLocalPosition({-kHalf, -kHalf, mask->depth * 0.5f - instance.LocalPosition().z});
}

} // namespace

// A cell has at most one mask of this kind. While it exists a second call changes nothing, not
// even its y.
void Board::MaskPanelX(float y)
{
    if (GetScene().Get(m_maskX) || !m_maskPrefab) return;
    eng::Object& mask = GetScene().Instantiate(*m_maskPrefab, &GetObject(), false);
    mask.SetLocalPosition({0.0f, y, 1.01f});
    PlaceEdgeMask(mask);
    m_maskX = mask.GetHandle();
}

// The counterpart for the left and right edges; its own handle lets a corner cell carry both
// masks.
void Board::MaskPanelY(float x)
{
    if (GetScene().Get(m_maskY) || !m_maskPrefab) return;
    eng::Object& mask = GetScene().Instantiate(*m_maskPrefab, &GetObject(), false);
    mask.SetLocalPosition({x, 0.0f, 1.01f});
    PlaceEdgeMask(mask);
    m_maskY = mask.GetHandle();
}

// Adds a layer to the cell and sets the flags that go with its type. An obstacle covering several
// cells has one panel, made by its origin cell and listed by the others, so the origin must be
// generated first; if it is not there, the result is null and nothing is added.
Panel* Board::GenPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    // For a Stele, val is the index of the origin cell; only the cell whose own index matches
    // makes the panel.
    if (type == PanelType::Stele && val != Index())
    {
        Board* origin = m_matchMgr ? m_matchMgr->GetBoard(val) : nullptr;
        Panel* p = origin ? origin->GetPanel(PanelType::Stele) : nullptr;
        if (p) m_listPanel.emplace_back(p);
        return p;
    }
    if (type == PanelType::JewelTree_B || type == PanelType::JewelTree_C || type == PanelType::JewelTree_D)
    {
        // Part A is the top-left cell of the tree, so B finds it to the left, C above and D
        // diagonally. Laying cells in index order has A ready before the other three.
        Board* origin = type == PanelType::JewelTree_B ? Left() : type == PanelType::JewelTree_C ? Top() : TopLeft();
        Panel* p = origin ? origin->GetPanel(PanelType::JewelTree_A) : nullptr;
        if (p) m_listPanel.emplace_back(p);
        return p;
    }
    Panel* p = MakePanel(type);
    if (!p) return nullptr;
    p->Init(this, type, def, val, addInfo);
    m_listPanel.emplace_back(p);
    PlayContext& ctx = Ctx();
    // The refill reads these flags instead of searching the layers. A new creator type needs its
    // flag set here, cleared in Init and handled in CreatorSpawnItem.
    switch (type)
    {
    case PanelType::Jam:
        IsJamBoard = true;
        break;
    case PanelType::Stele_Hide:
        IsSteleHide = true;
        break;
    case PanelType::Stele:
        // The type comes from the stage and the class from the template, so Kind is checked before
        // the cast.
        if (p->Kind() == PanelClass::Stele) static_cast<StelePanel*>(p)->SetSteleBoards(def);
        break;
    case PanelType::Creator_Empty:
        IsCreatorEmpty = true;
        break;
    case PanelType::Cake_A:
    case PanelType::Cake_B:
    case PanelType::Cake_C:
    case PanelType::Cake_D:
        IsCakeBoard = true;
        break;
    case PanelType::MagicColor:
        ctx.ListMagicColorBoard.push_back(this);
        break;
    case PanelType::Ring:
        IsRingBoard = true;
        if (p->Kind() == PanelClass::Ring) ctx.ListRingPanel.emplace_back(static_cast<RingPanel*>(p));
        break;
    case PanelType::Bottle_Cage:
        if (p->Kind() == PanelClass::BottleCage) ctx.ListBottlePanel.emplace_back(static_cast<BottleCagePanel*>(p));
        break;
    case PanelType::Creator_Food:
        IsCreatorFood = true;
        break;
    case PanelType::Creator_Sprial:
        IsCreatorSprial = true;
        break;
    case PanelType::Creator_TimeBomb:
        IsCreatorTimeBomb = true;
        break;
    case PanelType::Creator_Food_Sprial:
        IsCreatorFoodSprial = true;
        break;
    case PanelType::Creator_Food_TimeBomb:
        IsCreatorFoodTimeBomb = true;
        break;
    case PanelType::Creator_Sprial_TimeBomb:
        IsCreatorSprialTimeBomb = true;
        break;
    case PanelType::Creator_Key:
        IsCreatorKey = true;
        break;
    case PanelType::Creator_Key_Food:
        IsCreatorKeyFood = true;
        break;
    case PanelType::Creator_Key_TimeBomb:
        IsCreatorKeyTimeBomb = true;
        break;
    default:
        break;
    }
    return p;
}

// The middle of the edge where pieces leave the cell, opposite the side they come from: fed from
// above (U) it is the lower edge at y -0.36, fed from the left (L) the right edge at x 0.36.
eng::Vec3 Board::DropEdgePosition(float z) const
{
    switch (DropDir())
    {
    case DROP_DIR::U:
        return {0.0f, -kHalf, z};
    case DROP_DIR::D:
        return {0.0f, kHalf, z};
    case DROP_DIR::L:
        return {kHalf, 0.0f, z};
    case DROP_DIR::R:
        return {-kHalf, 0.0f, z};
    case DROP_DIR::List:
        break;
    }
    // Init removes List from the sides, so this centre position is only a fallback.
    return {};
}

// The turn that matches DropEdgePosition: a picture drawn for the lower edge, turned by 90
// degrees, points to the right edge, which is where pieces leave when fed from the left.
float Board::DropRotation() const
{
    switch (DropDir())
    {
    case DROP_DIR::U:
        return 0.0f;
    case DROP_DIR::D:
        return 180.0f;
    case DROP_DIR::L:
        return 90.0f;
    case DROP_DIR::R:
        return -90.0f;
    case DROP_DIR::List:
        break;
    }
    return 0.0f;
}

// Lays the panels that are not layers. They go to the context's lists, and warps also to the
// cell's own members, but not to m_listPanel.
void Board::GenSpecialPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    PlayContext& ctx = Ctx();
    // Searches the stage record and not the live cells, because the partner's panel may not have
    // been made yet. The two ends of a warp share the same value; the first match in index order
    // wins, and null means there is none.
    auto findPartner = [&](PanelType partner) -> Board*
    {
        if (!m_stage || !m_matchMgr) return nullptr;
        for (int i = 0; i < kCellCount; ++i)
            for (const PanelData& d : m_stage->panels[static_cast<std::size_t>(i)].listinfo)
                if (d.paneltype == partner && d.value == val) return m_matchMgr->GetBoard(i);
        return nullptr;
    };
    const float depth = PanelDepth(type);
    switch (type)
    {
    case PanelType::ConveyerBelt:
        if (Panel* p = MakePanel(type))
        {
            p->GetObject().SetLocalPosition({0.0f, 0.0f, 0.23f});
            p->Init(this, type, def, val, addInfo);
            if (p->Kind() == PanelClass::ConveyerBelt)
                ctx.ListConveyerBeltPanel.emplace_back(static_cast<ConveyerBeltPanel*>(p));
            IsConveyerBeltBoard = true;
        }
        break;
    case PanelType::Warp_Out:
        if (Panel* p = MakePanel(type))
        {
            p->Init(this, type, def, val, addInfo);
            m_warpOutPanel = p;
            ctx.ListWarpPanel.emplace_back(p);
            const eng::Vec3 edge = DropEdgePosition(depth);
            // Negating the leaving edge gives the opposite one, where pieces come in: for U, (0,
            // -0.36) becomes (0, 0.36).
            p->GetObject().SetLocalPosition({-edge.x, -edge.y, edge.z});
            p->GetObject().SetLocalEuler({0.0f, 0.0f, DropRotation()});
        }
        // Set even when no panel could be made, so the warp still carries pieces without its
        // picture.
        IsWarpOutBoard = true;
        m_warpInBoard = findPartner(PanelType::Warp_In);
        break;
    case PanelType::Warp_In:
        if (Panel* p = MakePanel(type))
        {
            p->Init(this, type, def, val, addInfo);
            m_warpInPanel = p;
            ctx.ListWarpPanel.emplace_back(p);
            // The entrance sits on the leaving edge, since pieces sink into it on their way out.
            p->GetObject().SetLocalPosition(DropEdgePosition(depth));
            p->GetObject().SetLocalEuler({0.0f, 0.0f, DropRotation()});
        }
        IsWarpInBoard = true;
        m_warpOutBoard = findPartner(PanelType::Warp_Out);
        // Counted at the entrance alone, so a pair counts once; SpecialPanelDestory sets it back
        // to zero.
        ++ctx.WarpCount;
        break;
    // Both markers are placed alike on the leaving edge and differ only in the list that keeps
    // them, which is where BoardDump looks them up.
    case PanelType::FoodArrive:
    case PanelType::JellyBearStart:
        if (Panel* p = MakePanel(type))
        {
            p->GetObject().SetLocalPosition(DropEdgePosition(depth));
            p->Init(this, type, def, val, addInfo);
            (type == PanelType::FoodArrive ? ctx.ListFoodArvPanel : ctx.ListBearStartPanel).emplace_back(p);
            p->GetObject().SetLocalEuler({0.0f, 0.0f, DropRotation()});
        }
        break;
    default:
        break;
    }
}

} // namespace m3
