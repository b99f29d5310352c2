// Sections: grid and neighbours | fall sides and drop graph | piece and layer queries | set-up | pieces | matches
#include "board/Board.h"

#include <algorithm>

#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/RingPanel.h"
#include "obstacles/StelePanel.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"
#include "stage/Stage.h"

namespace m3 {

namespace {
constexpr float kPitch = 0.72f;
constexpr float kHalf = 0.36f;
} // namespace

PlayContext& Board::Ctx() const { return PlayContext::For(GetScene()); }

void Board::OnCreated()
{
    for (eng::Object* child : GetObject().Children())
        if (auto* g = child->Get<GravityDisplayer>())
        {
            m_GravityDisplayer = g;
            g->m_Board = this;
        }
}

// ---- Grid and neighbours -------------------------------------------------------------------------------------

Board* Board::At(int x, int y) const { return m_matchMgr ? m_matchMgr->GetBoard(x, y) : nullptr; }
Board* Board::Top() const { return At(X, Y - 1); }
Board* Board::Bottom() const { return At(X, Y + 1); }
Board* Board::Left() const { return At(X - 1, Y); }
Board* Board::Right() const { return At(X + 1, Y); }
Board* Board::TopLeft() const { return At(X - 1, Y - 1); }
Board* Board::TopRight() const { return At(X + 1, Y - 1); }
Board* Board::BottomLeft() const { return At(X - 1, Y + 1); }
Board* Board::BottomRight() const { return At(X + 1, Y + 1); }

Board* Board::operator[](SQR_DIR dir) const
{
    if (dir == SQR_DIR::NONE) return nullptr;
    const GridStep s = StepOf(dir);
    return At(X + s.dx, Y + s.dy);
}

Board* Board::operator[](DROP_DIR dir) const
{
    switch (dir)
    {
    case DROP_DIR::U: return Top();
    case DROP_DIR::D: return Bottom();
    case DROP_DIR::L: return Left();
    case DROP_DIR::R: return Right();
    case DROP_DIR::List: break;
    }
    return nullptr;
}

Board* Board::operator[](int dir) const
{
    switch (dir)
    {
    case 0: return Top();
    case 1: return Bottom();
    case 2: return Right();
    case 3: return Left();
    default: return nullptr;
    }
}

std::vector<Board*> Board::GetBoardAround(int range, bool onlyboundary) const
{
    std::vector<Board*> out;
    for (int y = Y - range; y <= Y + range; ++y)
        for (int x = X - range; x <= X + range; ++x)
        {
            const bool edge = y == Y - range || y == Y + range || x == X - range || x == X + range;
            if (onlyboundary && !edge) continue;
            if (Board* b = At(x, y)) out.push_back(b);
        }
    return out;
}

std::vector<Board*> Board::GetBoardAround2X2(int range, bool onlyboundary) const
{
    std::vector<Board*> out;
    const int y0 = Y - range, y1 = Y + range + 1, x0 = X - range, x1 = X + range + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const bool edge = y == y0 || y == y1 || x == x0 || x == x1;
            if (onlyboundary && !edge) continue;
            if (Board* b = At(x, y)) out.push_back(b);
        }
    return out;
}

std::vector<Board*> Board::GetBoardDir(SQR_DIR dir, int rimit) const
{
    std::vector<Board*> out{const_cast<Board*>(this)};
    if (dir == SQR_DIR::NONE) return out;
    for (Board* b = (*this)[dir]; b && (rimit <= 0 || static_cast<int>(out.size()) < rimit); b = (*b)[dir])
        out.push_back(b);
    if (rimit > 0 && static_cast<int>(out.size()) > rimit) out.resize(static_cast<std::size_t>(rimit));
    return out;
}

eng::Vec3 Board::GetBoardPos() const { return GetObject().WorldPosition(); }

// ---- Fall sides and the drop graph ---------------------------------------------------------------------------

DROP_DIR Board::DropDir() const
{
    if (SeleteDropIndex < 0 || SeleteDropIndex >= static_cast<int>(m_PossibleDropDirs.size())) return DROP_DIR::List;
    return m_PossibleDropDirs[static_cast<std::size_t>(SeleteDropIndex)];
}

void Board::SetDropDir(DROP_DIR dir)
{
    const auto it = std::find(m_PossibleDropDirs.begin(), m_PossibleDropDirs.end(), dir);
    if (it != m_PossibleDropDirs.end()) SeleteDropIndex = static_cast<int>(it - m_PossibleDropDirs.begin());
}

std::vector<Board*> Board::Drops() const
{
    std::vector<Board*> out;
    out.reserve(m_PossibleDropDirs.size());
    for (DROP_DIR d : m_PossibleDropDirs) out.push_back((*this)[d]);
    return out;
}

Board* Board::Drop() const { return (*this)[DropDir()]; }

Board* Board::DropLeft() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U: return s->Left();
    case DROP_DIR::D: return s->Right();
    case DROP_DIR::L: return s->Bottom();
    case DROP_DIR::R: return s->Top();
    case DROP_DIR::List: break;
    }
    return nullptr;
}

Board* Board::DropRight() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U: return s->Right();
    case DROP_DIR::D: return s->Left();
    case DROP_DIR::L: return s->Top();
    case DROP_DIR::R: return s->Bottom();
    case DROP_DIR::List: break;
    }
    return nullptr;
}

bool Board::IsDropSourceOf(const Board* other) const
{
    if (!other) return false;
    if (other->Drop() == this) return true;
    if (!other->IsGravityBoard()) return false;
    for (DROP_DIR d : other->m_PossibleDropDirs)
        if ((*other)[d] == this) return true;
    return false;
}

std::vector<Board*> Board::DropReference() const
{
    std::vector<Board*> out;
    if (IsPanelFixed()) return out;
    for (Board* n : {Top(), Bottom(), Right(), Left()})
        if (n && !n->IsPanelFixed() && !n->IsWarpOutBoard && IsDropSourceOf(n)) out.push_back(n);
    return out;
}

std::vector<Board*> Board::GravityReference() const
{
    std::vector<Board*> out;
    for (Board* n : {Top(), Bottom(), Right(), Left()})
        if (n && !n->IsCreatorEmpty && IsDropSourceOf(n)) out.push_back(n);
    return out;
}

bool Board::GravityReferenceItemExist() const
{
    for (Board* n : GravityReference())
        if (n->IsItemExist()) return true;
    return false;
}

eng::Vec3 Board::GetDropVector() const
{
    switch (DropDir())
    {
    case DROP_DIR::U: return {0.0f, 1.0f, 0.0f};
    case DROP_DIR::D: return {0.0f, -1.0f, 0.0f};
    case DROP_DIR::L: return {-1.0f, 0.0f, 0.0f};
    case DROP_DIR::R: return {1.0f, 0.0f, 0.0f};
    case DROP_DIR::List: break;
    }
    return {0.0f, 1.0f, 0.0f};
}

eng::Vec3 Board::GetWarpDropVector(float z) const
{
    switch (DropDir())
    {
    case DROP_DIR::U: return {0.0f, -kPitch, z};
    case DROP_DIR::D: return {0.0f, kPitch, z};
    case DROP_DIR::L: return {kPitch, 0.0f, z};
    case DROP_DIR::R: return {-kPitch, 0.0f, z};
    case DROP_DIR::List: break;
    }
    return {0.0f, 1.0f, 0.0f};
}

bool Board::CheckLastDrop() const { return CheckLastDrop(0); }

bool Board::CheckLastDrop(int depth) const
{
    // Warps may chain into each other; a loop of them must not recurse forever.
    if (depth > 16) return true;
    if (IsWarpInBoard) return m_warpOutBoard ? m_warpOutBoard->CheckLastDrop(depth + 1) : true;
    for (Board* r : DropReference())
    {
        if (!r->IsEmptyPanel() && (!r->IsCondItemDrop() || r->IsItemBrusting)) continue;
        if (r->IsNowItemEmpty()) return false;
        if (r->IsWarpInBoard && !r->CheckLastDrop(depth + 1)) return false;
    }
    return true;
}

// ---- Piece and layer queries ---------------------------------------------------------------------------------

bool Board::IsItemMatch() const
{
    const Item* i = GetItem();
    return i && i->Match;
}
bool Board::IsItemSwitch() const
{
    const Item* i = GetItem();
    return i && i->Switch;
}
bool Board::IsItemDrop() const
{
    const Item* i = GetItem();
    return i && i->Drop;
}
bool Board::IsItemBrust() const
{
    const Item* i = GetItem();
    return i && i->m_Brust;
}
bool Board::IsItemArountBrust() const
{
    const Item* i = GetItem();
    return i && i->ArountBrust;
}
bool Board::IsItemHaveNextItem() const
{
    const Item* i = GetItem();
    return i && i->HaveNextItem;
}

std::vector<Panel*> Board::Panels() const
{
    std::vector<Panel*> out;
    out.reserve(m_listPanel.size());
    for (const auto& ref : m_listPanel)
        if (Panel* p = ref.Get()) out.push_back(p);
    return out;
}

namespace {

template <class Pred>
bool Every(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && !pred(*p)) return false;
    return true;
}

template <class Pred>
bool Some(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && pred(*p)) return true;
    return false;
}

} // namespace

bool Board::IsPanelItemExist() const { return Every(m_listPanel, [](const Panel& p) { return p.ItemExist; }); }
bool Board::IsPanelItemDrop() const { return Every(m_listPanel, [](const Panel& p) { return p.ItemDrop; }); }
bool Board::IsPanelItemMatch() const { return Every(m_listPanel, [](const Panel& p) { return p.ItemMatch; }); }
bool Board::IsPanelItemSwitch() const { return Every(m_listPanel, [](const Panel& p) { return p.ItemSwitch; }); }
bool Board::IsPanelItemBrust() const { return Every(m_listPanel, [](const Panel& p) { return p.ItemBrust; }); }
bool Board::IsPanelBrust() const { return Every(m_listPanel, [](const Panel& p) { return p.PanelBrust; }); }
bool Board::IsPanelDestory() const { return Every(m_listPanel, [](const Panel& p) { return p.PanelDestroy; }); }
bool Board::IsPanelArountBrust() const { return Some(m_listPanel, [](const Panel& p) { return p.ArountBrust; }); }
bool Board::IsPanelTogetherMission() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.TogetherMission; });
}
bool Board::IsPanelCage() const { return Some(m_listPanel, [](const Panel& p) { return p.ItemExist && !p.ItemDrop; }); }
bool Board::IsPanelFixed() const
{
    return Some(m_listPanel, [](const Panel& p) { return !p.ItemExist && !p.PanelDestroy; });
}
bool Board::IsPanelNeverMission() const
{
    return Some(m_listPanel, [](const Panel& p) { return !p.TogetherMission && !p.PanelDestroy; });
}

Panel* Board::TopPanel() const
{
    for (auto it = m_listPanel.rbegin(); it != m_listPanel.rend(); ++it)
        if (Panel* p = it->Get()) return p;
    return nullptr;
}

bool Board::IsPanelBrustDestroy() const
{
    const Panel* top = TopPanel();
    return top && top->PanelBrust && top->PanelDestroy;
}

bool Board::IsNowPanelBrust() const
{
    const Panel* top = TopPanel();
    return top && top->PanelBrust;
}

bool Board::IsNowItemEmpty() const { return !IsItemExist() && IsPanelItemExist(); }

bool Board::IsNowItemBrust() const
{
    const Item* i = GetItem();
    return i && IsPanelItemBrust() && i->m_Brust && !IsItemBrusting;
}

bool Board::IsNowItemDrop() const
{
    if (IsItemBrusting || IsDropAnim) return false;
    const Item* i = GetItem();
    if (!i || !i->Drop) return false;
    if (IsWarpInBoard && i->m_WarpPassCount >= Ctx().WarpCount) return false;
    return IsPanelItemDrop();
}

bool Board::IsCondItemDrop() const
{
    if (const Item* i = GetItem())
    {
        if (!i->Drop) return false;
        if (IsWarpInBoard && i->m_WarpPassCount >= Ctx().WarpCount) return false;
    }
    return IsPanelItemExist() && IsPanelItemDrop();
}

Panel* Board::GetPanel(PanelType type) const
{
    for (const auto& ref : m_listPanel)
        if (Panel* p = ref.Get(); p && p->m_PanelType == type) return p;
    return nullptr;
}

ConveyerBeltPanel* Board::GetConveyerBeltPanel() const
{
    for (const auto& ref : Ctx().ListConveyerBeltPanel)
        if (ConveyerBeltPanel* p = ref.Get(); p && p->m_Board == this) return p;
    return nullptr;
}

bool Board::IsEmptyPanel() const { return Some(m_listPanel, [](const Panel& p) { return p.Kind() == PanelClass::Empty; }); }

// ---- Set-up --------------------------------------------------------------------------------------------------

float Board::PanelDepth(PanelType type)
{
    const float t = static_cast<float>(static_cast<int>(type));
    return t > 0.0f ? t / 100.0f : t / 100.0f - 0.5f;
}

void Board::Clear()
{
    if (PlayContext* ctx = PlayContext::Current()) Clear(*ctx);
}

void Board::SpecialPanelDestory()
{
    if (PlayContext* ctx = PlayContext::Current()) SpecialPanelDestory(*ctx);
}

void Board::Clear(PlayContext& ctx)
{
    ctx.ListMagicColorBoard.clear();
    ctx.ListBottlePanel.clear();
    ctx.ListRingPanel.clear();
}

void Board::SpecialPanelDestory(PlayContext& c)
{
    PlayContext* ctx = &c;
    ctx->WarpCount = 0;
    ObjectPool* pool = ObjectPool::Instance();
    auto giveBack = [pool](auto& list) {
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
    auto giveBack = [pool](Panel* p) {
        if (p && pool) pool->Restore(&p->GetObject());
    };
    giveBack(m_defaultPanel.Get());
    m_defaultPanel.Reset();
    for (eng::ObjectHandle h : {m_maskX, m_maskY})
        if (eng::Object* mask = GetScene().Get(h)) GetScene().Destroy(*mask);
    m_maskX = m_maskY = {};
    for (auto& ref : m_listPanel) giveBack(ref.Get());
    m_listPanel.clear();
}

void Board::Init(int x, int y, const Stage& stage)
{
    m_stage = &stage;
    X = x;
    Y = y;
    const int index = Index();
    m_PossibleDropDirs = index < static_cast<int>(stage.DropDirs.size()) ? stage.DropDirs[static_cast<std::size_t>(index)]
                                                                          : std::vector<DROP_DIR>{DROP_DIR::U};
    IsListDrop = std::find(m_PossibleDropDirs.begin(), m_PossibleDropDirs.end(), DROP_DIR::List) !=
                 m_PossibleDropDirs.end();
    std::erase(m_PossibleDropDirs, DROP_DIR::List);
    if (m_PossibleDropDirs.empty())
    {
        // A cell needs a side to be fed from; without one it is fed from above like an ordinary cell.
        Util::Debug::LogWarning("Board: cell " + std::to_string(index) + " has no fall side, fed from above");
        m_PossibleDropDirs.push_back(DROP_DIR::U);
    }
    SeleteDropIndex = 0;
    GetObject().SetLocalPosition({kPitch * static_cast<float>(x), -kPitch * static_cast<float>(y), 0.0f});
    IsItemBrusting = IsPanelBrusting = IsDropAnim = false;
    PanelBrustingCount = 0;
    ItemDestroy();
    RemoveAllPanels();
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
    Side_Dir = Ctx().Random().Range(0, 2) == 0 ? SQR_DIR::TOPLEFT : SQR_DIR::TOPRIGHT;
}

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

void Board::DefaultPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    if (type != PanelType::Default_Full) return;
    if (Panel* p = MakePanel(type))
    {
        p->Init(this, type, def, val, addInfo);
        m_defaultPanel = p;
    }
}

void Board::MaskPanelX(float y)
{
    if (GetScene().Get(m_maskX) || !m_maskPrefab) return;
    eng::Object& mask = GetScene().Instantiate(*m_maskPrefab, &GetObject(), false);
    mask.SetLocalPosition({0.0f, y, 1.01f});
    m_maskX = mask.GetHandle();
}

void Board::MaskPanelY(float x)
{
    if (GetScene().Get(m_maskY) || !m_maskPrefab) return;
    eng::Object& mask = GetScene().Instantiate(*m_maskPrefab, &GetObject(), false);
    mask.SetLocalPosition({x, 0.0f, 1.01f});
    m_maskY = mask.GetHandle();
}

Panel* Board::GenPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    if (type == PanelType::Stele && val != Index())
    {
        Board* origin = m_matchMgr ? m_matchMgr->GetBoard(val) : nullptr;
        Panel* p = origin ? origin->GetPanel(PanelType::Stele) : nullptr;
        if (p) m_listPanel.emplace_back(p);
        return p;
    }
    if (type == PanelType::JewelTree_B || type == PanelType::JewelTree_C || type == PanelType::JewelTree_D)
    {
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
    switch (type)
    {
    case PanelType::Jam: IsJamBoard = true; break;
    case PanelType::Stele_Hide: IsSteleHide = true; break;
    case PanelType::Stele:
        if (p->Kind() == PanelClass::Stele) static_cast<StelePanel*>(p)->SetSteleBoards(def);
        break;
    case PanelType::Creator_Empty: IsCreatorEmpty = true; break;
    case PanelType::Cake_A:
    case PanelType::Cake_B:
    case PanelType::Cake_C:
    case PanelType::Cake_D: IsCakeBoard = true; break;
    case PanelType::MagicColor: ctx.ListMagicColorBoard.push_back(this); break;
    case PanelType::Ring:
        IsRingBoard = true;
        if (p->Kind() == PanelClass::Ring) ctx.ListRingPanel.emplace_back(static_cast<RingPanel*>(p));
        break;
    case PanelType::Bottle_Cage:
        if (p->Kind() == PanelClass::BottleCage) ctx.ListBottlePanel.emplace_back(static_cast<BottleCagePanel*>(p));
        break;
    case PanelType::Creator_Food: IsCreatorFood = true; break;
    case PanelType::Creator_Sprial: IsCreatorSprial = true; break;
    case PanelType::Creator_TimeBomb: IsCreatorTimeBomb = true; break;
    case PanelType::Creator_Food_Sprial: IsCreatorFoodSprial = true; break;
    case PanelType::Creator_Food_TimeBomb: IsCreatorFoodTimeBomb = true; break;
    case PanelType::Creator_Sprial_TimeBomb: IsCreatorSprialTimeBomb = true; break;
    case PanelType::Creator_Key: IsCreatorKey = true; break;
    case PanelType::Creator_Key_Food: IsCreatorKeyFood = true; break;
    case PanelType::Creator_Key_TimeBomb: IsCreatorKeyTimeBomb = true; break;
    default: break;
    }
    return p;
}

eng::Vec3 Board::DropEdgePosition(float z) const
{
    switch (DropDir())
    {
    case DROP_DIR::U: return {0.0f, -kHalf, z};
    case DROP_DIR::D: return {0.0f, kHalf, z};
    case DROP_DIR::L: return {kHalf, 0.0f, z};
    case DROP_DIR::R: return {-kHalf, 0.0f, z};
    case DROP_DIR::List: break;
    }
    return {};
}

float Board::DropRotation() const
{
    switch (DropDir())
    {
    case DROP_DIR::U: return 0.0f;
    case DROP_DIR::D: return 180.0f;
    case DROP_DIR::L: return 90.0f;
    case DROP_DIR::R: return -90.0f;
    case DROP_DIR::List: break;
    }
    return 0.0f;
}

void Board::GenSpecialPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    PlayContext& ctx = Ctx();
    auto findPartner = [&](PanelType partner) -> Board* {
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
            p->GetObject().SetLocalPosition({-edge.x, -edge.y, edge.z});
            p->GetObject().SetLocalEuler({0.0f, 0.0f, DropRotation()});
        }
        IsWarpOutBoard = true;
        m_warpInBoard = findPartner(PanelType::Warp_In);
        break;
    case PanelType::Warp_In:
        if (Panel* p = MakePanel(type))
        {
            p->Init(this, type, def, val, addInfo);
            m_warpInPanel = p;
            ctx.ListWarpPanel.emplace_back(p);
            p->GetObject().SetLocalPosition(DropEdgePosition(depth));
            p->GetObject().SetLocalEuler({0.0f, 0.0f, DropRotation()});
        }
        IsWarpInBoard = true;
        m_warpOutBoard = findPartner(PanelType::Warp_Out);
        ++ctx.WarpCount;
        break;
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

// ---- Pieces --------------------------------------------------------------------------------------------------

void Board::SetItem(Item* item)
{
    m_item = item;
    if (item) item->m_Board = this;
}

Item* Board::GenItem(ItemType type, ColorType color, bool falling, bool score, bool changed)
{
    if (type == ItemType::None) return nullptr;
    if (Item* old = GetItem())
    {
        // A bear turned back into a plain piece is not a collected bear.
        if (!(type == ItemType::Normal && old->m_ItemType == ItemType::JellyBear)) old->MissionApply();
        ItemDestroy();
    }
    ItemManager* im = Ctx().Items();
    eng::Object* o = im ? im->CreateItem(type) : nullptr;
    Item* item = o ? o->Get<Item>() : nullptr;
    if (!item)
    {
        Util::Debug::LogWarning("Board: no template for piece " + std::string(ItemTypeName(type)));
        if (o && ObjectPool::Instance()) ObjectPool::Instance()->Restore(o);
        return nullptr;
    }
    item->Init(this, type, color);
    m_item = item;   // after Init: binding raises the piece's serial
    eng::Vec3 pos = GetBoardPos();
    if (falling) pos += GetDropVector() * kPitch;
    o->SetWorldPosition(pos);
    eng::Scene& scene = GetScene();
    if (changed)
    {
        o->SetLocalScale({1.0f, 1.0f, 1.0f});
        scene.Tweens().Play(eng::Sequence()
                                .Append(eng::ScaleTo(*o, 0.5f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .Append(eng::ScaleTo(*o, 1.1f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .Append(eng::ScaleTo(*o, 1.0f, 0.1f).SetEase(eng::Ease::OutCubic))
                                .OnComplete([&scene, h = o->GetHandle()] {
                                    if (eng::Object* obj = scene.Get(h)) obj->SetLocalScale({1.0f, 1.0f, 1.0f});
                                })
                                .SetTarget(o->Key()));
    }
    else
    {
        o->SetLocalScale({0.5f, 0.5f, 1.0f});
        scene.Tweens().Play(eng::ScaleTo(*o, 1.0f, 0.1f).SetEase(eng::Ease::OutCubic));
    }
    if (score && m_matchMgr) m_matchMgr->ScoreTextShow(item->CreateScore, this, color);
    return item;
}

Item* Board::CreateItem(ItemType type, ColorType color)
{
    ItemManager* im = Ctx().Items();
    eng::Object* o = im ? im->CreateItem(type) : nullptr;
    Item* item = o ? o->Get<Item>() : nullptr;
    if (!item) return nullptr;
    item->Init(this, type, color);
    o->SetWorldPosition(GetBoardPos());
    return item;
}

void Board::MysteryChange(ColorType color)
{
    ItemManager* im = Ctx().Items();
    if (!im) return;
    eng::IRandom& random = Ctx().Random();
    int column = 0;
    if (im->m_MysteryData && m_stage)
    {
        MysteryData& data = *im->m_MysteryData;
        if (data.total.size() != data.List_Prob.size()) data.InitTotal();
        const auto row = static_cast<std::size_t>(m_stage->Mystery_SettingType);
        if (row < data.List_Prob.size())
        {
            const MysteryData::Row& weights = data.List_Prob[row];
            const bool onlyItems = IsConveyerBeltBoard;   // a belt carries pieces, never layers
            const int total = onlyItems ? data.totalonlyItem[row] : data.total[row];
            const int r = random.Range(0, total);
            int sum = 0;
            for (std::size_t c = 0; c < MysteryData::kColumns; ++c)
            {
                if (onlyItems && !MysteryData::IsItemOnlyColumn(c)) continue;
                sum += weights[c];
                if (r < sum)
                {
                    column = static_cast<int>(c);
                    break;
                }
            }
        }
    }
    auto piece = [&](ItemType t, ColorType c) { GenItem(t, c, false, false, false); };
    auto line = [&] { return random.Range(0, 2) == 0 ? ItemType::Line_X : ItemType::Line_Y; };
    auto layer = [&](PanelType t, int def) { GenPanel(t, def, 0, {}); };
    auto clearPiece = [&] { ItemDestroy(); };   // a piece that becomes a layer counts for no goal
    switch (static_cast<MysteryItemType>(column))
    {
    case MysteryItemType::Normal: piece(ItemType::Normal, color); break;
    case MysteryItemType::Line: piece(line(), color); break;
    case MysteryItemType::Bomb: piece(ItemType::Bomb, color); break;
    case MysteryItemType::XLine: piece(ItemType::Line_X, color); break;
    case MysteryItemType::Rainbow: piece(ItemType::Rainbow, ColorType::None); break;
    case MysteryItemType::Normal_Ice: piece(ItemType::Normal, color), layer(PanelType::Ice_Cage, 1); break;
    case MysteryItemType::Line_Ice: piece(line(), color), layer(PanelType::Ice_Cage, 1); break;
    case MysteryItemType::Bomb_Ice: piece(ItemType::Bomb, color), layer(PanelType::Ice_Cage, 1); break;
    case MysteryItemType::XLine_Ice: piece(ItemType::Line_X, color), layer(PanelType::Ice_Cage, 1); break;
    case MysteryItemType::Rainbow_Ice: piece(ItemType::Rainbow, ColorType::None), layer(PanelType::Ice_Cage, 1); break;
    case MysteryItemType::Bread1:
    case MysteryItemType::Bread2:
    case MysteryItemType::Bread3:
    case MysteryItemType::Bread4:
    case MysteryItemType::Bread5:
        clearPiece();
        layer(PanelType::Bread_Block, column - static_cast<int>(MysteryItemType::Bread1) + 1);
        break;
    case MysteryItemType::IceCream: clearPiece(), layer(PanelType::IceCream_Block, 1); break;
    case MysteryItemType::JellyBear: piece(ItemType::JellyBear, color); break;
    case MysteryItemType::Spiral: piece(ItemType::Spiral, ColorType::None); break;
    case MysteryItemType::TimeBomb: piece(ItemType::TimeBomb, color); break;
    case MysteryItemType::Normal_Lolly: piece(ItemType::Normal, color), layer(PanelType::Lolly_Cage, 1); break;
    case MysteryItemType::Chameleon: piece(ItemType::Chameleon, color); break;
    case MysteryItemType::Butterfly: piece(ItemType::Butterfly, color); break;
    case MysteryItemType::Last: piece(ItemType::Normal, color); break;
    }
}

void Board::ItemDestroy()
{
    if (Item* item = GetItem()) item->Destroy();
    m_item.Reset();
    IsDropAnim = false;
}

// ---- Matches -------------------------------------------------------------------------------------------------

bool Board::IsRunCell(ColorType color) const
{
    const Item* i = GetItem();
    return i && IsNowItemMatch() && !IsItemBrusting && !IsDropAnim && i->m_Color == color;
}

void Board::FindMatchesHorizontal(std::vector<Board*>& list) const
{
    list.clear();
    const Item* i = GetItem();
    if (!i) return;
    for (Board* b = Left(); b && b->IsRunCell(i->m_Color); b = b->Left()) list.push_back(b);
    for (Board* b = Right(); b && b->IsRunCell(i->m_Color); b = b->Right()) list.push_back(b);
    if (list.size() < 2) list.clear();
}

void Board::FindMatchesVertical(std::vector<Board*>& list) const
{
    list.clear();
    const Item* i = GetItem();
    if (!i) return;
    for (Board* b = Top(); b && b->IsRunCell(i->m_Color); b = b->Top()) list.push_back(b);
    for (Board* b = Bottom(); b && b->IsRunCell(i->m_Color); b = b->Bottom()) list.push_back(b);
    if (list.size() < 2) list.clear();
}

// Quadrants: 0 bottom-right, 1 bottom-left, 2 top-right, 3 top-left; cells: vertical, horizontal, diagonal.
void Board::Apply2X2(ColorType color, int quadrant, std::vector<Board*>& list, bool& found) const
{
    if (found) return;
    const int dx = (quadrant == 0 || quadrant == 2) ? 1 : -1;
    const int dy = quadrant < 2 ? 1 : -1;
    Board* v = At(X, Y + dy);
    Board* h = At(X + dx, Y);
    Board* d = At(X + dx, Y + dy);
    if (v && h && d && v->IsRunCell(color) && h->IsRunCell(color) && d->IsRunCell(color))
    {
        list = {v, h, d};
        found = true;
    }
}

bool Board::FindMatches2X2(ColorType color, std::vector<Board*>& list) const
{
    list.clear();
    bool found = false;
    for (int q = 0; q < 4; ++q) Apply2X2(color, q, list, found);
    return found;
}

bool Board::FindMatches2X2(ColorType color, SQR_DIR exception, std::vector<Board*>& list) const
{
    list.clear();
    bool found = false;
    switch (exception)
    {
    case SQR_DIR::TOP: Apply2X2(color, 0, list, found), Apply2X2(color, 1, list, found); break;
    case SQR_DIR::BOTTOM: Apply2X2(color, 2, list, found), Apply2X2(color, 3, list, found); break;
    case SQR_DIR::LEFT: Apply2X2(color, 0, list, found), Apply2X2(color, 2, list, found); break;
    case SQR_DIR::RIGHT: Apply2X2(color, 1, list, found), Apply2X2(color, 3, list, found); break;
    default: break;
    }
    return found;
}

const std::vector<Board*>& Board::FindMatchesAround()
{
    MatchItemList.clear();
    const Item* i = GetItem();
    if (!i || !i->Match) return MatchItemList;
    auto addOnce = [&](Board* b) {
        if (std::find(MatchItemList.begin(), MatchItemList.end(), b) == MatchItemList.end()) MatchItemList.push_back(b);
    };
    FindMatchesHorizontal(TempList);
    for (Board* b : TempList) addOnce(b);
    FindMatchesVertical(TempList);
    for (Board* b : TempList) addOnce(b);
    if (FindMatches2X2(i->m_Color, TempList))
        for (Board* b : TempList) addOnce(b);
    return MatchItemList;
}

} // namespace m3
