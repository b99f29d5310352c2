// Sections: end of stage | bonus time | skipped bonus score | specials flying in
#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/IMatchWindows.h"
#include "board/IPlaySound.h"
#include "board/MatchManager.h"
#include "board/MatchingStep.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "effects/EffectManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"

namespace m3
{

// ---- End of stage --------------------------------------------------------------------------------------------

void MatchManager::GameClear()
{
    if (stageCleared) stageCleared(m_StageIndex);
    if (m_sound) m_sound->StopBGM(0.5f);
    if (stageFinished) stageFinished(m_StageIndex, false);
    Analytics_GameEnd(true);
    PlayTimeCheck();
    // The result window comes first and the plain UI call is used only without windows; with no
    // mission manager to ask, it reports one star.
    if (m_windows)
        m_windows->OpenGameResultWindow();
    else if (m_ui)
        m_ui->OnGameClear(GameScore, m_missionMgr ? m_missionMgr->Stars(GameScore) : 1);
}

// Ends a failed attempt with the window that fits the fail type. The number of earlier failures is
// read before CountineFail is raised, so the first failure works with 0 and later ones get a
// richer continue offer.
void MatchManager::GameFail()
{
    const FailType why = m_missionMgr ? m_missionMgr->m_FailType : FailType::None;
    const int c = CountineFail;
    if (m_windows)
    {
        switch (why)
        {
        case FailType::Limit_Move:
            // c = 0, 1, 2 gives MovePlus, MovePlus_Item1 and MovePlus_Item2, and the type stays
            // there, while the second argument goes on counting: the fifth failure (c = 4) passes
            // type 2 and the number 5.
            m_windows->OpenGameContinueWindow(static_cast<GameContinueType>(std::min(c, 2)), c + 1);
            break;
        case FailType::TimeBombOver:
            // The bomb offers lie three places higher in GameContinueType: c = 0 gives 3, c = 1
            // gives 4, and from c = 2 on it is 5.
            m_windows->OpenGameContinueWindow(static_cast<GameContinueType>(c < 2 ? c + 3 : 5), c + 1);
            break;
        case FailType::ShufflingOver:
            m_windows->OpenGameOverWindow();
            break;
        case FailType::None:
            // Nothing says why the attempt failed: it still has to end somewhere the player can leave from.
            eng::LogWarn("stage", "stage " + std::to_string(m_StageIndex) + " failed without a fail type; game over");
            m_windows->OpenGameOverWindow();
            break;
        }
    }
    else if (m_ui)
        m_ui->OnGameFail(why);
    ++CountineFail;
    if (stageFinished) stageFinished(m_StageIndex, true);
}

// ---- Bonus time ----------------------------------------------------------------------------------------------

void MatchManager::EnableMatchPause()
{
    // The delayed show may come after bonus time ended: then there is nothing left to skip.
    if (m_MatchPauseShown || m_MatchState != MatchState::BonusTime) return;
    m_MatchPauseShown = true;
    if (m_ui) m_ui->SetMatchPause(true);
}

void MatchManager::HideMatchPause()
{
    if (!m_MatchPauseShown) return;
    m_MatchPauseShown = false;
    if (m_ui) m_ui->SetMatchPause(false);
}

// Only raises the flag. The bonus routines look at MatchPause between their waits and break off
// there, after which Co_BonusTime scores what is left at once. A tap while the button is hidden
// does nothing.
void MatchManager::MatchPauseTap()
{
    if (!m_MatchPauseShown) return;
    MatchPause = true;
    HideMatchPause();
}

// Draws one cell at random from those with a plain piece that can burst, each equally likely. Null
// means there is none, which Co_BonusTime takes as the sign to burst the specials first.
Board* MatchManager::GetBonusItemBoard()
{
    // A cell already picked keeps its plain piece for 0.2 s: drawing it again would spend two moves on one piece.
    std::array<Board*, kCellCount> candidates{};
    int n = 0;
    for (Board* b : m_ListBoard)
    {
        const Item* i = b->GetItem();
        if (i && i->m_ItemType == ItemType::Normal && b->IsPanelItemExist() && b->IsPanelItemBrust() &&
            !b->IsItemBrusting)
            candidates[static_cast<std::size_t>(n++)] = b;
    }
    if (n == 0) return nullptr;
    return candidates[static_cast<std::size_t>(Ctx().Random().Range(0, n))];
}

void MatchManager::CreateBonusItem(Board* board, bool truckbonus)
{
    (void)truckbonus;
    if (!board) return;
    StartRoutine(Co_CreateBonusItem(board));
}

// Turns the cell's plain piece into a bonus bomb or a bonus cross with even odds. Several of these
// can run at once: CreateCnt counts them until the new piece is in place, and
// Co_AllBrustSpecialPiece waits for it to fall to 0.
eng::Routine MatchManager::Co_CreateBonusItem(Board* board)
{
    ++CreateCnt;
    board->IsItemBrusting = true;
    PlayEffectSound("create_bonus");
    if (EffectManager* fx = EffectManager::Instance()) fx->BonusItemChangeEffect(board->GetBoardPos());
    co_await eng::WaitSeconds{0.2f};
    board->IsItemBrusting = false;
    const ItemType kind = Ctx().Random().Range(0, 2) == 0 ? ItemType::BonusBomb : ItemType::BonusCross;
    (void)board->GenItem(kind, ColorType::None, false, true, true);
    --CreateCnt;
}

// Runs the bonus time up to the GameClear state: each move left turns a plain piece into a
// special, then the specials are burst. A skip leaves the loops early and has the rest scored
// without animation. The count is kept in the local remain; the mission manager is told the new
// value with each move spent.
eng::Routine MatchManager::Co_BonusTime()
{
    if (IsShowComboText) co_await eng::WaitSeconds{0.8f};
    int remain = m_CSD.limit_Move;
    bool scored = false;
    if (remain <= 0)
    {
        co_await eng::WaitSeconds{1.0f};
        // With no moves left there are only specials to burst, so the skip is offered only if the
        // board holds one.
        if (GetSpecialItem()) EnableMatchPause();
        co_await Co_AllBrustSpecialPiece();
    }
    else
    {
        co_await eng::WaitSeconds{0.3f};
        if (m_sound) m_sound->PlayBGM("clear_bgm");
        // Cleared before the UI is called, so that a callback made at once is not lost. Without a
        // UI the flag is set right here, or the wait below would never end.
        m_clearBannerDone = false;
        if (m_ui)
            m_ui->StageClearEvent([this] { m_clearBannerDone = true; });
        else
            m_clearBannerDone = true;
        co_await eng::WaitUntil{[this] { return m_clearBannerDone; }};
        if (m_ui) m_ui->SetBonusTime();
        Invoke(1.0f, [this] { EnableMatchPause(); });
        while (remain > 0)
        {
            Board* cell = GetBonusItemBoard();
            if (!cell)
            {
                // No plain piece is left to change, so the specials are burst in the hope that new
                // pieces come down. No move is spent on this: remain is lowered only further
                // below.
                co_await Co_AllBrustSpecialPiece();
                if (MatchPause) break;
                if (!GetBonusItemBoard())
                {
                    // Nothing plain comes back (a board of obstacles and creatures): the moves left are scored as a
                    // skip would score them, so the stage still ends.
                    co_await Co_UpdateBonusScore(remain);
                    scored = true;
                    remain = 0;
                    break;
                }
                continue;
            }
            // A tap made during the last wait is seen here, before the move is spent, so remain
            // still includes it when the skipped score is worked out.
            if (MatchPause) break;
            --remain;
            if (m_missionMgr) m_missionMgr->ApplyOfBonusTime(remain);
            CreateBonusItem(cell, false);
            co_await eng::WaitSeconds{kBonusPieceInterval};
        }
        co_await Co_AllBrustSpecialPiece();
    }
    HideMatchPause();
    // The flag scored covers a tap that comes after the loop has already scored the moves left:
    // without it the pieces on the board would be added a second time. With remain at 0 a skip
    // still scores the specials standing on the board.
    if (MatchPause && !scored) co_await Co_UpdateBonusScore(remain);
    SetMatchState(MatchState::GameClear);
}

// Bursts the specials one after another until the board has settled with none left, or until a
// skip. Pieces still being created are waited for first, since a cell about to receive a special
// would not be found yet.
eng::Routine MatchManager::Co_AllBrustSpecialPiece()
{
    co_await eng::WaitWhile{[this] { return CreateCnt > 0; }};
    while (!MatchPause)
    {
        Board* special = GetSpecialItem();
        if (!special)
        {
            // The turn the last burst started may still bring specials down: look again once it has settled.
            co_await eng::WaitUntil{[this] { return MatchPause || m_StepType == StepType::Clear; }};
            if (MatchPause) break;
            special = GetSpecialItem();
            if (!special) break;
        }
        special->Brust(false, 0.0f, true, true);
        // The step leaves Clear here, so the wait above for Clear means that the turn started by
        // this burst has run to its end.
        SetStep(StepType::Matching);
        co_await eng::WaitSeconds{kSpecialBurstInterval};
    }
}

// ---- Skipped bonus score -------------------------------------------------------------------------------------

eng::Routine MatchManager::Co_UpdateBonusScore(int remain)
{
    // The score must be taken from a settled board: a match check runs first, and the routine goes
    // on only once the steps have reached Clear.
    Matching().CheckMatchCondition(m_ListBoard, false);
    co_await eng::WaitUntil{[this] { return m_StepType == StepType::Clear; }};
    long long sum = 0;
    ObjectPool* pool = ObjectPool::Instance();
    // Each move left is played out on paper: a piece with the same even odds as in
    // Co_CreateBonusItem is made, its creation and destroy scores are added, and it is handed back
    // without ever standing on the board.
    for (int i = 0; i < remain && m_itemMgr; ++i)
    {
        const ItemType kind = Ctx().Random().Range(0, 2) == 0 ? ItemType::BonusBomb : ItemType::BonusCross;
        eng::Object* o = m_itemMgr->CreateItem(kind);
        Item* piece = o ? o->Get<Item>() : nullptr;
        if (!piece) continue;
        piece->Init(nullptr, kind, ColorType::None); // a fresh use: its score raises the multiplier
        sum += piece->CreateScore + piece->GetDestoryScore(true);
        if (pool)
            pool->Restore(o);
        else
            o->SetActive(false);
    }
    auto burstable = [](const Board* b) { return b->IsPanelItemExist() && b->IsPanelItemBrust() && b->GetItem(); };
    // One flag per cell, indexed X + MaxX * Y. A cell reached by two specials is marked once and
    // so scores once.
    std::array<bool, kCellCount> marked{};
    auto mark = [&marked](const Board* b)
    {
        if (!b || !b->IsNowItemBrust()) return;
        marked[static_cast<std::size_t>(b->X + MatchDefine::MaxX * b->Y)] = true;
    };
    for (const Board* b : m_ListBoard)
    {
        if (!burstable(b) || !b->GetItem()->IsSpecialItem()) continue;
        if (b->GetItem()->m_ItemType == ItemType::BonusCross)
        {
            // The cross marks along the four diagonals, asking for 2 cells each way; the bomb
            // below marks its four direct neighbours. Neighbours outside the board arrive as null
            // and are dropped by mark.
            for (SQR_DIR d : {SQR_DIR::TOPLEFT, SQR_DIR::TOPRIGHT, SQR_DIR::BOTTOMLEFT, SQR_DIR::BOTTOMRIGHT})
                for (Board* c : b->GetBoardDir(d, 2))
                    mark(c);
        }
        else if (b->GetItem()->m_ItemType == ItemType::BonusBomb)
        {
            for (SQR_DIR d : {SQR_DIR::TOP, SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::RIGHT})
                mark((*b)[d]);
        }
    }
    for (Board* b : m_ListBoard)
    {
        if (!burstable(b)) continue;
        Item* piece = b->GetItem();
        bool& m = marked[static_cast<std::size_t>(b->X + MatchDefine::MaxX * b->Y)];
        // The first case that applies is the only one counted, so a special that is also in
        // another special's reach adds one destroy score, not two.
        if (m)
        {
            m = false;
            sum += piece->GetDestoryScore(true);
        }
        else if (b->IsMatchBrust)
        {
            b->IsMatchBrust = false;
            sum += piece->GetDestoryScore(true);
        }
        else if (piece->IsSpecialItem())
            sum += piece->GetDestoryScore(true);
    }
    if (sum <= 0) co_return;
    // Added in 64 bits and capped at the largest int, so a high score stops at the limit instead
    // of wrapping: 2147483000 + 1000 gives 2147483647.
    GameScore = static_cast<int>(std::min<long long>(static_cast<long long>(GameScore) + sum, 0x7fffffff));
    if (m_ui) m_ui->ScoreUpdate(GameScore);
}

// ---- Specials flying in --------------------------------------------------------------------------------------

void MatchManager::Continue_BonusItem(int itemCount, std::function<void()> complete)
{
    StartRoutine(Co_Continue_BonusItem(itemCount, std::move(complete)));
}

// Sends in a bomb for an itemCount of 1, and a bomb and then a rainbow for 2 or more. The second
// cell is drawn only after the first piece has landed, so the two cannot aim at the same plain
// piece. If no plain piece is found that special is left out, but complete is still called.
eng::Routine MatchManager::Co_Continue_BonusItem(int itemCount, std::function<void()> complete)
{
    if (itemCount >= 1)
        if (Board* cell = GetNormalItemBoard())
            co_await Co_CreateSpecailItem(cell, ItemType::Bomb, cell->GetItem()->m_Color);
    if (itemCount >= 2)
        if (Board* cell = GetNormalItemBoard()) co_await Co_CreateSpecailItem(cell, ItemType::Rainbow, ColorType::None);
    if (complete) complete();
}

// The number is an index into kKinds: 0 to 2 are the line pieces, 3 the bomb and 4 the rainbow.
// Other numbers do nothing. The new piece takes the colour of the one it replaces, except the
// rainbow, which has none.
void MatchManager::AdReward_Item(int item)
{
    static constexpr std::array<ItemType, 5> kKinds{ItemType::Line_X, ItemType::Line_Y, ItemType::Line_C,
                                                    ItemType::Bomb, ItemType::Rainbow};
    if (item < 0 || item >= static_cast<int>(kKinds.size())) return;
    Board* cell = GetNormalItemBoard();
    if (!cell) return; // no plain piece to replace: the reward is lost
    const ItemType kind = kKinds[static_cast<std::size_t>(item)];
    StartRoutine(
        Co_CreateSpecailItem(cell, kind, kind == ItemType::Rainbow ? ColorType::None : cell->GetItem()->m_Color));
}

// Flies a special from the world origin to the cell and puts it in place of the plain piece there.
// The flying piece is only for show: on landing GenItem makes the real one and the flyer is
// destroyed. The cell's flags are held during the flight and released after it.
eng::Routine MatchManager::Co_CreateSpecailItem(Board* board, ItemType type, ColorType color)
{
    board->IsItemBrusting = true;
    board->IsDropAnim = true;
    // The player may not swap while a piece is in the air: the cell it aims at must keep its plain piece.
    ++m_specialFlights;
    m_TouchState = TouchState::NotTouch;
    Item* flying = board->CreateItem(type, color);
    const eng::Vec3 toward{0.0f, 0.0f, -1.0f};
    const eng::Vec3 end = board->GetBoardPos() + toward;
    if (flying)
    {
        eng::Object& o = flying->GetObject();
        o.SetWorldPosition(toward);
        o.SetLocalScale({1.0f, 1.0f, 1.0f});
        Item* shadow = flying->CreateShadow();
        eng::Tween seq = eng::Sequence();
        seq.Insert(0.0f, eng::ScaleTo(o, 2.0f, 0.4f).SetEase(eng::Ease::OutCubic));
        seq.Insert(0.4f, eng::ScaleTo(o, 1.0f, 0.4f).SetEase(eng::Ease::InCubic));
        seq.Insert(0.0f, eng::JumpTo(o, end, 2.0f, 1, kSpecialFlightTime).SetEase(eng::Ease::Linear));
        if (shadow)
        {
            eng::Object& s = shadow->GetObject();
            seq.Insert(0.0f, eng::ScaleTo(s, 0.8f, 0.4f).SetEase(eng::Ease::OutCubic));
            seq.Insert(0.4f, eng::ScaleTo(s, 1.0f, 0.4f).SetEase(eng::Ease::InCubic));
            seq.Insert(0.0f, eng::MoveTo(s, end, kSpecialFlightTime).SetEase(eng::Ease::Linear));
        }
        seq.OnComplete(
            [shadowRef = Ref<Item>(shadow)]
            {
                if (Item* s = shadowRef.Get()) s->DestoryShadow();
            });
        seq.SetTarget(o.Key());
        GetScene().Tweens().Play(std::move(seq));
        // Routines resume before tweens advance: the flight is brought to its end here, in the frame it lands.
        co_await eng::WaitSeconds{kSpecialFlightTime};
        GetScene().Tweens().KillTarget(o.Key(), eng::Complete::Yes);
    }
    (void)board->GenItem(type, color, false, false, true);
    board->IsItemBrusting = false;
    board->IsDropAnim = false;
    board->IsMatchingCheck = true;
    if (EffectManager* fx = EffectManager::Instance()) fx->ItemChangeEffect(board->GetBoardPos());
    if (flying) flying->Destroy();
    PlayEffectSound("tm");
    // Flights can overlap, as AdReward_Item starts them without waiting, so only the last landing
    // gives the board back. A touch state that something else has set in the meantime is left as
    // it is.
    if (--m_specialFlights == 0 && m_TouchState == TouchState::NotTouch) m_TouchState = TouchState::Switching;
}

} // namespace m3
