// Sections: instance and grid | score, swap | stage attempt and steps | board queries
#include "board/MatchManager.h"

#include <algorithm>
#include <limits>

#include "board/BaseStep.h"
#include "board/BearJumpStep.h"
#include "board/BearSpawnStep.h"
#include "board/Board.h"
#include "board/ChameleonStep.h"
#include "board/ClearStep.h"
#include "board/ConveyerBeltStep.h"
#include "board/FailStep.h"
#include "board/IMatchUi.h"
#include "board/IMatchWindows.h"
#include "board/IPlayServices.h"
#include "board/IPlaySound.h"
#include "board/IRewardBox.h"
#include "board/IceCreamStep.h"
#include "board/MagicColorStep.h"
#include "board/MatchingStep.h"
#include "board/MissionManager.h"
#include "board/MissionStep.h"
#include "board/PlayContext.h"
#include "board/ShufflingStep.h"
#include "board/TimeBombStep.h"
#include "board/WaitStep.h"
#include "core/GameManager.h"
#include "core/IAnalytics.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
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
    // Null when no play context is current, so callers must check.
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

// A copy takes over the settings alone. The turn steps are built for one particular manager, so
// the copy starts without them and builds its own in StartGame.
MatchManager::MatchManager(const MatchManager& other)
    : eng::ComponentT<MatchManager>(other), m_DataSet(other.m_DataSet), MaxComboCnt(other.MaxComboCnt),
      ShowScoreText(other.ShowScoreText), MaxShuffleTryCount(other.MaxShuffleTryCount)
{
    ReserveSearchLists();
}

void MatchManager::Update(const eng::FrameTime&)
{
    // The current step is polled once a frame; it is null from VariableInit until the first
    // SetStep, and nothing advances in between.
    if (m_Step) m_Step->Step_Process();
    // A tap anywhere while the skip overlay shows skips the rest of the bonus time.
    const std::uint64_t presses = m_pointer ? m_pointer->PressCount() : 0;
    // Comparing the press count with the last one seen also catches a press that began and ended
    // between two frames. Several presses in one frame count as one tap.
    const bool tapped = presses != m_seenPresses;
    // Updated even while no overlay shows, so an earlier tap cannot skip the bonus time the moment
    // the overlay appears.
    m_seenPresses = presses;
    if (tapped && m_MatchPauseShown) MatchPauseTap();
}

void MatchManager::OnCreated()
{
    PlayContext& ctx = PlayContext::For(GetScene());
    // The first manager in the scene registers itself; a later one does not displace it.
    if (!ctx.matchManager.Get(GetScene())) ctx.matchManager.Set(this);
    m_HintBoard = -1;
    SetBackgroundSize();
}

void MatchManager::OnActivated()
{
    // Token 0 means not subscribed, which keeps a second activation from subscribing twice. The
    // callback holds this, so the subscription has to end before the object does; the destructor
    // covers an object destroyed while still active.
    if (m_resolutionToken == 0)
        m_resolutionToken = GameManager::ResolutionChange.Subscribe([this] { SetBackgroundSize(); });
}

void MatchManager::OnDeactivated()
{
    GameManager::ResolutionChange.Unsubscribe(m_resolutionToken);
    m_resolutionToken = 0;
}

MatchManager::~MatchManager() { GameManager::ResolutionChange.Unsubscribe(m_resolutionToken); }

PlayContext& MatchManager::Ctx() const { return PlayContext::For(GetScene()); }

Board* MatchManager::GetBoard(int x, int y) const
{
    // Off-board coordinates give null, so callers may ask for a neighbour beyond the edge.
    if (x < 0 || y < 0 || x >= MatchDefine::MaxX || y >= MatchDefine::MaxY) return nullptr;
    const auto i = static_cast<std::size_t>(x + MatchDefine::MaxX * y);
    // The list may still be empty or short before the board has been laid.
    return i < m_ListBoard.size() ? m_ListBoard[i] : nullptr;
}

Board* MatchManager::GetBoard(int index) const
{
    if (index < 0 || index >= kCellCount) return nullptr;
    return GetBoard(index % MatchDefine::MaxX, index / MatchDefine::MaxX);
}

// ---- Score and swap ------------------------------------------------------------------------------------------

void MatchManager::ScoreTextShow(int Score, Board* board, ColorType color)
{
    // While MatchPause is set, points are dropped and not saved up for later.
    if (MatchPause) return;
    // A board that keeps cascading must not wrap the score round to a negative number: it stops at the largest.
    const long long sum = static_cast<long long>(GameScore) + Score;
    // The sum is made in 64 bits and then limited: 2147483600 + 100 would be 2147483700 and is
    // stored as 2147483647.
    GameScore =
        static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (m_ui)
    {
        // A piece worth nothing (a bonus piece appearing) shows no "0" over the board.
        if (ShowScoreText && board && Score != 0) m_ui->ScoreText(Score, board->GetBoardPos(), color);
        m_ui->ScoreUpdate(GameScore);
    }
}

// Asks for a swap of two pieces. A request is ignored while another swap runs, when the tutorial
// refuses it, or when either cell is locked.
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
    // A set onSwitching takes the swap over entirely: the swap routine is not started.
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

void MatchManager::PlayEffectSound(std::string_view clip, float seconds) const
{
    if (m_sound) m_sound->PlayEffect(clip, seconds);
}

void MatchManager::ComboPlus(bool sound)
{
    // Clip numbers stop at MaxComboCnt: with a maximum of 8, a count of 11 still plays combo8. The
    // sound uses the count before it is raised.
    if (sound) PlayEffectSound("combo" + std::to_string(std::min(ComboCnt, MaxComboCnt)));
    if (m_MatchState == MatchState::Playing) ++ComboCnt;
}

// Closes the combo of a turn: reports it, lets the screen show praise and goes back to 1, which
// stands for no chain yet. The reset happens in every match state, the reports just while Playing.
void MatchManager::ComboText()
{
    IsShowComboText = false;
    if (m_MatchState == MatchState::Playing)
    {
        if (ComboCnt > 3 && m_services) m_services->Service_AchivenmentCompare_Combo(ComboCnt);
        if (m_ui && m_ui->SetComboText(ComboCnt)) IsShowComboText = true;
    }
    ComboCnt = 1;
}

void MatchManager::MatchBrust(const std::vector<Board*>& boards)
{
    for (Board* b : boards)
    {
        if (!b->IsMatchBrust) continue;
        // The mark is cleared before the burst, so a cell listed twice bursts once.
        b->IsMatchBrust = false;
        const Item* piece = b->GetItem();
        const bool line = piece && IsLineType(piece->m_ItemType);
        b->Brust(false, line ? 0.1f : 0.0f, false, true);
    }
}

// ---- Stage attempt and steps ---------------------------------------------------------------------------------

void MatchManager::BuildSteps()
{
    // The steps get the mission manager as it is now, and they are built once, so m_missionMgr has
    // to be set before the first StartGame. Each slot number must equal the StepType value,
    // because Step uses that value as the index.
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

// Dereferences the table entry, so it may be called once BuildSteps has run and not before.
MatchingStep& MatchManager::Matching() const { return static_cast<MatchingStep&>(*Step(StepType::Matching)); }

bool MatchManager::StartGame(int stage)
{
    m_StageIndex = stage;
    SetBackground(stage); // the shell picks the backdrop before the stage starts
    if (!loadStage)
    {
        eng::LogError("stage", "no stage loader; stage " + std::to_string(stage) + " not started");
        return false;
    }
    // A stage that fails to load returns before any routine is stopped or any piece restored, but
    // the stage index and the backdrop have already changed.
    auto loaded = loadStage(stage);
    if (!loaded)
    {
        eng::LogError("stage", "stage " + std::to_string(stage) + " did not load (" + loaded.Error().Describe() +
                                   "); the stage is not started");
        return false;
    }
    return StartGame(loaded.Value());
}

// Starts an attempt, including a restart on the same manager. The order matters: old activity
// stops, the pool takes its objects back, the state is reset, and then the new board is laid.
bool MatchManager::StartGame(const Stage& stage)
{
    if (!m_DicStep[0]) BuildSteps();
    if (m_services) m_services->NowPlayStage(m_StageIndex);
    // Routines of the last attempt end before the pool takes its objects back; a running one could
    // otherwise still move pieces that are being reused.
    StopAllRoutines();
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore_All();
    // Which tune plays is no part of the play: drawn from the effects' source.
    if (m_sound) m_sound->PlayBGM(Ctx().EffectRandom().Range(0, 2) == 0 ? "play_bgm1" : "play_bgm2");
    // The attempt works on its own copy, since gravity and the focus list may be changed in it.
    m_CSD = stage;
    if (!m_CSD.isUseGravity) m_CSD.CreateGravity();
    for (auto& step : m_DicStep)
        step->Step_Init();
    VariableInit();
    if (m_ui) m_ui->UI_Init();
    if (m_missionMgr) m_missionMgr->MissionSetting(m_CSD);
    // The window opens before the board is laid, and its callback may come early; PlayWhenReady
    // waits for the opening fill in either case.
    const bool window = m_windows && m_windows->OpenMissionWindow(m_CSD, [this] { OnMissionWindowClosed(); });
    if (!LayBoard()) return false;
    if (RewardBox) RewardBox->ReStart();
    SetMatchState(MatchState::PrepareGame);
    IsPlaytimeChk = true;
    GameStartTime = m_services ? m_services->RealtimeSinceStartup() : 0.0;
    // Reports the count of earlier plays; this attempt is added in Analytics_GameEnd.
    if (IAnalytics* analytics = m_services ? m_services->Analytics() : nullptr)
        analytics->LogEvent_Enter(m_StageIndex, m_services->TotalPlayCnt(m_StageIndex));
    // Without a window nobody else would start the play.
    if (!window) OnMissionWindowClosed();
    return true;
}

void MatchManager::OnMissionWindowClosed() { StartRoutine(PlayWhenReady()); }

eng::Routine MatchManager::PlayWhenReady()
{
    // The opening fill runs over a few frames; play starts on the finished board.
    co_await eng::WaitWhile{[this] { return regenRunning; }};
    // The tutorial starts before the state changes, so it is already in place when the first
    // matching step runs. Whether one started makes no difference here.
    TutorialCheck();
    SetMatchState(MatchState::Playing);
}

bool MatchManager::TutorialCheck() { return m_DataSet == 0 && m_ui && m_ui->Tutorial_Start(m_StageIndex, 0, 10); }

// Resets what belongs to one attempt. It runs after the pool was restored and before the board is
// laid, so the counters start from an empty board.
void MatchManager::VariableInit()
{
    m_StepType = StepType::Wait;
    m_MatchState = MatchState::Playing;
    m_TouchState = TouchState::Switching;
    PlayContext& ctx = Ctx();
    ctx.SwitchingApply.Clear();
    ctx.m_BrustJellyMon.Reset();
    ctx.JellyMon_Fly = false;
    // A tutorial fills the seed list after the stage has started; what an abandoned attempt left must not colour
    // the next stage's spawns.
    ctx.ListSeed.clear();
    ctx.IsTutorialSeed = false;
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
    HideMatchPause();
    CreateCnt = 0;
    m_specialFlights = 0;
    isSwitching = false;
    // With no current step, Update leaves the turn machine still until play begins.
    m_Step = nullptr;
}

void MatchManager::SetStep(StepType step)
{
    // Type and step are both set before Step_Play, because a step may choose its successor right
    // inside that call; the inner choice then stands.
    m_StepType = step;
    m_Step = Step(step);
    if (m_Step) m_Step->Step_Play();
}

void MatchManager::SetMatchState(MatchState state)
{
    // Stored before the branch runs, since the code started below can read the state or change it
    // again.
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
        // Entering Playing goes through the matching step first, not straight to waiting for
        // input.
        SetStep(StepType::Matching);
        break;
    case MatchState::Shuffling:
        StartRoutine(Co_Shuffling());
        break;
    case MatchState::BonusTime:
        StartRoutine(Co_BonusTime());
        break;
    case MatchState::GameClear:
        GameClear();
        break;
    case MatchState::GameFail:
        GameFail();
        break;
    }
}

// ---- Backdrop and end-of-stage reports ----------------------------------------------------------------------

void MatchManager::SetBackground(int stageIndex)
{
    if (m_Background && !m_backSprite.empty())
    {
        // A new backdrop every 10 stages, cycling; a stage number below 1 keeps to the first.
        const int n = static_cast<int>(m_backSprite.size());
        // With 3 backdrops, stage 25 gives 24 / 10 = 2, the third, and stage 31 gives 30 / 10 = 3,
        // which wraps to the first.
        const int i = std::max(0, stageIndex - 1) / 10 % n;
        m_Background->sprite = m_backSprite[static_cast<std::size_t>(i)];
    }
    if (m_ui) m_ui->SetBackground(stageIndex);
}

void MatchManager::SetBackgroundSize()
{
    if (m_gameMgr)
    {
        m_cameraHalfHeight = m_gameMgr->MatchCameraHalfHeight();
        // A screen size not known yet keeps the last good one.
        if (m_gameMgr->m_currentScreenWidth > 0 && m_gameMgr->m_currentScreenHeight > 0)
            m_screenSize = {static_cast<float>(m_gameMgr->m_currentScreenWidth),
                            static_cast<float>(m_gameMgr->m_currentScreenHeight)};
    }
    if (!m_Background || m_screenSize.y <= 0.0f) return;
    const float height = 2.0f * m_cameraHalfHeight;
    // Fills the camera's view at the screen's aspect: a half height of 5 on a 1080 by 1920 screen
    // gives a height of 10 and a width of 5.625.
    m_Background->size = {height / m_screenSize.y * m_screenSize.x, height};
}

// Reports a finished attempt and moves the counters of the stage record. It is meant to run once
// per attempt, since each call adds a play.
void MatchManager::Analytics_GameEnd(bool isClear)
{
    if (!m_services) return;
    IPlayServices& s = *m_services;
    IAnalytics fallback; // sends nothing: the counters still move and the record is still saved
    IAnalytics& a = s.Analytics() ? *s.Analytics() : fallback;
    const int stage = m_StageIndex;
    // Raised once and kept, so that the play, clear and fail events carry the same number.
    const int plays = s.TotalPlayCntPlus(stage);
    a.LogEvent_Play(stage, plays);
    if (isClear)
    {
        a.LogEvent_Clear(stage, s.TotalClearCntPlus(stage), plays);
        a.LogEvent_Continue(stage, CountineFail);
        a.LogEvent_Score(stage, GameScore);
        // Without a mission manager a clear is reported with one star.
        a.LogEvent_Star(stage, m_missionMgr ? m_missionMgr->Stars(GameScore) : 1);
        // Sent when the player's newest stage already lies beyond this one.
        if (stage < s.CurrentStage() && s.GetDayCounter() > 0) a.LogDayCounter(s.GetDayCounter(), stage);
    }
    else
    {
        a.LogEvent_Fail(stage, s.TotalFailCntPlus(stage), plays);
        // One less than the counter: 3 is reported as 2, whereas a clear reports the full count.
        a.LogEvent_Continue(stage, CountineFail - 1);
    }
    if (m_ui)
    {
        if (const int n = m_ui->CashUseCount(0); n > 0) a.LogEvent_CashItem_H(stage, n);
        if (const int n = m_ui->CashUseCount(1); n > 0) a.LogEvent_CashItem_B(stage, n);
        if (const int n = m_ui->CashUseCount(2); n > 0) a.LogEvent_CashItem_L(stage, n);
    }
    // Saved last, because raising the play and clear counts does not save them.
    s.SaveStageRecord(stage);
}

void MatchManager::PlayTimeCheck()
{
    if (!IsPlaytimeChk || !m_services) return;
    // Fractions of a second are cut off, so 61.9 is reported as 61; a negative difference is
    // reported as 0.
    const double seconds = m_services->RealtimeSinceStartup() - GameStartTime;
    if (IAnalytics* analytics = m_services->Analytics())
        analytics->LogEvent_PlayTime(m_StageIndex, static_cast<int>(std::max(0.0, seconds)));
}

void MatchManager::OnApplicationPause(bool paused)
{
    // The real clock keeps counting during a pause, so a paused attempt reports no play time at
    // all. Resuming does not bring the flag back; the next StartGame does.
    if (paused) IsPlaytimeChk = false;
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

// Picks one burstable plain piece at random, each with the same chance; null when the board has
// none. Falling pieces are not excluded, unlike in GetNormalItemBoards.
Board* MatchManager::GetNormalItemBoard()
{
    GridCells candidates;
    for (Board* b : m_ListBoard)
        if (HoldsBurstablePlain(b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(Ctx().Random().Range(0, static_cast<int>(candidates.size())))];
}

// Fills out with different random cells and returns how many were found. That can be fewer than
// asked for, and the entries after them are left untouched.
std::size_t MatchManager::GetNormalItemBoards(std::span<Board*> out)
{
    GridCells candidates;
    for (Board* b : m_ListBoard)
        if (HoldsBurstablePlain(b) && !b->IsDropAnim && !b->IsItemBrusting) candidates.push_back(b);
    std::size_t picked = 0;
    while (picked < out.size() && !candidates.empty())
    {
        const auto i = static_cast<std::size_t>(Ctx().Random().Range(0, static_cast<int>(candidates.size())));
        out[picked++] = candidates[i];
        // A picked cell leaves the candidates, so it cannot be drawn again.
        candidates.erase(i);
    }
    return picked;
}

// Returns the first match in board order, without a random draw. Cells already bursting are
// skipped, so repeated calls move on to the next special piece once the last one has begun to
// burst.
Board* MatchManager::GetSpecialItem() const
{
    for (Board* b : m_ListBoard)
        if (const Item* i = b->GetItem();
            i && b->IsPanelItemExist() && b->IsPanelItemBrust() && !b->IsItemBrusting && i->IsSpecialItem())
            return b;
    return nullptr;
}

} // namespace m3
