// Sections: grid and neighbours | fall sides and drop graph | piece and layer queries | set-up | pieces | matches |
//           refill | bursting and layer damage | jam
#include "board/Board.h"

#include <algorithm>

#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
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
constexpr float kPitch = 0.72f;
constexpr float kHalf = 0.36f;
} // namespace

PlayContext& Board::Ctx() const { return PlayContext::For(GetScene()); }

void Board::OnCreated()
{
    // The match searches of every swap fill these: sized once for the most a cell can collect (two lines and a
    // square), so a running stage never grows them.
    MatchItemList.reserve(MatchDefine::MaxX + MatchDefine::MaxY + 3);
    TempList.reserve(MatchDefine::MaxX + MatchDefine::MaxY);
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
    case DROP_DIR::U:
        return Top();
    case DROP_DIR::D:
        return Bottom();
    case DROP_DIR::L:
        return Left();
    case DROP_DIR::R:
        return Right();
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

Board* Board::operator[](int dir) const
{
    switch (dir)
    {
    case 0:
        return Top();
    case 1:
        return Bottom();
    case 2:
        return Right();
    case 3:
        return Left();
    default:
        return nullptr;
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

Board::BoardLine Board::GetBoardDir(SQR_DIR dir, int rimit) const
{
    BoardLine out;
    out.push_back(const_cast<Board*>(this));
    if (dir == SQR_DIR::NONE) return out;
    const std::size_t limit =
        rimit > 0 ? std::min(static_cast<std::size_t>(rimit), out.cells.size()) : out.cells.size();
    for (Board* b = (*this)[dir]; b && out.size() < limit; b = (*b)[dir])
        out.push_back(b);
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
    for (DROP_DIR d : m_PossibleDropDirs)
        out.push_back((*this)[d]);
    return out;
}

Board* Board::Drop() const { return (*this)[DropDir()]; }

Board* Board::DropLeft() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U:
        return s->Left();
    case DROP_DIR::D:
        return s->Right();
    case DROP_DIR::L:
        return s->Bottom();
    case DROP_DIR::R:
        return s->Top();
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

Board* Board::DropRight() const
{
    const Board* s = Drop();
    if (!s) return nullptr;
    switch (DropDir())
    {
    case DROP_DIR::U:
        return s->Right();
    case DROP_DIR::D:
        return s->Left();
    case DROP_DIR::L:
        return s->Top();
    case DROP_DIR::R:
        return s->Bottom();
    case DROP_DIR::List:
        break;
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

Board::SideCells Board::DropReference() const
{
    SideCells out;
    if (IsPanelFixed()) return out;
    for (Board* n : {Top(), Bottom(), Right(), Left()})
        if (n && !n->IsPanelFixed() && !n->IsWarpOutBoard && IsDropSourceOf(n)) out.push_back(n);
    return out;
}

Board::SideCells Board::GravityReference() const
{
    SideCells out;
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
    case DROP_DIR::U:
        return {0.0f, 1.0f, 0.0f};
    case DROP_DIR::D:
        return {0.0f, -1.0f, 0.0f};
    case DROP_DIR::L:
        return {-1.0f, 0.0f, 0.0f};
    case DROP_DIR::R:
        return {1.0f, 0.0f, 0.0f};
    case DROP_DIR::List:
        break;
    }
    return {0.0f, 1.0f, 0.0f};
}

eng::Vec3 Board::GetWarpDropVector(float z) const
{
    switch (DropDir())
    {
    case DROP_DIR::U:
        return {0.0f, -kPitch, z};
    case DROP_DIR::D:
        return {0.0f, kPitch, z};
    case DROP_DIR::L:
        return {kPitch, 0.0f, z};
    case DROP_DIR::R:
        return {-kPitch, 0.0f, z};
    case DROP_DIR::List:
        break;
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

namespace
{

template <class Pred> bool Every(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && !pred(*p)) return false;
    return true;
}

template <class Pred> bool Some(const std::vector<Ref<Panel>>& list, Pred pred)
{
    for (const auto& ref : list)
        if (const Panel* p = ref.Get(); p && pred(*p)) return true;
    return false;
}

} // namespace

bool Board::IsPanelItemExist() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemExist; });
}
bool Board::IsPanelItemDrop() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemDrop; });
}
bool Board::IsPanelItemMatch() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemMatch; });
}
bool Board::IsPanelItemSwitch() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemSwitch; });
}
bool Board::IsPanelItemBrust() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.ItemBrust; });
}
bool Board::IsPanelBrust() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.PanelBrust; });
}
bool Board::IsPanelDestory() const
{
    return Every(m_listPanel, [](const Panel& p) { return p.PanelDestroy; });
}
bool Board::IsPanelArountBrust() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.ArountBrust; });
}
bool Board::IsPanelTogetherMission() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.TogetherMission; });
}
bool Board::IsPanelCage() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.ItemExist && !p.ItemDrop; });
}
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

bool Board::IsEmptyPanel() const
{
    return Some(m_listPanel, [](const Panel& p) { return p.Kind() == PanelClass::Empty; });
}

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
    auto giveBack = [pool](auto& list)
    {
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
    for (eng::ObjectHandle h : {m_maskX, m_maskY})
        if (eng::Object* mask = GetScene().Get(h)) GetScene().Destroy(*mask);
    m_maskX = m_maskY = {};
    for (auto& ref : m_listPanel)
        giveBack(ref.Get());
    m_listPanel.clear();
}

void Board::Init(int x, int y, const Stage& stage)
{
    m_stage = &stage;
    X = x;
    Y = y;
    const int index = Index();
    m_PossibleDropDirs = index < static_cast<int>(stage.DropDirs.size())
                             ? stage.DropDirs[static_cast<std::size_t>(index)]
                             : std::vector<DROP_DIR>{DROP_DIR::U};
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
    GetScene().Tweens().KillTarget(GetObject().Key(), eng::Complete::No); // pending delayed bursts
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
    case PanelType::Jam:
        IsJamBoard = true;
        break;
    case PanelType::Stele_Hide:
        IsSteleHide = true;
        break;
    case PanelType::Stele:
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
    return {};
}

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

void Board::GenSpecialPanel(PanelType type, int def, int val, const std::string& addInfo)
{
    PlayContext& ctx = Ctx();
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
    m_item = item; // after Init: binding raises the piece's serial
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
                                .OnComplete(
                                    [&scene, h = o->GetHandle()]
                                    {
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
            const bool onlyItems = IsConveyerBeltBoard; // a belt carries pieces, never layers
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
    auto clearPiece = [&] { ItemDestroy(); }; // a piece that becomes a layer counts for no goal
    switch (static_cast<MysteryItemType>(column))
    {
    case MysteryItemType::Normal:
        piece(ItemType::Normal, color);
        break;
    case MysteryItemType::Line:
        piece(line(), color);
        break;
    case MysteryItemType::Bomb:
        piece(ItemType::Bomb, color);
        break;
    case MysteryItemType::XLine:
        piece(ItemType::Line_X, color);
        break;
    case MysteryItemType::Rainbow:
        piece(ItemType::Rainbow, ColorType::None);
        break;
    case MysteryItemType::Normal_Ice:
        piece(ItemType::Normal, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Line_Ice:
        piece(line(), color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Bomb_Ice:
        piece(ItemType::Bomb, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::XLine_Ice:
        piece(ItemType::Line_X, color), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Rainbow_Ice:
        piece(ItemType::Rainbow, ColorType::None), layer(PanelType::Ice_Cage, 1);
        break;
    case MysteryItemType::Bread1:
    case MysteryItemType::Bread2:
    case MysteryItemType::Bread3:
    case MysteryItemType::Bread4:
    case MysteryItemType::Bread5:
        clearPiece();
        layer(PanelType::Bread_Block, column - static_cast<int>(MysteryItemType::Bread1) + 1);
        break;
    case MysteryItemType::IceCream:
        clearPiece(), layer(PanelType::IceCream_Block, 1);
        break;
    case MysteryItemType::JellyBear:
        piece(ItemType::JellyBear, color);
        break;
    case MysteryItemType::Spiral:
        piece(ItemType::Spiral, ColorType::None);
        break;
    case MysteryItemType::TimeBomb:
        piece(ItemType::TimeBomb, color);
        break;
    case MysteryItemType::Normal_Lolly:
        piece(ItemType::Normal, color), layer(PanelType::Lolly_Cage, 1);
        break;
    case MysteryItemType::Chameleon:
        piece(ItemType::Chameleon, color);
        break;
    case MysteryItemType::Butterfly:
        piece(ItemType::Butterfly, color);
        break;
    case MysteryItemType::Last:
        piece(ItemType::Normal, color);
        break;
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
    for (Board* b = Left(); b && b->IsRunCell(i->m_Color); b = b->Left())
        list.push_back(b);
    for (Board* b = Right(); b && b->IsRunCell(i->m_Color); b = b->Right())
        list.push_back(b);
    if (list.size() < 2) list.clear();
}

void Board::FindMatchesVertical(std::vector<Board*>& list) const
{
    list.clear();
    const Item* i = GetItem();
    if (!i) return;
    for (Board* b = Top(); b && b->IsRunCell(i->m_Color); b = b->Top())
        list.push_back(b);
    for (Board* b = Bottom(); b && b->IsRunCell(i->m_Color); b = b->Bottom())
        list.push_back(b);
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
    for (int q = 0; q < 4; ++q)
        Apply2X2(color, q, list, found);
    return found;
}

bool Board::FindMatches2X2(ColorType color, SQR_DIR exception, std::vector<Board*>& list) const
{
    list.clear();
    bool found = false;
    switch (exception)
    {
    case SQR_DIR::TOP:
        Apply2X2(color, 0, list, found), Apply2X2(color, 1, list, found);
        break;
    case SQR_DIR::BOTTOM:
        Apply2X2(color, 2, list, found), Apply2X2(color, 3, list, found);
        break;
    case SQR_DIR::LEFT:
        Apply2X2(color, 0, list, found), Apply2X2(color, 2, list, found);
        break;
    case SQR_DIR::RIGHT:
        Apply2X2(color, 1, list, found), Apply2X2(color, 3, list, found);
        break;
    default:
        break;
    }
    return found;
}

const std::vector<Board*>& Board::FindMatchesAround()
{
    MatchItemList.clear();
    const Item* i = GetItem();
    if (!i || !i->Match) return MatchItemList;
    auto addOnce = [&](Board* b)
    {
        if (std::find(MatchItemList.begin(), MatchItemList.end(), b) == MatchItemList.end()) MatchItemList.push_back(b);
    };
    FindMatchesHorizontal(TempList);
    for (Board* b : TempList)
        addOnce(b);
    FindMatchesVertical(TempList);
    for (Board* b : TempList)
        addOnce(b);
    if (FindMatches2X2(i->m_Color, TempList))
        for (Board* b : TempList)
            addOnce(b);
    return MatchItemList;
}

void Board::FindMatches_Dir_Recursive(SQR_DIR dir, ColorType color, std::vector<Board*>& out) const
{
    for (Board* b = (*this)[dir]; b; b = (*b)[dir])
    {
        const Item* i = b->GetItem();
        if (!i || !b->IsNowItemMatch() || i->m_Color != color) break;
        out.push_back(b);
    }
}

// ---- Refill ---------------------------------------------------------------------------------------------------

Board* Board::GetDropBoard() const
{
    if (IsWarpOutBoard) return m_warpInBoard;
    Board* b = Drop();
    // Holes are passed straight through; the walk is bounded by the grid in case holes feed each other.
    for (int guard = 0; b && b->IsEmptyPanel() && guard < kCellCount; ++guard)
    {
        Board* source = b->Drop();
        if (source && source->IsGravityBoard()) break;
        b = source;
    }
    return b;
}

void Board::ChangeDropDir()
{
    const int n = static_cast<int>(m_PossibleDropDirs.size());
    if (n < 2) return;
    SeleteDropIndex = Ctx().Random().Range(0, n);
    const Board* chosen = Drop();
    if (!chosen || chosen->IsNowItemDrop()) return;
    for (int i = 0; i < n; ++i)
        if (const Board* nb = (*this)[m_PossibleDropDirs[static_cast<std::size_t>(i)]]; nb && nb->IsNowItemDrop())
            SeleteDropIndex = i;
}

bool Board::IsCheckDropLine(const Board* a) const
{
    if (!a) return false;
    for (const Board* s : Drops())
        if (s)
            for (const Board* ss : s->Drops())
                if (ss == a) return true;
    return false;
}

bool Board::GravityDropItemRow(Board* asker) { return GravityDropItemRow(asker, 0); }

bool Board::GravityDropItemRow(Board* asker, int depth)
{
    // Chains are at most as long as the board; a loop of warps must not recurse without end.
    if (depth > kCellCount) return false;
    if (IsPanelFixed()) return false;
    if (asker)
        if (const Board* n = asker->Drop(); n && !n->m_defaultPanel && n->DropDir() != asker->DropDir()) return false;
    if (IsGravityBoard())
    {
        if (!IsNowItemEmpty()) return false;
        ChangeDropDir();
    }
    Board* top = GetDropBoard();
    if (!IsNowItemEmpty())
    {
        if (top && top->m_PossibleDropDirs.size() == 1) top->GravityDropItemRow(this, depth + 1);
        return IsCondItemDrop();
    }
    if (!top) return TopSpawnItem() && IsCondItemDrop();
    bool got = CreatorSpawnItem(top);
    if (!got && top->IsNowItemDrop())
    {
        ItemDrop(top, false);
        got = true;
    }
    if (top->IsGravityBoard()) return got && IsCondItemDrop();
    if (top->GravityDropItemRow(this, depth + 1)) return IsCondItemDrop();
    if (IsItemExist()) return got && IsCondItemDrop();
    if (Board* d = SideDrop())
    {
        if (d->CheckLastDrop())
        {
            ItemDrop(d, true);
            got = true;
        }
        return got && IsCondItemDrop();
    }
    if (const Board* source = Drop(); source && source->IsEmptyPanel() && !IsWarpInBoard)
    {
        if (Board* left = DropLeft(); left && CreatorSpawnItem_Side(left)) return IsCondItemDrop();
        if (Board* right = DropRight()) return (got || CreatorSpawnItem_Side(right)) && IsCondItemDrop();
    }
    return got && IsCondItemDrop();
}

bool Board::SpawnPiece(ItemType type, ColorType color)
{
    if (!GenItem(type, color, true, false, false)) return false;
    ItemDropAnim(true, false);
    return true;
}

bool Board::TopSpawnItem()
{
    if (!m_stage) return false;
    if (!m_stage->defaultSpawnLine[static_cast<std::size_t>(X)]) return false;
    if (m_stage->isUseGravity && !m_stage->defaultSpawnLineY[static_cast<std::size_t>(Y)]) return false;
    PlayContext& ctx = Ctx();
    if (ctx.IsTutorialSeed && !ctx.ListSeed.empty())
    {
        const ColorType seed = ctx.ListSeed.front();
        ctx.ListSeed.erase(ctx.ListSeed.begin());
        if (ctx.ListSeed.empty()) ctx.IsTutorialSeed = false;
        return SpawnPiece(ItemType::Normal, seed);
    }
    ctx.IsTutorialSeed = ctx.IsTutorialSeed && !ctx.ListSeed.empty();
    if (MissionManager* missions = ctx.Missions(); missions && missions->CreatFoodItem(this, true))
    {
        ItemDropAnim(true, false);
        return true;
    }
    ItemManager* im = ctx.Items();
    if (im)
    {
        // Asked in this order, stopping at the first yes: a later kind's spawn is then not recorded.
        if (im->IsCreateSpiral(this, true)) return SpawnPiece(ItemType::Spiral, ColorType::None);
        if (im->IsCreateDonut(this)) return SpawnPiece(ItemType::Donut, ColorType::None);
        if (im->IsCreateTimeBomb(this, true)) return SpawnPiece(ItemType::TimeBomb, ColorType::Rnd);
        if (im->IsCreateMystery(this)) return SpawnPiece(ItemType::Mystery, ColorType::Rnd);
        if (im->IsCreateChameleon(this)) return SpawnPiece(ItemType::Chameleon, ColorType::Rnd);
        if (im->IsCreateKey(this, true)) return SpawnPiece(ItemType::Key, ColorType::Rnd);
    }
    return SpawnPiece(ItemType::Normal, ColorType::Rnd);
}

bool Board::CreatorSpawnItem(Board* top)
{
    if (!top) return false;
    if (IsWarpOutBoard)
    {
        if (!top->IsNowItemDrop()) return false;
        if (Panel* p = m_warpOutPanel.Get()) p->PlayEffect();
        if (Panel* p = top->m_warpInPanel.Get()) p->PlayEffect();
        WarpOutItemCreate(top);
        WarpInItemDestroy(top);
        return true;
    }
    if (top->IsCreatorEmpty) return TopSpawnItem();
    PlayContext& ctx = Ctx();
    ItemManager* im = ctx.Items();
    MissionManager* missions = ctx.Missions();
    auto food = [&] { return missions && missions->CreatFoodItem(this, false); };
    auto spiral = [&]
    { return im && im->IsCreateSpiral(this, false) && GenItem(ItemType::Spiral, ColorType::None, true, false, false); };
    auto timeBomb = [&] {
        return im && im->IsCreateTimeBomb(this, false) &&
               GenItem(ItemType::TimeBomb, ColorType::Rnd, true, false, false);
    };
    auto key = [&]
    { return im && im->IsCreateKey(this, false) && GenItem(ItemType::Key, ColorType::Rnd, true, false, false); };
    auto plain = [&] { return GenItem(ItemType::Normal, ColorType::Rnd, true, false, false) != nullptr; };
    bool made = false;
    if (top->IsCreatorFood)
        made = food() || plain();
    else if (top->IsCreatorSprial)
        made = spiral() || plain();
    else if (top->IsCreatorTimeBomb)
        made = timeBomb() || plain();
    else if (top->IsCreatorFoodSprial)
        made = food() || spiral() || plain();
    else if (top->IsCreatorFoodTimeBomb)
        made = food() || timeBomb() || plain();
    else if (top->IsCreatorSprialTimeBomb)
        made = spiral() || timeBomb() || plain();
    else if (top->IsCreatorKey)
        made = key() || plain();
    else if (top->IsCreatorKeyFood)
        made = key() || food() || plain();
    else if (top->IsCreatorKeyTimeBomb)
        made = key() || timeBomb() || plain();
    else
        return false;
    if (CreatorPanel* creator = top->GetPanel<CreatorPanel>()) creator->AddAction();
    if (made) ItemDropAnim(true, false);
    return made;
}

bool Board::CreatorSpawnItem_Side(Board* side) { return side && side->IsCreatorEmpty && TopSpawnItem(); }

void Board::ItemDrop(Board* source, bool side)
{
    Item* piece = source ? source->GetItem() : nullptr;
    if (!piece) return;
    source->m_item.Reset();
    SetItem(piece);
    ItemDropAnim(false, side);
}

void Board::ItemDropAnim(bool create, bool side)
{
    Item* piece = GetItem();
    if (!piece) return;
    IsDropAnim = true;
    auto arrived = [this]
    {
        ChangeDropDir();
        IsMatchingCheck = true;
        IsDropAnim = false;
    };
    if (!piece->GetObject().ActiveInHierarchy())
    {
        // A hidden board runs no falls: the piece is simply there.
        piece->GetObject().SetWorldPosition(GetBoardPos());
        arrived();
        return;
    }
    piece->DropAnim(GetBoardPos(), create, side, this, arrived, DropDir());
}

Board* Board::SideDrop()
{
    Board* a = DropLeft();
    Board* b = DropRight();
    if (Side_Dir != SQR_DIR::TOPLEFT) std::swap(a, b);
    auto takes = [this](const Board* x)
    {
        if (!x || !x->IsNowItemDrop()) return false;
        const bool sameLine =
            x->m_PossibleDropDirs.size() == 1 && m_PossibleDropDirs.size() == 1 && x->DropDir() == DropDir();
        return sameLine || IsCheckDropLine(x);
    };
    if (takes(a)) return a;
    if (takes(b))
    {
        // The next slide of this cell tries first the side it just used.
        Side_Dir = Side_Dir == SQR_DIR::TOPLEFT ? SQR_DIR::TOPRIGHT : SQR_DIR::TOPLEFT;
        return b;
    }
    return nullptr;
}

void Board::WarpOutItemCreate(Board* entrance)
{
    Item* p = entrance ? entrance->GetItem() : nullptr;
    if (!p) return;
    Item* copy = GenItem(p->m_ItemType, p->m_Color, false, false, false);
    if (!copy) return;
    copy->Copy(p);
    copy->m_ItemDrop.Copy(p->m_ItemDrop);
    copy->m_WarpPassCount = p->m_WarpPassCount + 1;
    copy->GetObject().SetWorldPosition(GetBoardPos() - GetWarpDropVector(0.02f));
    IsDropAnim = true;
    Ref<Item> ref = copy;
    auto arrived = [this, ref]
    {
        IsMatchingCheck = true;
        IsDropAnim = false;
        if (Item* i = ref.Get()) i->GetObject().SetWorldPosition(GetBoardPos());
    };
    if (!copy->GetObject().ActiveInHierarchy())
    {
        arrived();
        return;
    }
    copy->DropAnim(GetBoardPos() - eng::Vec3{0.0f, 0.0f, 0.02f}, false, false, this, arrived, DropDir());
}

void Board::WarpInItemDestroy(Board* entrance)
{
    Item* p = entrance ? entrance->GetItem() : nullptr;
    if (!p) return;
    entrance->m_item.Reset();
    p->GetObject().SetWorldPosition(entrance->GetBoardPos() + eng::Vec3{0.0f, 0.0f, 0.02f});
    Ref<Item> ref = p;
    if (!p->GetObject().ActiveInHierarchy())
    {
        p->Destroy();
        return;
    }
    p->DropAnim(
        entrance->GetBoardPos() + entrance->GetWarpDropVector(0.02f), false, false, nullptr,
        [ref]
        {
            if (Item* i = ref.Get()) i->Destroy();
        },
        entrance->DropDir());
}

// ---- Bursting and layer damage -------------------------------------------------------------------------------

void Board::BackToMatching() const
{
    MatchManager* mm = m_matchMgr;
    if (!mm) return;
    // Only a stage in play goes back to matching; a finished or failed stage keeps its step.
    if (mm->m_MatchState != MatchState::Playing && mm->m_MatchState != MatchState::BonusTime) return;
    if (mm->m_StepType != StepType::Matching) mm->SetStep(StepType::Matching);
}

void Board::Brust(bool rangebrust, float delay, bool sound, bool comboscore)
{
    if (rangebrust && delay > 0.0f)
    {
        // The cell is not marked while the timer runs.
        GetScene().Tweens().Play(
            eng::Delay(delay)
                .OnComplete([this, sound, comboscore] { StartRoutine(Co_Brust(0.0f, sound, comboscore)); })
                .SetTarget(GetObject().Key()));
        return;
    }
    StartRoutine(Co_Brust(delay, sound, comboscore));
}

eng::Routine Board::Co_Brust(float delay, bool sound, bool comboscore)
{
    if (!IsNowItemBrust())
    {
        if (delay > 0.0f)
        {
            IsPanelBrusting = true;
            co_await eng::WaitSeconds{delay};
            IsPanelBrusting = false;
        }
        PanelBrust(nullptr);
        co_return;
    }
    IsItemBrusting = true;
    m_ItemScoreDelay = true;
    ShowSore_Init(this, GetItem()->m_Color);
    if (delay > 0.0f) co_await eng::WaitSeconds{delay};
    Item* item = GetItem();
    if (!item)
    {
        // The piece left during the wait (an ability took it): nothing is left to burst here.
        m_ItemScoreDelay = false;
        IsItemBrusting = false;
        co_return;
    }
    item->m_BrustSound = sound;
    Ref<Item> ref = item;
    item->Brust(
        [this, ref, comboscore]
        {
            Item* it = ref.Get();
            m_BrustScore += it ? it->GetDestoryScore(comboscore) : 0;
            m_ItemScoreDelay = false;
            PanelBrust(nullptr);
            StartRoutine(Co_ItemBrustComplete(ref));
        });
}

void Board::CombineBrust(ItemType kind) { StartRoutine(Co_CombineBrust(kind)); }

eng::Routine Board::Co_CombineBrust(ItemType kind)
{
    Item* item = GetItem();
    if (IsItemBrusting || !item) co_return;
    IsItemBrusting = true;
    m_ItemScoreDelay = true;
    ShowSore_Init(this, item->m_Color);
    Ref<Item> ref = item;
    item->CombineBrust(kind,
                       [this, ref]
                       {
                           Item* it = ref.Get();
                           m_BrustScore += it ? it->GetDestoryScore(false) : 0;
                           m_ItemScoreDelay = false;
                           PanelBrust(nullptr);
                           StartRoutine(Co_ItemBrustComplete(ref));
                       });
}

eng::Routine Board::Co_ItemBrustComplete(Ref<Item> ref)
{
    Item* item = ref.Get();
    if (!item)
    {
        IsItemBrusting = false;
        BackToMatching();
        co_return;
    }
    if (item->m_BrustArround && !IsItemArountBrust()) AroundBrust();
    if (item->m_ItemType == ItemType::Mystery && m_NextItemType == ItemType::None)
    {
        const ColorType color = item->m_Color;
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        MysteryChange(color);
        IsMatchingCheck = true;
    }
    else
    {
        item->SetVisible(false);
        const ColorType color = item->m_Color;
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        if (Item* still = ref.Get(); still && m_item.Is(still)) still->MissionApply();
        const ItemType next = m_NextItemType;
        switch (next)
        {
        case ItemType::Normal:
        case ItemType::Butterfly:
        case ItemType::Line_X:
        case ItemType::Line_Y:
        case ItemType::Line_C:
        case ItemType::Bomb:
            GenItem(next, color, false, true, false);
            IsMatchingCheck = true;
            break;
        case ItemType::Rainbow:
            GenItem(ItemType::Rainbow, ColorType::None, false, true, false);
            break;
        case ItemType::None:
            if (m_item.Is(ref.Get())) ItemDestroy();
            break;
        default:
            break;
        }
        m_NextItemType = ItemType::None;
    }
    BackToMatching();
    IsItemBrusting = false;
}

void Board::AroundBrust()
{
    for (Board* n : {Top(), Bottom(), Left(), Right()})
    {
        if (!n) continue;
        Item* piece = n->GetItem();
        if (piece && n->IsNowItemBrust() && piece->ArountBrust)
        {
            n->IsItemBrusting = true;
            n->m_ItemScoreDelay = true;
            ShowSore_Init(n, piece->m_Color);
            Ref<Item> ref = piece;
            piece->Brust(
                [n, ref]
                {
                    Item* it = ref.Get();
                    n->m_BrustScore += it ? it->GetDestoryScore(false) : 0;
                    n->m_ItemScoreDelay = false;
                    n->StartRoutine(n->Co_ItemBrustComplete(ref));
                });
        }
        else if (n->IsPanelArountBrust())
        {
            n->PanelBrust(this);
        }
    }
}

void Board::PanelBrust(Board* root)
{
    if (IsPanelBrusting) return;
    for (auto it = m_listPanel.rbegin(); it != m_listPanel.rend(); ++it)
    {
        Panel* p = it->Get();
        if (!p) continue;
        if (root && !p->ArountBrust) continue;
        if (p->Kind() == PanelClass::Jam) continue;
        // A layer that takes no hit shields the ones under it; so does the piece for layers behind it when the
        // piece itself reacts to nearby bursts.
        if (!p->PanelBrust || p->Defence <= 0 || (static_cast<int>(p->m_PanelType) > 0 && IsItemArountBrust())) return;
        ++PanelBrustingCount;
        IsPanelBrusting = true;
        m_PanelScoreDelay = true;
        ShowSore_Init(this, ColorType::None);
        p->Brust(root,
                 [this](bool isbrust, Panel* panel)
                 {
                     if (isbrust && panel) m_BrustScore += panel->DestoryScore;
                     m_PanelScoreDelay = false;
                     StartRoutine(Co_PanelBrustComplete(Ref<Panel>(panel), isbrust, panel && panel->Defence == 0));
                 });
        return;
    }
}

eng::Routine Board::Co_PanelBrustComplete(Ref<Panel> ref, bool isbrust, bool destroy)
{
    if (!isbrust)
    {
        IsPanelBrusting = false;
        --PanelBrustingCount;
        co_return;
    }
    if (Panel* p = ref.Get(); p && destroy) p->SetVisible(false);
    co_await eng::WaitSeconds{0.15f};
    IsPanelBrusting = false;
    co_await eng::WaitSeconds{0.1f};
    if (Panel* p = ref.Get())
    {
        p->MissionApply();
        if (destroy) PanelDestroy(p);
    }
    IsMatchingCheck = true;
    --PanelBrustingCount;
    BackToMatching();
}

void Board::ShowSore_Init(Board* cell, ColorType color)
{
    if (!cell || cell->m_ScoreShowing) return;
    cell->StartRoutine(cell->Co_ShowScore(color));
}

eng::Routine Board::Co_ShowScore(ColorType color)
{
    m_ScoreShowing = true;
    co_await eng::WaitWhile{[this] { return m_ItemScoreDelay || m_PanelScoreDelay; }};
    if (m_BrustScore > 0 && m_matchMgr) m_matchMgr->ScoreTextShow(m_BrustScore, this, color);
    m_BrustScore = 0;
    m_ScoreShowing = false;
}

void Board::Take()
{
    Item* item = GetItem();
    if (IsItemBrusting || !item) return;
    IsItemBrusting = true;
    Ref<Item> ref = item;
    item->Take([this, ref] { StartRoutine(Co_Take(ref)); });
}

eng::Routine Board::Co_Take(Ref<Item> ref)
{
    if (Item* item = ref.Get())
    {
        item->SetVisible(false);
        item->MissionApply();
        if (m_matchMgr) m_matchMgr->ScoreTextShow(item->GetDestoryScore(false), this, item->m_Color);
        co_await eng::WaitSeconds{item->m_ItemDestoryTime};
        if (m_item.Is(ref.Get())) ItemDestroy();
    }
    IsItemBrusting = false;
}

void Board::PanelDestroy(PanelType type)
{
    if (Panel* p = GetPanel(type)) PanelDestroy(p);
}

void Board::PanelDestroy(Panel* panel)
{
    if (!panel) return;
    const auto it =
        std::find_if(m_listPanel.begin(), m_listPanel.end(), [panel](const Ref<Panel>& r) { return r.Is(panel); });
    if (it == m_listPanel.end()) return;
    m_listPanel.erase(it);
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&panel->GetObject());
}

// ---- Jam -----------------------------------------------------------------------------------------------------

bool Board::IsJamPanelPossible() const
{
    return !IsPanelFixed() && !IsSteleHide && IsPanelItemExist() && IsPanelItemBrust() && !IsPanelNeverMission();
}

void Board::JamPanelCreate(float delay)
{
    if (IsJamBoard) return;
    if (delay > 0.0f)
    {
        StartRoutine(Co_JamCreate(delay));
        return;
    }
    if (!IsJamPanelPossible()) return;
    if (Panel* jam = GenPanel(PanelType::Jam, -1, 0, {})) jam->Create();
}

eng::Routine Board::Co_JamCreate(float delay)
{
    co_await eng::WaitSeconds{delay};
    if (!IsJamBoard) JamPanelCreate(0.0f);
}

bool Board::JamPanelCreateCountinue(bool jam)
{
    if (!jam) return false;
    if (IsJamPanelPossible())
    {
        JamPanelCreate(0.0f);
        return true;
    }
    return IsPanelNeverMission();
}

} // namespace m3
