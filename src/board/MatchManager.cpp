// Sections: instance and grid | stage set-up | colour pool | drop starts | opening fill | placement | score, swap |
//           stage attempt and steps | swap routine | board queries | moves and shuffle | hints | focus
#include "board/MatchManager.h"

#include <algorithm>

#include "board/BaseStep.h"
#include "board/BearJumpStep.h"
#include "board/BearSpawnStep.h"
#include "board/Board.h"
#include "board/ChameleonStep.h"
#include "board/ClearStep.h"
#include "board/ConveyerBeltStep.h"
#include "board/FailStep.h"
#include "board/IMatchUi.h"
#include "board/IPlaySound.h"
#include "board/IceCreamStep.h"
#include "board/MagicColorStep.h"
#include "board/MatchingStep.h"
#include "board/MissionManager.h"
#include "board/MissionStep.h"
#include "board/PlayContext.h"
#include "board/ShufflingStep.h"
#include "board/TimeBombStep.h"
#include "board/WaitStep.h"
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

// ---- Instance and grid ---------------------------------------------------------------------------------------

MatchManager* MatchManager::Instance()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->Match() : nullptr;
}

void MatchManager::ReserveSearchLists()
{
    // The move test and the hint search fill these on every idle frame and every autoplayed move: sized once for a
    // whole board, so a running stage never grows them.
    for (std::vector<Board*>* list :
         {&hintbds, &hintbds2x2, &li_board_x, &li_board_y, &hintCandidates, &hintOrder, &hintRun})
        list->reserve(MatchDefine::MaxX * MatchDefine::MaxY);
}

MatchManager::MatchManager() { ReserveSearchLists(); }

MatchManager::MatchManager(const MatchManager& other)
    : eng::ComponentT<MatchManager>(other), m_DataSet(other.m_DataSet), MaxComboCnt(other.MaxComboCnt),
      ShowScoreText(other.ShowScoreText), MaxShuffleTryCount(other.MaxShuffleTryCount)
{
    ReserveSearchLists();
}

void MatchManager::Update(const eng::FrameTime&)
{
    if (m_Step) m_Step->Step_Process();
}

void MatchManager::OnCreated()
{
    PlayContext& ctx = PlayContext::For(GetScene());
    if (!ctx.matchManager.Get(GetScene())) ctx.matchManager.Set(this);
    m_HintBoard = -1;
}

MatchManager::~MatchManager() = default;

PlayContext& MatchManager::Ctx() const { return PlayContext::For(GetScene()); }

Board* MatchManager::GetBoard(int x, int y) const
{
    if (x < 0 || y < 0 || x >= MatchDefine::MaxX || y >= MatchDefine::MaxY) return nullptr;
    const auto i = static_cast<std::size_t>(x + MatchDefine::MaxX * y);
    return i < m_ListBoard.size() ? m_ListBoard[i] : nullptr;
}

Board* MatchManager::GetBoard(int index) const
{
    if (index < 0 || index >= kCellCount) return nullptr;
    return GetBoard(index % MatchDefine::MaxX, index / MatchDefine::MaxX);
}

// ---- Stage set-up --------------------------------------------------------------------------------------------

void MatchManager::BoardCreate()
{
    if (!m_DicStep[0]) BuildSteps();
    if (!m_ListBoard.empty()) return;
    ObjectPool* pool = ObjectPool::Instance();
    if (!Board_Prefab)
    {
        // A bare cell template, for scenes built without one (tests and tools).
        eng::Object& templ = GetScene().Create("Board");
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
        b->X = i % MatchDefine::MaxX;
        b->Y = i / MatchDefine::MaxX;
        o->SetName("Board_" + std::to_string(i));
        m_ListBoard.push_back(b);
    }
    m_HintBoard = -1;
}

bool MatchManager::SetUpStage(const Stage& stage)
{
    m_CSD = stage;
    if (!m_CSD.isUseGravity) m_CSD.CreateGravity();
    return LayBoard();
}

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
        BoardSetting(m_CSD);
        return false;
    }
    CrazyLevelSetting();
    BoardSetting(m_CSD);
    PanelSetting(m_CSD);
    StartRegenMatches();
    BoardPosionSetting();
    Ctx().UseDefaultGravity = true;
    return true;
}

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

void MatchManager::CrazyLevelSetting()
{
    m_CrazyColorProb = 0;
    const int f = stageFailCount ? stageFailCount(m_StageIndex) : 0;
    if (f < 4) return;
    if (f > 8)
        for (int c = MatchDefine::MaxColor; c >= 1; --c)
            if (TryCrazyLevelColor(static_cast<ColorType>(c)))
            {
                if (m_AppearColor.size() > 4) std::erase(m_AppearColor, static_cast<ColorType>(c));
                break;
            }
    for (int c = MatchDefine::MaxColor; c >= 1; --c)
        if (TryCrazyLevelColor(static_cast<ColorType>(c)))
        {
            m_CrazyColorProb = f - 1;
            std::erase(m_AppearColor, static_cast<ColorType>(c));
            m_AppearColor.push_back(static_cast<ColorType>(c));
            return;
        }
}

ColorType MatchManager::GetRandomColor()
{
    if (m_AppearColor.empty()) return ColorType::None;
    eng::IRandom& random = Ctx().Random();
    int count = static_cast<int>(m_AppearColor.size());
    // The relief colour (kept last) sits out a share of the draws that grows with the fail streak.
    if (m_CrazyColorProb > 0 && random.Range(0, 10) < m_CrazyColorProb && count > 1) --count;
    return m_AppearColor[static_cast<std::size_t>(random.Range(0, count))];
}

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
    ConveyerBeltAddSetting();

    m_ListDropStart.clear();
    for (Board* b : m_ListBoard)
        if (b->IsListDrop) m_ListDropStart.push_back(b);
    if (m_ListDropStart.empty()) GetBoardDropStartSetting();

    m_ListDropHead.clear();
    for (Board* b : m_ListBoard)
    {
        bool head = true;
        for (Board* feeder : b->Drops())
            if (feeder && !feeder->IsCreatorEmpty) head = false;
        if (head) m_ListDropHead.push_back(b);
    }
}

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
        if (c->IsPanelFixed()) continue;
        if (c->IsGravityBoard()) m_ListDropStart.push_back(c);
        const Board* source = c->Drop();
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
    const std::size_t before = out.size();
    const bool fixedB = b->IsPanelFixed();
    if (!fixedB)
        for (Board* n : {b->Top(), b->Bottom(), b->Right(), b->Left()})
        {
            if (!n || n->IsPanelFixed()) continue;
            if (n->IsGravityBoard())
            {
                for (DROP_DIR side : n->m_PossibleDropDirs)
                    if (side == b->DropDir())
                    {
                        out.push_back(b);
                        break;
                    }
                continue;
            }
            if (n->Drop() != b) continue;
            if (n->IsWarpOutBoard && n->DropDir() != b->DropDir()) continue;
            if (b->IsWarpInBoard && n->DropDir() == b->DropDir()) continue;
            if (n->IsWarpOutBoard) out.push_back(b);
            ChainEnds(n, out, visited);
        }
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
    regenRunning = true;
    return StartRoutine(RegenMatches());
}

void MatchManager::FillStagePieces(const Stage& stage)
{
    for (int i = 0; i < kCellCount; ++i)
        if (Board* b = GetBoard(i); b && b->IsNowItemEmpty())
            b->GenItem(stage.items[static_cast<std::size_t>(i)], stage.colors[static_cast<std::size_t>(i)], false,
                       false, false);
}

eng::Routine MatchManager::RegenMatches()
{
    FillStagePieces(m_CSD);
    co_await eng::NextFixedStep{};
    RunCleanup();
    Start_Shuffling();
    regenRunning = false;
    if (onRegenDone) onRegenDone();
}

bool MatchManager::MatchsCheckAndChange()
{
    bool changed = false;
    auto recolour = [&changed](Item* item)
    {
        const ColorType before = item->m_Color;
        item->SetColorRandomOther();
        changed = changed || item->m_Color != before;
    };
    for (int i = 0; i < kCellCount; ++i)
    {
        Board* b = GetBoard(i);
        if (!b) continue;
        if (m_CSD.colors[static_cast<std::size_t>(i)] == ColorType::Rnd && b->GetItem() &&
            !b->FindMatchesAround().empty())
            recolour(b->GetItem());
        if (!b->IsRingBoard) continue;
        const RingPanel* ring = b->GetPanel<RingPanel>();
        if (!ring) continue;
        // Keep the ring from taking a piece of its colour before the player moves.
        for (Board* source : b->IsGravityBoard() ? b->Drops() : std::vector<Board*>{b->Drop()})
            if (source && source->GetItem() && source->GetItem()->m_Color == ring->m_Color) recolour(source->GetItem());
    }
    return changed;
}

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
    const float yTop = m_ui ? m_ui->TopAnchorY() : 0.0f;
    const float yBottom = m_ui ? m_ui->BottomAnchorY() : 0.0f;
    const float half = 0.72f * 0.5f;
    m_gameField->SetLocalPosition({static_cast<float>(r - l) * half - 2.88f,
                                   static_cast<float>(t - bottom) * half + (yTop + yBottom) / 2.0f + 0.1f + 2.88f,
                                   0.0f});
}

void MatchManager::ShowGravity()
{
    for (Board* head : m_ListDropHead)
        if (head->GetObject().ActiveInHierarchy() && head->m_GravityDisplayer) head->m_GravityDisplayer->Play();
}

void MatchManager::EndGame()
{
    if (m_gameField) m_gameField->SetActive(false);
    if (onLeaveStage) onLeaveStage();
}

// ---- Score and swap ------------------------------------------------------------------------------------------

void MatchManager::ScoreTextShow(int Score, Board* board, ColorType color)
{
    if (MatchPause) return;
    GameScore += Score;
    if (m_ui)
    {
        if (ShowScoreText && board) m_ui->ScoreText(Score, board->GetBoardPos(), color);
        m_ui->ScoreUpdate(GameScore);
    }
}

void MatchManager::Switching(Item* A, Item* B)
{
    if (!A || !B || isSwitching) return;
    if (m_ui && m_ui->IsTutorial() && !m_ui->TrySwitchingApply(A, B)) return;
    // A piece held by a cage or a layer stays where it is; the request is dropped without a word.
    if (!A->m_Board || !B->m_Board || !A->m_Board->IsNowItemSwitch() || !B->m_Board->IsNowItemSwitch()) return;
    // Combinations read the swapped pair from here; a swap that did not come from a finger (autoplay, scripts,
    // tests) must leave them as the gesture does.
    Ctx().Swap_A = A;
    Ctx().Swap_B = B;
    if (onSwitching)
    {
        onSwitching(A, B);
        return;
    }
    StartRoutine(SwapRoutine(A, B));
}

void MatchManager::PlayEffectSound(std::string_view clip) const
{
    if (m_sound) m_sound->PlayEffect(clip);
}

void MatchManager::ComboPlus(bool sound)
{
    if (sound) PlayEffectSound("combo" + std::to_string(std::min(ComboCnt, MaxComboCnt)));
    if (m_MatchState == MatchState::Playing) ++ComboCnt;
}

void MatchManager::ComboText()
{
    IsShowComboText = false;
    if (m_MatchState == MatchState::Playing && m_ui && m_ui->SetComboText(ComboCnt)) IsShowComboText = true;
    ComboCnt = 1;
}

void MatchManager::MatchBrust(const std::vector<Board*>& boards)
{
    for (Board* b : boards)
    {
        if (!b->IsMatchBrust) continue;
        b->IsMatchBrust = false;
        const Item* piece = b->GetItem();
        const bool line = piece && IsLineType(piece->m_ItemType);
        b->Brust(false, line ? 0.1f : 0.0f, false, true);
    }
}

// ---- Stage attempt and steps ---------------------------------------------------------------------------------

void MatchManager::BuildSteps()
{
    MissionManager* missions = m_missionMgr;
    m_DicStep[0] = std::make_unique<WaitStep>(*this, missions);
    m_DicStep[1] = std::make_unique<ShufflingStep>(*this, missions);
    m_DicStep[2] = std::make_unique<MatchingStep>(*this, missions);
    m_DicStep[3] = std::make_unique<TimeBombStep>(*this, missions);
    m_DicStep[4] = std::make_unique<IceCreamStep>(*this, missions);
    m_DicStep[5] = std::make_unique<ConveyerBeltStep>(*this, missions);
    m_DicStep[6] = std::make_unique<ChameleonStep>(*this, missions);
    m_DicStep[7] = std::make_unique<MagicColorStep>(*this, missions);
    m_DicStep[8] = std::make_unique<BearJumpStep>(*this, missions);
    m_DicStep[9] = std::make_unique<BearSpawnStep>(*this, missions);
    m_DicStep[10] = std::make_unique<MissionStep>(*this, missions);
    m_DicStep[11] = std::make_unique<ClearStep>(*this, missions);
    m_DicStep[12] = std::make_unique<FailStep>(*this, missions);
}

BaseStep* MatchManager::Step(StepType step) const { return m_DicStep[static_cast<std::size_t>(step)].get(); }

MatchingStep& MatchManager::Matching() const { return static_cast<MatchingStep&>(*Step(StepType::Matching)); }

bool MatchManager::StartGame(int stage)
{
    m_StageIndex = stage;
    if (!loadStage)
    {
        eng::LogError("stage", "no stage loader; stage " + std::to_string(stage) + " not started");
        return false;
    }
    auto loaded = loadStage(stage);
    if (!loaded)
    {
        eng::LogError("stage", "stage " + std::to_string(stage) + " did not load (" + loaded.Error().Describe() +
                                   "); the stage is not started");
        return false;
    }
    return StartGame(loaded.Value());
}

bool MatchManager::StartGame(const Stage& stage)
{
    if (!m_DicStep[0]) BuildSteps();
    StopAllRoutines();
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore_All();
    if (m_sound) m_sound->PlayBGM(Ctx().Random().Range(0, 2) == 0 ? "play_bgm1" : "play_bgm2");
    m_CSD = stage;
    if (!m_CSD.isUseGravity) m_CSD.CreateGravity();
    for (auto& step : m_DicStep)
        step->Step_Init();
    VariableInit();
    if (m_ui) m_ui->UI_Init();
    if (m_missionMgr) m_missionMgr->MissionSetting(m_CSD);
    const bool window = m_ui && m_ui->OpenMissionWindow(m_CSD, [this] { OnMissionWindowClosed(); });
    if (!LayBoard()) return false;
    SetMatchState(MatchState::PrepareGame);
    if (!window) OnMissionWindowClosed();
    return true;
}

void MatchManager::OnMissionWindowClosed() { StartRoutine(PlayWhenReady()); }

eng::Routine MatchManager::PlayWhenReady()
{
    // The opening fill runs over a few frames; play starts on the finished board.
    co_await eng::WaitWhile{[this] { return regenRunning; }};
    TutorialCheck();
    SetMatchState(MatchState::Playing);
}

bool MatchManager::TutorialCheck() { return m_DataSet == 0 && m_ui && m_ui->IsTutorial(); }

void MatchManager::VariableInit()
{
    m_StepType = StepType::Wait;
    m_MatchState = MatchState::Playing;
    m_TouchState = TouchState::Switching;
    PlayContext& ctx = Ctx();
    ctx.SwitchingApply.Clear();
    ComboCnt = 1;
    BonusComboCnt = 1;
    CountineFail = 0;
    GameScore = 0;
    if (m_ui) m_ui->ScoreUpdate(0);
    FocusInit();
    HintInit();
    SpecialEffect = false;
    SpecialEffectBurstCount = 0;
    ctx.isItemStep = false;
    MatchPause = false;
    isSwitching = false;
    m_Step = nullptr;
}

void MatchManager::SetStep(StepType step)
{
    m_StepType = step;
    m_Step = Step(step);
    if (m_Step) m_Step->Step_Play();
}

void MatchManager::SetMatchState(MatchState state)
{
    m_MatchState = state;
    switch (state)
    {
    case MatchState::PrepareGame:
        break;
    case MatchState::Playing:
        if (shuffleFailedAtSetUp)
        {
            // The opening board had no move and no shuffle found one: the stage ends as soon as play starts.
            shuffleFailedAtSetUp = false;
            if (m_missionMgr) m_missionMgr->m_FailType = FailType::ShufflingOver;
            SetStep(StepType::Fail);
            break;
        }
        SetStep(StepType::Matching);
        break;
    case MatchState::Shuffling:
        StartRoutine(Co_Shuffling());
        break;
    case MatchState::BonusTime:
        // Turning the moves left into bonus pieces comes with the bonus rules; until then the stage clears.
        SetMatchState(MatchState::GameClear);
        break;
    case MatchState::GameClear:
        if (stageFinished) stageFinished(m_StageIndex, false);
        if (m_ui) m_ui->OnGameClear(GameScore, m_missionMgr ? m_missionMgr->Stars(GameScore) : 1);
        break;
    case MatchState::GameFail:
        ++CountineFail;
        if (stageFinished) stageFinished(m_StageIndex, true);
        if (m_ui) m_ui->OnGameFail(m_missionMgr ? m_missionMgr->m_FailType : FailType::None);
        break;
    }
}

// ---- Swap routine --------------------------------------------------------------------------------------------

namespace
{

float Swell(float p, float peak)
{
    return p < 0.5f ? 1.0f + (peak - 1.0f) * (p / 0.5f) : peak + (1.0f - peak) * ((p - 0.5f) / 0.5f);
}

void Place(Item* item, eng::Vec3 from, eng::Vec3 to, float p, float peak)
{
    if (!item) return;
    item->GetObject().SetWorldPosition(eng::Lerp(from, to, p));
    const float s = Swell(p, peak);
    item->GetObject().SetLocalScale({s, s, 1.0f});
}

} // namespace

void MatchManager::SpendMove(Item* A, Item* B)
{
    if (m_missionMgr)
    {
        m_missionMgr->MoveLimitApply();
        m_missionMgr->MissionInterval();
    }
    if (m_itemMgr)
    {
        m_itemMgr->Donut_IntervalApply();
        m_itemMgr->Spiral_IntervalApply();
        m_itemMgr->TimeBomb_IntervalApply();
        m_itemMgr->Mystery_IntervalApply();
        m_itemMgr->Chameleon_IntervalApply();
        m_itemMgr->Key_IntervalApply();
    }
    PlayContext& ctx = Ctx();
    ctx.SwitchingApply();
    if (m_ui && m_ui->IsTutorial()) m_ui->TutorialSwitchingApply(A, B);
    ctx.isItemStep = true;
}

eng::Routine MatchManager::SwapRoutine(Ref<Item> refA, Ref<Item> refB)
{
    Item* A = refA.Get();
    Item* B = refB.Get();
    if (!A || !B || !A->m_Board || !B->m_Board || !A->m_Board->IsNowItemSwitch() || !B->m_Board->IsNowItemSwitch())
        co_return;
    isSwitching = true;
    if (FocusContainsItem(A) || FocusContainsItem(B)) FocusInit();
    if (HintContainsItem(A) || HintContainsItem(B)) HintInit();
    PlayEffectSound("blockchange");
    Board* cellA = A->m_Board;
    Board* cellB = B->m_Board;
    const eng::Vec3 forward{0.0f, 0.0f, -1.0f};
    const eng::Vec3 lift{0.0f, 0.0f, -0.2f};
    const eng::Vec3 PA = cellA->GetBoardPos() + forward;
    const eng::Vec3 PB = cellB->GetBoardPos() + forward;
    A->Lock(true);
    B->Lock(true);
    const bool aRuns = A->CheckCombine(B->m_ItemType);
    const bool combine = aRuns || B->CheckCombine(A->m_ItemType);
    eng::Scene& scene = GetScene();

    // Each flight: the speed grows by the time flown each frame (twice that on the way back), and the
    // progress is the time flown times the speed.
    float speed = 5.0f;
    double start = scene.Time().time;
    float progress = 0.0f;
    if (combine)
    {
        B->GetObject().SetWorldPosition(PB - lift);
        while (progress < 1.0f)
        {
            co_await eng::NextFrame{};
            const float t = static_cast<float>(scene.Time().time - start);
            speed += t;
            progress = t * speed;
            Place(refA.Get(), PA + lift, PB, std::min(progress, 1.0f), 1.5f);
        }
        A = refA.Get();
        B = refB.Get();
        if (A && A->m_ItemType == ItemType::JellyMon)
        {
            PlayEffectSound("popup");
            speed = 5.0f;
            progress = 0.0f;
            start = scene.Time().time;
            while (progress < 1.0f)
            {
                co_await eng::NextFrame{};
                const float t = static_cast<float>(scene.Time().time - start);
                speed += 2.0f * t;
                progress = t * speed;
                Place(refA.Get(), PB, PA, std::min(progress, 1.0f), 1.0f);
            }
            if ((A = refA.Get())) A->ResetTransform();
        }
        A = refA.Get();
        B = refB.Get();
        if (A) A->Unlock(true);
        if (B) B->Unlock(true);
        Board* runnerCell = aRuns ? cellA : cellB;
        const ItemType partner = aRuns ? (B ? B->m_ItemType : ItemType::None) : (A ? A->m_ItemType : ItemType::None);
        if (A)
        {
            A->m_BrustEffect = false;
            A->m_BrustArround = false;
        }
        runnerCell->CombineBrust(partner);
        SpendMove(A, B);
        ComboPlus(false);
        SetStep(StepType::Matching);
        m_HintBoard = -1;
        isSwitching = false;
        co_return;
    }

    cellA->m_item = B; // the model swaps first; each piece keeps its cell link until the swap is final
    cellB->m_item = A;
    const bool matched = !cellA->FindMatchesAround().empty() || !cellB->FindMatchesAround().empty();
    while (progress < 1.0f)
    {
        co_await eng::NextFrame{};
        const float t = static_cast<float>(scene.Time().time - start);
        speed += t;
        progress = t * speed;
        const float p = std::min(progress, 1.0f);
        Place(refA.Get(), PA + lift, PB, p, 1.5f);
        Place(refB.Get(), PB - lift, PA, p, 0.5f);
    }
    A = refA.Get();
    B = refB.Get();
    if (!matched)
    {
        PlayEffectSound("popup");
        cellA->m_item = A;
        cellB->m_item = B;
        speed = 5.0f;
        progress = 0.0f;
        start = scene.Time().time;
        while (progress < 1.0f)
        {
            co_await eng::NextFrame{};
            const float t = static_cast<float>(scene.Time().time - start);
            speed += 2.0f * t;
            progress = t * speed;
            const float p = std::min(progress, 1.0f);
            Place(refA.Get(), PB, PA, p, 1.0f);
            Place(refB.Get(), PA, PB, p, 1.0f);
        }
        if ((A = refA.Get()))
        {
            A->ResetTransform();
            A->Unlock(true);
        }
        if ((B = refB.Get()))
        {
            B->ResetTransform();
            B->Unlock(true);
        }
        isSwitching = false;
        co_return;
    }
    if (A) A->m_Board = cellB;
    if (B) B->m_Board = cellA;
    for (Item* i : {A, B})
        if (i)
        {
            i->ResetTransform();
            i->Unlock(true);
        }
    cellA->IsMatchingCheck = true;
    cellB->IsMatchingCheck = true;
    SpendMove(A, B);
    SetStep(StepType::Matching);
    m_HintBoard = -1;
    isSwitching = false;
}

// ---- Board queries -------------------------------------------------------------------------------------------

namespace
{
bool HoldsBurstablePlain(const Board* b)
{
    const Item* i = b->GetItem();
    return i && i->m_ItemType == ItemType::Normal && b->IsPanelItemExist() && b->IsPanelItemBrust();
}
} // namespace

Board* MatchManager::GetNormalItemBoard()
{
    std::vector<Board*> candidates;
    for (Board* b : m_ListBoard)
        if (HoldsBurstablePlain(b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(Ctx().Random().Range(0, static_cast<int>(candidates.size())))];
}

std::vector<Board*> MatchManager::GetNormalItemBoards(int cnt)
{
    std::vector<Board*> candidates;
    for (Board* b : m_ListBoard)
        if (HoldsBurstablePlain(b) && !b->IsDropAnim && !b->IsItemBrusting) candidates.push_back(b);
    std::vector<Board*> out;
    while (static_cast<int>(out.size()) < cnt && !candidates.empty())
    {
        const auto i = static_cast<std::size_t>(Ctx().Random().Range(0, static_cast<int>(candidates.size())));
        out.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

Board* MatchManager::GetSpecialItem() const
{
    for (Board* b : m_ListBoard)
        if (const Item* i = b->GetItem();
            i && b->IsPanelItemExist() && b->IsPanelItemBrust() && !b->IsItemBrusting && i->IsSpecialItem())
            return b;
    return nullptr;
}

// ---- Moves and shuffle ---------------------------------------------------------------------------------------

namespace
{

constexpr SQR_DIR kCross[4] = {SQR_DIR::TOP, SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::RIGHT};

SQR_DIR Opposite(SQR_DIR d)
{
    switch (d)
    {
    case SQR_DIR::TOP:
        return SQR_DIR::BOTTOM;
    case SQR_DIR::BOTTOM:
        return SQR_DIR::TOP;
    case SQR_DIR::LEFT:
        return SQR_DIR::RIGHT;
    case SQR_DIR::RIGHT:
        return SQR_DIR::LEFT;
    default:
        return SQR_DIR::NONE;
    }
}

void Runs(const Board* n, ColorType color, SQR_DIR a, SQR_DIR b, SQR_DIR exception, std::vector<Board*>& out)
{
    out.clear();
    if (a != exception) n->FindMatches_Dir_Recursive(a, color, out);
    if (b != exception) n->FindMatches_Dir_Recursive(b, color, out);
}

} // namespace

bool MatchManager::IsPossibleMatch(Board* n, ColorType color, SQR_DIR exception)
{
    if (!n || !n->IsNowItemSwitch()) return false;
    Runs(n, color, SQR_DIR::LEFT, SQR_DIR::RIGHT, exception, li_board_x);
    Runs(n, color, SQR_DIR::TOP, SQR_DIR::BOTTOM, exception, li_board_y);
    return li_board_x.size() > 1 || li_board_y.size() > 1;
}

bool MatchManager::IsPossibleCombin(Board* a, Board* b) const
{
    if (!a || !b || !a->IsNowItemSwitch() || !b->IsNowItemSwitch()) return false;
    Item* ia = a->GetItem();
    Item* ib = b->GetItem();
    return ia->CheckCombine(ib->m_ItemType) || ib->CheckCombine(ia->m_ItemType);
}

int MatchManager::GetCanSwitchingCount(Board* bd)
{
    if (!bd || !bd->IsNowItemSwitch()) return 0;
    int count = 0;
    if (bd->IsNowItemMatch())
    {
        const ColorType color = bd->GetItem()->m_Color;
        for (SQR_DIR d : kCross)
            count += IsPossibleMatch((*bd)[d], color, Opposite(d)) ? 1 : 0;
        if (count > 0) return count;
    }
    for (SQR_DIR d : kCross)
        count += IsPossibleCombin(bd, (*bd)[d]) ? 1 : 0;
    return count;
}

std::vector<Board*> MatchManager::GetCanSwitching(Board* bd)
{
    std::vector<Board*> out;
    if (!bd || !bd->IsNowItemSwitch()) return out;
    if (bd->IsNowItemMatch())
        for (SQR_DIR d : kCross)
            if (IsPossibleMatch((*bd)[d], bd->GetItem()->m_Color, Opposite(d))) out.push_back((*bd)[d]);
    if (!out.empty()) return out;
    for (SQR_DIR d : kCross)
        if (IsPossibleCombin(bd, (*bd)[d])) out.push_back((*bd)[d]);
    return out;
}

bool MatchManager::ShufflingCheck()
{
    for (Board* b : m_ListBoard)
        if (GetCanSwitchingCount(b) > 0) return false;
    return true;
}

void MatchManager::ShufflePass()
{
    for (Board* b : m_ListBoard)
    {
        Item* piece = b->GetItem();
        if (!piece || piece->m_ItemType != ItemType::Normal) continue;
        int tries = 0;
        do
        {
            piece->SetColorRandomOther();
        } while (!b->FindMatchesAround().empty() && ++tries < kCleanupPassLimit);
        if (tries >= kCleanupPassLimit)
            eng::LogWarn("stage", "shuffle: cell " + std::to_string(b->Index()) + " keeps a match; taken as it is");
    }
}

void MatchManager::Start_Shuffling()
{
    int counter = 0;
    while (ShufflingCheck())
    {
        ShufflePass();
        if (counter > MaxShuffleTryCount) break;
        ++counter;
    }
    // Held until play starts: the stage is still being set up.
    if (counter > MaxShuffleTryCount) shuffleFailedAtSetUp = true;
}

eng::Routine MatchManager::Co_Shuffling()
{
    if (m_ui) m_ui->SetShuffling();
    eng::Scene& scene = GetScene();
    for (Board* b : m_ListBoard)
        if (Item* i = b->GetItem(); i && i->m_ItemType == ItemType::Normal)
            scene.Tweens().Play(eng::ScaleTo(i->GetObject(), 0.0f, 0.5f));
    PlayEffectSound("shuffle");
    co_await eng::WaitSeconds{0.5f};
    int counter = 0;
    do
    {
        ShufflePass();
        if (!ShufflingCheck()) break;
        if (counter > MaxShuffleTryCount) break;
        ++counter;
    } while (true);
    for (Board* b : m_ListBoard)
        if (Item* i = b->GetItem(); i && i->m_ItemType == ItemType::Normal)
            scene.Tweens().Play(eng::ScaleTo(i->GetObject(), 1.0f, 0.5f));
    co_await eng::WaitSeconds{0.5f};
    if (counter > MaxShuffleTryCount)
    {
        if (m_missionMgr) m_missionMgr->m_FailType = FailType::ShufflingOver;
        SetStep(StepType::Fail);
    }
    else
    {
        SetMatchState(MatchState::Playing);
    }
}

// ---- Hints ---------------------------------------------------------------------------------------------------

void MatchManager::GetPossibleMatch(Board* n, ColorType color, SQR_DIR exception, int countX, int countY, bool cheackY,
                                    std::vector<Board*>& out)
{
    if (!n || !n->IsNowItemSwitch()) return;
    Runs(n, color, SQR_DIR::LEFT, SQR_DIR::RIGHT, exception, li_board_x);
    if (static_cast<int>(li_board_x.size()) < countX) li_board_x.clear();
    Runs(n, color, SQR_DIR::TOP, SQR_DIR::BOTTOM, exception, li_board_y);
    const bool enoughY = static_cast<int>(li_board_y.size()) >= countY;
    if (cheackY && (static_cast<int>(li_board_x.size()) < countX || !enoughY)) return;
    out.insert(out.end(), li_board_x.begin(), li_board_x.end());
    if (enoughY) out.insert(out.end(), li_board_y.begin(), li_board_y.end());
}

SQR_DIR MatchManager::GetHintBoard(Board* bd, int countX, int countY, bool cheackY, bool focusItem)
{
    hintbds.clear();
    const ColorType color = bd->GetItem()->m_Color;
    for (SQR_DIR d : m_HintDirList)
    {
        GetPossibleMatch((*bd)[d], color, Opposite(d), countX, countY, cheackY, hintbds);
        if (hintbds.empty()) continue;
        if (std::find(hintbds.begin(), hintbds.end(), bd) == hintbds.end()) hintbds.push_back(bd);
        if (!focusItem || CompFocusItem(hintbds)) return d;
        hintbds.clear();
    }
    return SQR_DIR::NONE;
}

SQR_DIR MatchManager::GetHintBoard2x2(Board* bd, bool focusItem)
{
    hintbds.clear();
    const ColorType color = bd->GetItem()->m_Color;
    for (SQR_DIR d : m_HintDirList)
    {
        Board* n = (*bd)[d];
        if (!n || !n->IsNowItemSwitch()) continue;
        n->FindMatches2X2(color, Opposite(d), hintbds2x2);
        if (hintbds2x2.size() <= 2) continue;
        auto extend = [&](SQR_DIR dir)
        {
            std::vector<Board*>& run = hintRun;
            run.clear();
            n->FindMatches_Dir_Recursive(dir, color, run);
            for (Board* b : run)
                if (std::find(hintbds2x2.begin(), hintbds2x2.end(), b) == hintbds2x2.end()) hintbds2x2.push_back(b);
        };
        if (d == SQR_DIR::TOP || d == SQR_DIR::BOTTOM)
            extend(SQR_DIR::LEFT), extend(SQR_DIR::RIGHT);
        else
            extend(SQR_DIR::TOP), extend(SQR_DIR::BOTTOM);
        extend(d);
        hintbds.insert(hintbds.end(), hintbds2x2.begin(), hintbds2x2.end());
        if (std::find(hintbds.begin(), hintbds.end(), bd) == hintbds.end()) hintbds.push_back(bd);
        if (!focusItem || CompFocusItem(hintbds)) return d;
        hintbds.clear();
    }
    return SQR_DIR::NONE;
}

void MatchManager::GetHintBoardCombin(Board* bd, SQR_DIR& dir, bool focusItem)
{
    for (SQR_DIR d : m_HintDirList)
    {
        Board* n = (*bd)[d];
        if (!IsPossibleCombin(bd, n)) continue;
        hintbds = {n, bd};
        dir = d;
        if (!focusItem || CompFocusItem(hintbds)) return;
        hintbds.clear();
    }
}

const std::vector<Board*>& MatchManager::GetHintBoard(SQR_DIR& dir)
{
    hintbds.clear();
    dir = SQR_DIR::NONE;
    // The search runs every idle hint and every autoplayed move: its lists are members that keep their capacity.
    std::vector<Board*>& candidates = hintCandidates;
    candidates.clear();
    for (Board* b : m_ListBoard)
        if (b->IsNowItemSwitch() && b->IsNowItemMatch()) candidates.push_back(b);
    if (candidates.empty()) return hintbds;
    const int n = static_cast<int>(candidates.size());
    eng::IRandom& random = Ctx().Random();
    if (m_HintBoard < 0)
    {
        m_HintBoard = random.Range(0, n);
        for (int k = 0; k < 4; ++k)
        {
            const int i = random.Range(0, 4);
            const int j = random.Range(0, 4);
            std::swap(m_HintDirList[static_cast<std::size_t>(i)], m_HintDirList[static_cast<std::size_t>(j)]);
        }
    }
    std::vector<Board*>& order = hintOrder;
    order.clear();
    for (int k = n - 1; k >= 0; --k)
        order.push_back(candidates[static_cast<std::size_t>((m_HintBoard + k) % n)]);

    const ItemType preferred = m_CSD.hintItemType;
    if (preferred != ItemType::None)
        for (Board* bd : order)
        {
            if (m_CSD.hintColorType != ColorType::None && bd->GetItem()->m_Color != m_CSD.hintColorType) continue;
            SQR_DIR d = SQR_DIR::NONE;
            switch (preferred)
            {
            case ItemType::Normal:
                d = GetHintBoard(bd, 2, 2, false, false);
                break;
            case ItemType::Butterfly:
                d = GetHintBoard(bd, 2, 2, true, false);
                if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 3, 3, false, false);
                if (d == SQR_DIR::NONE) d = GetHintBoard2x2(bd, false);
                break;
            case ItemType::Line_X:
            case ItemType::Line_Y:
                d = GetHintBoard(bd, 3, 3, false, false);
                break;
            case ItemType::Line_C:
                d = GetHintBoard(bd, 2, 2, true, false);
                break;
            case ItemType::Rainbow:
                d = GetHintBoard(bd, 4, 4, false, false);
                break;
            case ItemType::CondItem_Last:
                hintbds.clear(), GetHintBoardCombin(bd, d, false);
                break;
            default:
                hintbds.clear();
                break;
            }
            if (!hintbds.empty())
            {
                dir = d;
                return hintbds;
            }
        }

    for (Board* bd : order)
    {
        SQR_DIR d = GetHintBoard(bd, 4, 4, false, false);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, true, false);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 3, 3, false, false);
        if (d == SQR_DIR::NONE) d = GetHintBoard2x2(bd, false);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, false, false);
        GetHintBoardCombin(bd, d, false); // a combination, when there is one, is the better hint
        if (!hintbds.empty())
        {
            dir = d;
            return hintbds;
        }
    }
    return hintbds; // empty: every failed search clears it
}

namespace
{

eng::Vec3 Toward(SQR_DIR d, float amount)
{
    const GridStep s = StepOf(d);
    return {static_cast<float>(s.dx) * amount, -static_cast<float>(s.dy) * amount, 0.0f};
}

// A marked piece (hint or focus) comes forward and pulses.
void PulseMark(eng::Scene& scene, eng::Object& o)
{
    o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.11f});
    scene.Tweens().Play(eng::ScaleTo(o, 1.2f, 0.7f).SetLoops(-1, eng::LoopType::Yoyo));
}

// The piece to move rocks toward its swap; in front of the neighbour when that one is marked too.
void NudgeMark(eng::Scene& scene, eng::Object& o, SQR_DIR dir, bool neighbourMarked)
{
    if (neighbourMarked) o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.01f});
    scene.Tweens().Play(eng::LocalMoveTo(o, o.LocalPosition() + Toward(dir, 0.1f), 0.7f)
                            .SetEase(eng::Ease::InOutBack)
                            .SetLoops(-1, eng::LoopType::Yoyo));
}

// Stops the marks' tweens, puts the pieces back as they were and forgets them.
void ClearMarks(eng::Scene& scene, std::vector<Ref<Item>>& marks)
{
    for (auto& ref : marks)
        if (Item* i = ref.Get())
        {
            scene.Tweens().KillTarget(i->GetObject().Key(), eng::Complete::No);
            i->ResetTransform();
        }
    marks.clear();
}

} // namespace

void MatchManager::ShowHintPieces(const std::vector<Board*>& cells, SQR_DIR dir, std::vector<Ref<Item>>& into)
{
    eng::Scene& scene = GetScene();
    for (Board* b : cells)
    {
        Item* piece = b->GetItem();
        if (!piece) continue;
        into.emplace_back(piece);
        PulseMark(scene, piece->GetObject());
    }
    if (cells.empty() || dir == SQR_DIR::NONE) return;
    Item* mover = cells.back()->GetItem();
    if (!mover) return;
    const Board* next = (*cells.back())[dir];
    const Item* nextPiece = next ? next->GetItem() : nullptr;
    NudgeMark(scene, mover->GetObject(), dir,
              nextPiece && std::any_of(into.begin(), into.end(), [&](const Ref<Item>& r) { return r.Is(nextPiece); }));
}

void MatchManager::HintOffer(float time)
{
    if (m_HintOffer || !List_FocusItem.empty()) return;
    m_HintTime += GetScene().Time().dt;
    if (m_HintTime < time) return;
    m_HintTime = 0.0f;
    SQR_DIR dir = SQR_DIR::NONE;
    const std::vector<Board*>& cells = GetHintBoard(dir);
    if (cells.empty()) return;
    ShowHintPieces(cells, dir, List_HintItem);
    m_HintOffer = true;
    StartRoutine(HintWatcher());
}

bool MatchManager::PlayHintMove()
{
    SQR_DIR dir = SQR_DIR::NONE;
    const std::vector<Board*>& cells = GetHintBoard(dir);
    if (cells.empty() || dir == SQR_DIR::NONE) return false;
    Board* mover = cells.back(); // the cell to move is the last one of the hint
    Board* target = (*mover)[dir];
    if (!target || !mover->GetItem() || !target->GetItem()) return false;
    HintInit();
    Switching(mover->GetItem(), target->GetItem());
    return isSwitching;
}

void MatchManager::HintOffer()
{
    m_HintBoard = -1;
    HintInit();
    HintOffer(0.0f);
}

eng::Routine MatchManager::HintWatcher()
{
    if (List_HintItem.empty()) co_return;
    while (true)
    {
        co_await eng::NextFrame{};
        if (m_StepType != StepType::Wait || isSwitching)
        {
            HintInit();
            co_return;
        }
    }
}

void MatchManager::HintInit()
{
    m_HintOffer = false;
    m_HintTime = 0.0f;
    ClearMarks(GetScene(), List_HintItem);
}

bool MatchManager::HintContainsItem(const Item* i) const
{
    return std::any_of(List_HintItem.begin(), List_HintItem.end(), [i](const Ref<Item>& r) { return r.Is(i); });
}

// ---- Focus ---------------------------------------------------------------------------------------------------

void MatchManager::FocusShow()
{
    if (m_CSD.focus.empty()) return;
    m_IsFocus = true;
    for (int index : m_CSD.focus)
        if (Board* b = GetBoard(index))
            if (Item* piece = b->GetItem(); piece && !FocusContainsItem(piece)) List_FocusItem.emplace_back(piece);
    eng::Scene& scene = GetScene();
    bool directed = false;
    for (auto& ref : List_FocusItem)
    {
        Item* piece = ref.Get();
        if (!piece) continue;
        eng::Object& o = piece->GetObject();
        PulseMark(scene, o);
        if (directed || !piece->m_Board || !piece->m_Board->IsNowItemMatch()) continue;
        Board* bd = piece->m_Board;
        SQR_DIR d = GetHintBoard(bd, 4, 4, false, true);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, true, true);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 3, 3, false, true);
        if (d == SQR_DIR::NONE) d = GetHintBoard2x2(bd, true);
        if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, false, true);
        if (d == SQR_DIR::NONE)
        {
            hintbds.clear();
            GetHintBoardCombin(bd, d, true);
        }
        if (d == SQR_DIR::NONE || !CompFocusItem(hintbds)) continue;
        directed = true;
        const Board* next = (*bd)[d];
        NudgeMark(scene, o, d, next && FocusContainsItem(next->GetItem()));
    }
    StartRoutine(FocusWatcher());
}

void MatchManager::FocusShow(const std::vector<Item*>& items)
{
    FocusInit();
    m_CSD.focus.clear();
    for (const Item* i : items)
        if (i && i->m_Board) m_CSD.focus.push_back(i->m_Board->Index());
    FocusShow();
}

eng::Routine MatchManager::FocusWatcher()
{
    if (List_FocusItem.empty()) co_return;
    while (true)
    {
        co_await eng::NextFrame{};
        if (m_StepType != StepType::Wait)
        {
            FocusInit();
            co_return;
        }
    }
}

void MatchManager::FocusInit()
{
    m_IsFocus = false;
    ClearMarks(GetScene(), List_FocusItem);
}

bool MatchManager::FocusContainsItem(const Item* i) const
{
    return i && std::any_of(List_FocusItem.begin(), List_FocusItem.end(), [i](const Ref<Item>& r) { return r.Is(i); });
}

bool MatchManager::CompFocusItem(const std::vector<Board*>& listBoard) const
{
    if (List_FocusItem.empty() || List_FocusItem.size() != listBoard.size()) return false;
    for (const auto& ref : List_FocusItem)
    {
        const Item* i = ref.Get();
        if (!i || std::none_of(listBoard.begin(), listBoard.end(), [i](const Board* b) { return b->GetItem() == i; }))
            return false;
    }
    return true;
}

} // namespace m3
