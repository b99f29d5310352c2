// Sections: stage set-up | colour pool | drop starts | opening fill | placement
#include "board/MatchManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/Border.h"
#include "board/IMatchUi.h"
#include "board/IPlaySound.h"
#include "board/MatchMasks.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/RingPanel.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/Item.h"
#include "pieces/ItemKind.h"
#include "pieces/ItemManager.h"

namespace m3
{

// ---- Stage set-up --------------------------------------------------------------------------------------------

void MatchManager::BoardCreate()
{
    if (!m_DicStep[0]) BuildSteps();
    // The cells are made once and kept: a second call returns here, after the check above has made
    // sure that the steps exist.
    if (!m_ListBoard.empty()) return;
    ObjectPool* pool = ObjectPool::Instance();
    if (!Board_Prefab)
    {
        // A bare cell template, for scenes built without one (tests and tools).
        eng::Object& templ = GetScene().Create("Board");
        // The template stays inactive, so each cell copied from it is switched on by itself below.
        templ.SetActive(false);
        templ.Add<Board>();
        Board_Prefab = &templ;
    }
    m_ListBoard.reserve(kCellCount);
    for (int i = 0; i < kCellCount; ++i)
    {
        eng::Object* o = pool ? pool->GetObject(Board_Prefab, m_gameField)
                              : &GetScene().Instantiate(*Board_Prefab, m_gameField, false);
        o->SetActive(true);
        Board* b = o->Get<Board>();
        b->m_matchMgr = this;
        b->m_itemMgr = m_itemMgr;
        // Cells are numbered row by row. On a board nine wide, i = 20 gives X = 2 and Y = 2. The
        // list is filled in this same order, which MatchMasks::Take relies on when it reads
        // cells[x + 9·y].
        b->X = i % MatchDefine::MaxX;
        b->Y = i / MatchDefine::MaxX;
        o->SetName("Board_" + std::to_string(i));
        m_ListBoard.push_back(b);
    }
    m_HintBoard = -1;
}

// The stage is copied first, so the gravity created for a stage without its own goes into the copy
// and the caller's stage stays as it was. The opening fill and the clean-up read this copy later.
bool MatchManager::SetUpStage(const Stage& stage)
{
    m_CSD = stage;
    if (!m_CSD.isUseGravity) m_CSD.CreateGravity();
    return LayBoard();
}

// Lays the stage in a fixed order: colour pool, relief colour, cells, panels, border, opening
// routine, placement. Each step uses what an earlier one left behind, and false means that the
// stage had no colour to play with.
bool MatchManager::LayBoard()
{
    if (m_itemMgr) m_itemMgr->Init();
    m_HintBoard = -1;
    shuffleFailedAtSetUp = false;
    const bool colours = StageSetting(m_CSD);
    if (!colours)
    {
        // A stage whose colour pool is empty cannot make a single piece.
        eng::LogError("stage", "stage " + std::to_string(m_StageIndex) + " has no colour in appearColor; not played");
        // The cells are still initialised for this stage, but no panels are laid and the opening
        // routine is not started.
        BoardSetting(m_CSD);
        return false;
    }
    // Must follow StageSetting, which rebuilds the pool in rising colour order; this call may then
    // drop one colour and move another to the end.
    CrazyLevelSetting();
    BoardSetting(m_CSD);
    PanelSetting(m_CSD);
    if (m_gameField)
    {
        if (!m_border)
        {
            eng::Object& o = GetScene().Create("Border", m_gameField);
            o.SetLocalPosition({0.0f, 0.0f, 0.5f}); // over the board tiles, under the pieces
            m_border = &o.Add<Border>();
        }
        // PanelSetting has just gathered the outline points. The border object itself is made once
        // and only gets a new mesh for each later stage.
        m_border->SetBorderMesh(m_outlinePoints);
    }
    StartRegenMatches();
    BoardPosionSetting();
    Ctx().UseDefaultGravity = true;
    return true;
}

// Colour c is switched on by appearColor[c - 1], so flags set at places 0 and 2 give the pool {1,
// 3}. Returns false for an empty pool.
bool MatchManager::StageSetting(const Stage& stage)
{
    m_AppearColor.clear();
    for (int c = 1; c <= MatchDefine::MaxColor; ++c)
        if (stage.appearColor[static_cast<std::size_t>(c - 1)]) m_AppearColor.push_back(static_cast<ColorType>(c));
    return !m_AppearColor.empty();
}

// ---- Colour pool ---------------------------------------------------------------------------------------------

bool MatchManager::TryCrazyLevelColor(ColorType c) const
{
    // A colour may be held back only if it is in the pool and nothing in the stage asks for it: no
    // mission goal of the same number, and no Ring or Cracker panel whose defence is that number.
    if (std::find(m_AppearColor.begin(), m_AppearColor.end(), c) == m_AppearColor.end()) return false;
    if (m_CSD.isOrderNMission)
        for (const MissionInfo& goal : m_CSD.missionInfo)
            if (static_cast<int>(goal.kind) == static_cast<int>(c)) return false;
    for (const Pannels& cell : m_CSD.panels)
        for (const PanelData& d : cell.listinfo)
            if ((d.paneltype == PanelType::Ring || d.paneltype == PanelType::Cracker) &&
                d.defence == static_cast<int>(c))
                return false;
    return true;
}

// Eases the colour pool after repeated failures. Below 4 fails nothing changes; from 4 on, the
// highest colour the stage does not need becomes the relief colour; above 8, one such colour is
// first taken out altogether.
void MatchManager::CrazyLevelSetting()
{
    m_CrazyColorProb = 0;
    const int f = stageFailCount ? stageFailCount(m_StageIndex) : 0;
    if (f < 4) return;
    if (f > 8)
        for (int c = MatchDefine::MaxColor; c >= 1; --c)
            if (TryCrazyLevelColor(static_cast<ColorType>(c)))
            {
                // A pool of four or fewer keeps its colours. The search stops at the first fitting
                // colour either way, so at most one is removed.
                if (m_AppearColor.size() > 4) std::erase(m_AppearColor, static_cast<ColorType>(c));
                break;
            }
    for (int c = MatchDefine::MaxColor; c >= 1; --c)
        if (TryCrazyLevelColor(static_cast<ColorType>(c)))
        {
            // The share is in tenths: 4 fails give 3, so three rolls in ten leave the colour out.
            // From 11 fails on, the value is 10 or more and every roll does, as long as another
            // colour remains.
            m_CrazyColorProb = f - 1;
            // Erasing and appending moves the colour to the end of the pool, the place
            // GetRandomColor cuts off.
            std::erase(m_AppearColor, static_cast<ColorType>(c));
            m_AppearColor.push_back(static_cast<ColorType>(c));
            return;
        }
}

// Draws a colour from the pool, or None when it is empty. With five colours and a share of 3, the
// last one comes up in 0.7 × 1/5 = 14% of draws instead of 20%.
ColorType MatchManager::GetRandomColor()
{
    if (m_AppearColor.empty()) return ColorType::None;
    eng::IRandom& random = Ctx().Random();
    int count = static_cast<int>(m_AppearColor.size());
    // The relief colour (kept last) sits out a share of the draws that grows with the fail streak.
    if (m_CrazyColorProb > 0 && random.Range(0, 10) < m_CrazyColorProb && count > 1) --count;
    // Range leaves out its upper end, so a count lowered by one can no longer reach the last
    // colour.
    return m_AppearColor[static_cast<std::size_t>(random.Range(0, count))];
}

// Replaces the stage's pool with six colours. The share must go back to 0 as well, or RED, now
// last in the list, would be held back as the relief colour.
void MatchManager::SetBonusTimeRandomColor()
{
    m_AppearColor = {ColorType::ORANGE, ColorType::PURPLE, ColorType::BLUE,
                     ColorType::GREEN,  ColorType::YELLOW, ColorType::RED};
    m_CrazyColorProb = 0;
}

void MatchManager::BoardSetting(const Stage& stage)
{
    for (int y = 0; y < MatchDefine::MaxY; ++y)
        for (int x = 0; x < MatchDefine::MaxX; ++x)
            if (Board* b = GetBoard(x, y)) b->Init(x, y, stage);
    Board::Clear(Ctx());
    Board::SpecialPanelDestory(Ctx());
}

// Lays the panels of each cell, then derives what needs the whole board: the belt links, the drop
// starts and the drop heads.
void MatchManager::PanelSetting(const Stage& stage)
{
    m_outlinePoints.clear();
    for (int i = 0; i < kCellCount; ++i)
    {
        Board* b = GetBoard(i);
        if (!b) continue;
        for (const PanelData& d : stage.panels[static_cast<std::size_t>(i)].listinfo)
        {
            const std::string addInfo = d.addData.value_or(std::string());
            switch (d.paneltype)
            {
            case PanelType::JellyBearStart:
            case PanelType::FoodArrive:
            case PanelType::Warp_Out:
            case PanelType::Warp_In:
            case PanelType::ConveyerBelt:
                b->GenSpecialPanel(d.paneltype, d.defence, d.value, addInfo);
                break;
            case PanelType::Default_Full:
                b->DefaultPanel(d.paneltype, d.defence, d.value, addInfo);
                // The four tests are independent, so a corner cell makes two calls: index 0 gets
                // MaskPanelX(0.72f) and MaskPanelY(-0.72f). 0.72 is the width of one cell.
                if (b->Y == 0) b->MaskPanelX(0.72f);
                if (b->Y == MatchDefine::MaxY - 1) b->MaskPanelX(-0.72f);
                if (b->X == 0) b->MaskPanelY(-0.72f);
                if (b->X == MatchDefine::MaxX - 1) b->MaskPanelY(0.72f);
                m_outlinePoints.emplace_back(b->X, b->Y);
                break;
            default:
                b->GenPanel(d.paneltype, d.defence, d.value, addInfo);
                break;
            }
        }
    }
    // Belts are linked only once all panels exist, since a belt's end may lie in a later cell than
    // its start.
    ConveyerBeltAddSetting();

    m_ListDropStart.clear();
    for (Board* b : m_ListBoard)
        if (b->IsListDrop) m_ListDropStart.push_back(b);
    // Drop starts marked by the cells themselves take precedence; they are worked out from the
    // gravity only when no cell is marked.
    if (m_ListDropStart.empty()) GetBoardDropStartSetting();

    m_ListDropHead.clear();
    for (Board* b : m_ListBoard)
    {
        // A head has no feeder other than empty creator cells. ShowGravity plays its display on
        // these cells.
        bool head = true;
        for (Board* feeder : b->Drops())
            if (feeder && !feeder->IsCreatorEmpty) head = false;
        if (head) m_ListDropHead.push_back(b);
    }
}

// Gives each Start belt the board of the End belt with the same WaropIndex. Should several ends
// share the index, the last in the list stays.
void MatchManager::ConveyerBeltAddSetting()
{
    auto& belts = Ctx().ListConveyerBeltPanel;
    for (auto& startRef : belts)
    {
        ConveyerBeltPanel* start = startRef.Get();
        if (!start || start->m_ConveyerBeltInfo.Type != ConveyerBeltType::Start) continue;
        for (auto& endRef : belts)
            if (ConveyerBeltPanel* end = endRef.Get();
                end && end->m_ConveyerBeltInfo.Type == ConveyerBeltType::End &&
                end->m_ConveyerBeltInfo.WaropIndex == start->m_ConveyerBeltInfo.WaropIndex)
                start->m_EndBoard = end->m_Board;
    }
}

// ---- Drop starts ---------------------------------------------------------------------------------------------

void MatchManager::GetBoardDropStartSetting()
{
    for (Board* c : m_ListBoard)
    {
        // Fixed cells neither start a chain nor count as one.
        if (c->IsPanelFixed()) continue;
        if (c->IsGravityBoard()) m_ListDropStart.push_back(c);
        const Board* source = c->Drop();
        // The walk begins at the top of a chain: a cell with no source, or one whose source is
        // fixed or a gravity cell. Cells further down are reached from there.
        if (!source || source->IsPanelFixed() || source->IsGravityBoard())
        {
            std::vector<Board*> ends;
            FindListDropBoards(c, ends);
            for (Board* e : ends)
                if (std::find(m_ListDropStart.begin(), m_ListDropStart.end(), e) == m_ListDropStart.end())
                    m_ListDropStart.push_back(e);
        }
    }
}

namespace
{

// visited guards against chains that lead back into themselves through warps.
void ChainEnds(Board* b, std::vector<Board*>& out, std::vector<const Board*>& visited)
{
    if (std::find(visited.begin(), visited.end(), b) != visited.end()) return;
    visited.push_back(b);
    // The size on entry shows at the end whether this cell or any cell after it added something.
    // In a plain chain a, b, c only c finds the list unchanged and adds itself; a and b then see
    // that it has grown.
    const std::size_t before = out.size();
    const bool fixedB = b->IsPanelFixed();
    if (!fixedB)
        for (Board* n : {b->Top(), b->Bottom(), b->Right(), b->Left()})
        {
            if (!n || n->IsPanelFixed()) continue;
            if (n->IsGravityBoard())
            {
                // The chain stops at a gravity cell. If that cell can drop the way b does, b is
                // recorded as an end here.
                for (DROP_DIR side : n->m_PossibleDropDirs)
                    if (side == b->DropDir())
                    {
                        out.push_back(b);
                        break;
                    }
                continue;
            }
            // Follow only neighbours that take their pieces from b; the others belong to different
            // chains.
            if (n->Drop() != b) continue;
            if (n->IsWarpOutBoard && n->DropDir() != b->DropDir()) continue;
            if (b->IsWarpInBoard && n->DropDir() == b->DropDir()) continue;
            if (n->IsWarpOutBoard) out.push_back(b);
            ChainEnds(n, out, visited);
        }
    // A warp entrance counts as an end itself, and the walk goes on at its exit, which need not be
    // a neighbour.
    if (b->IsWarpInBoard && b->m_warpOutBoard && !b->m_warpOutBoard->IsPanelFixed())
    {
        out.push_back(b);
        ChainEnds(b->m_warpOutBoard, out, visited);
    }
    if (out.size() == before) out.push_back(b);
}

} // namespace

void MatchManager::FindListDropBoards(Board* b, std::vector<Board*>& out) const
{
    std::vector<const Board*> visited;
    ChainEnds(b, out, visited);
}

// ---- Opening fill --------------------------------------------------------------------------------------------

eng::RoutineId MatchManager::StartRegenMatches()
{
    // Raised before the routine starts and lowered before onRegenDone is called, so the callback
    // already finds it false.
    regenRunning = true;
    return StartRoutine(RegenMatches());
}

// Fills only cells that are empty now, so pieces already on the board keep their kind and colour.
void MatchManager::FillStagePieces(const Stage& stage)
{
    for (int i = 0; i < kCellCount; ++i)
        if (Board* b = GetBoard(i); b && b->IsNowItemEmpty())
            b->GenItem(stage.items[static_cast<std::size_t>(i)], stage.colors[static_cast<std::size_t>(i)], false,
                       false, false);
}

// Fills the board, waits for a fixed step, and only then removes chance matches, marks those that
// remain and makes sure that a move exists. The clean-up needs the pieces in place to read their
// colours.
eng::Routine MatchManager::RegenMatches()
{
    FillStagePieces(m_CSD);
    co_await eng::NextFixedStep{};
    RunCleanup();
    MarkOpeningMatches();
    Start_Shuffling();
    regenRunning = false;
    if (onRegenDone) onRegenDone();
}

// One clean-up pass. True means that a colour changed, so another pass is needed: a new colour may
// complete a run with cells already passed.
bool MatchManager::MatchsCheckAndChange()
{
    bool changed = false;
    // The board is read once; only the cells recoloured here are read again.
    MatchMasks masks;
    masks.Take(m_ListBoard);
    MatchMasks::Around around;
    auto recolour = [&changed, &masks](Board* cell)
    {
        Item* item = cell->GetItem();
        const ColorType before = item->m_Color;
        item->SetColorRandomOther();
        // The draw may end on the same colour, so the colours are compared instead of counting
        // every call as a change.
        changed = changed || item->m_Color != before;
        // Without this, later searches in the same pass would still see the old colour.
        masks.Refresh(cell->Index());
    };
    for (int i = 0; i < kCellCount; ++i)
    {
        Board* b = GetBoard(i);
        if (!b) continue;
        if (m_CSD.colors[static_cast<std::size_t>(i)] == ColorType::Rnd && b->GetItem())
        {
            masks.FindAround(i, around);
            if (!around.empty()) recolour(b);
        }
        if (!b->IsRingBoard) continue;
        const RingPanel* ring = b->GetPanel<RingPanel>();
        if (!ring) continue;
        // Keep the ring from taking a piece of its colour before the player moves.
        for (Board* source : b->IsGravityBoard() ? b->Drops() : std::vector<Board*>{b->Drop()})
            if (source && source->GetItem() && source->GetItem()->m_Color == ring->m_Color) recolour(source);
    }
    return changed;
}

void MatchManager::MarkOpeningMatches()
{
    // The clean-up recolours only cells of a random colour: a run the stage fixed stays on the board, and the
    // first matching step of play bursts it when its cells are marked.
    for (Board* b : m_ListBoard)
        if (b && b->IsNowItemMatch() && !b->FindMatchesAround().empty()) b->IsMatchingCheck = true;
}

// Returns the number of passes used, 1 when the first finds nothing to change. The limit ends a
// board that never settles, and the warning tells that case from one that settled in the last
// pass.
int MatchManager::RunCleanup()
{
    for (int pass = 1; pass <= kCleanupPassLimit; ++pass)
        if (!MatchsCheckAndChange()) return pass;
    eng::LogWarn("stage", "opening clean-up still changing colours after " + std::to_string(kCleanupPassLimit) +
                              " passes; the board is taken as it is");
    return kCleanupPassLimit;
}

// ---- Placement -----------------------------------------------------------------------------------------------

void MatchManager::BoardPosionSetting()
{
    if (!m_gameField) return;
    m_gameField->SetActive(true);
    auto columnEmpty = [&](int x)
    {
        for (int y = 0; y < MatchDefine::MaxY; ++y)
            if (Board* b = GetBoard(x, y); !b || !b->IsEmptyPanel()) return false;
        return true;
    };
    auto rowEmpty = [&](int y)
    {
        for (int x = 0; x < MatchDefine::MaxX; ++x)
            if (Board* b = GetBoard(x, y); !b || !b->IsEmptyPanel()) return false;
        return true;
    };
    // Counts of empty lines at the left, right, top and bottom edges. A wholly empty board gives 9
    // for both l and r, hence a negative column count, for which BoardFitZoom returns 1.
    int l = 0, r = 0, t = 0, bottom = 0;
    while (l < MatchDefine::MaxX && columnEmpty(l))
        ++l;
    while (r < MatchDefine::MaxX && columnEmpty(MatchDefine::MaxX - 1 - r))
        ++r;
    while (t < MatchDefine::MaxY && rowEmpty(t))
        ++t;
    while (bottom < MatchDefine::MaxY && rowEmpty(MatchDefine::MaxY - 1 - bottom))
        ++bottom;
    TopEmptyCnt = t;
    BottomEmptyCnt = bottom;
    // Zoom the board's camera out before reading where the head-up display's anchors fall in the world.
    if (viewZoom)
    {
        const float zoom = BoardFitZoom(MatchDefine::MaxX - l - r);
        viewZoom(zoom);
        m_boardZoom = zoom;
    }
    SetBackgroundSize();
    const float yTop = m_ui ? m_ui->TopAnchorY() : 0.0f;
    const float yBottom = m_ui ? m_ui->BottomAnchorY() : 0.0f;
    const float half = 0.72f * 0.5f;
    // Each empty line moves the field half a cell toward its own side, which centres the used
    // part. With one empty column at the left, x is -0.36 - 2.88 = -3.24; 2.88 is four cells, the
    // way from the first column to the middle one.
    m_gameField->SetLocalPosition({static_cast<float>(r - l) * half - 2.88f,
                                   static_cast<float>(t - bottom) * half + (yTop + yBottom) / 2.0f + 0.1f + 2.88f,
                                   0.0f});
}

float MatchManager::BoardFitZoom(int columns) const
{
    // A board nine cells wide is wider, outline included, than a tall phone's screen: the board's camera shows a
    // little more of the world so that the outline and a thin margin stay on screen. Only the view changes; the
    // play's world (positions, distances, flight times) stays the same. Narrower boards keep the normal view.
    constexpr float kOutlineAndMargin = 0.26f; // world units beyond the outer cells' edges, each side
    const float halfHeight = m_gameMgr ? m_gameMgr->m_cameraSize : m_cameraHalfHeight; // the normal view's
    if (m_screenSize.x <= 0.0f || m_screenSize.y <= 0.0f || columns <= 0) return 1.0f;
    const float visible = 2.0f * halfHeight * m_screenSize.x / m_screenSize.y;
    const float needed = static_cast<float>(columns) * 0.72f + 2.0f * kOutlineAndMargin;
    // Nine columns need 9 × 0.72 + 0.52 = 7.0 units. With a half height of 6.4 on a screen half as
    // wide as tall, 6.4 are visible and the zoom is about 0.91. Seven columns need 5.56, and the
    // cap keeps them at 1.
    return std::min(1.0f, visible / needed);
}

void MatchManager::ShowGravity()
{
    for (Board* head : m_ListDropHead)
        if (head->GetObject().ActiveInHierarchy() && head->m_GravityDisplayer) head->m_GravityDisplayer->Play();
}

void MatchManager::GoToEditor()
{
    if (!onGoToEditor)
    {
        Util::Debug::LogWarning("GoToEditor: this run has no level editor");
        return;
    }
    onGoToEditor(m_StageIndex);
}

// Hides the field and takes back the zoom set by BoardPosionSetting. onLeaveStage comes last, so
// it finds the normal view restored.
void MatchManager::EndGame()
{
    if (m_gameField) m_gameField->SetActive(false);
    m_boardZoom = 1.0f;
    if (viewZoom) viewZoom(1.0f);
    if (onLeaveStage) onLeaveStage();
}

} // namespace m3
