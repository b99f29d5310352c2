// Moves left on the board, and the shuffle when there are none.
#include "board/MatchManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/IPlaySound.h"
#include "board/MatchMasks.h"
#include "board/MatchRuns.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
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

// ---- Moves and shuffle ---------------------------------------------------------------------------------------

namespace
{

// This order also settles the order of the cells GetCanSwitching returns and which pair
// PlayCombinationMove tries first.
constexpr SQR_DIR kCross[4] = {SQR_DIR::TOP, SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::RIGHT};

} // namespace

// Asks whether a piece of the colour, moved into n, would complete a line. n itself is not
// counted, so two others in a line are enough. `exception` is the side the piece leaves: moving
// right into n, it leaves out n's left. Each call overwrites the shared lists li_board_x and
// li_board_y.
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
    // Either piece may know the combination, so both are asked.
    return ia->CheckCombine(ib->m_ItemType) || ib->CheckCombine(ia->m_ItemType);
}

// Counts the colour moves of the cell, at most one for each side. Combinations are counted only
// when there is no colour move, so the two are never added up. GetCanSwitching follows the same
// rule and must change together with this.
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

bool MatchManager::PlayCombinationMove()
{
    for (Board* b : m_ListBoard)
    {
        if (!b->IsNowItemSwitch()) continue;
        for (SQR_DIR d : kCross)
        {
            Board* other = (*b)[d];
            if (!IsPossibleCombin(b, other) || !b->GetItem() || !other->GetItem()) continue;
            HintInit();
            Switching(b->GetItem(), other->GetItem());
            // SwapRoutine raises this flag only after its own checks, so the result reflects
            // whether a swap is under way, not merely that a pair was found.
            return isSwitching;
        }
    }
    return false;
}

// True means that no move is left; the first cell with one ends the search.
bool MatchManager::ShufflingCheck()
{
    for (Board* b : m_ListBoard)
        if (GetCanSwitchingCount(b) > 0) return false;
    return true;
}

// Gives the Normal pieces new colours where they stand; nothing changes place. One pass is enough:
// a run is complete only when its last piece is recoloured, and that piece's own search then finds
// it and draws again.
void MatchManager::ShufflePass()
{
    // The board is read once; each recoloured cell is read again before its own search.
    MatchMasks masks;
    masks.Take(m_ListBoard);
    MatchMasks::Around around;
    for (Board* b : m_ListBoard)
    {
        Item* piece = b->GetItem();
        if (!piece || piece->m_ItemType != ItemType::Normal) continue;
        int tries = 0;
        do
        {
            piece->SetColorRandomOther();
            masks.Refresh(b->Index());
            // An empty result ends the loop before tries is raised, so tries reaches the limit
            // only if the last colour drawn still matches.
            masks.FindAround(b->Index(), around);
        } while (!around.empty() && ++tries < kCleanupPassLimit);
        if (tries >= kCleanupPassLimit)
            eng::LogWarn("stage", "shuffle: cell " + std::to_string(b->Index()) + " keeps a match; taken as it is");
    }
}

// A board that already has a move is left untouched. The counter passing MaxShuffleTryCount is the
// sign, read after the loop, that the shuffle gave up.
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

// The shuffle during play. Unlike Start_Shuffling it recolours at least once without testing
// first, and does so between the two waits, while the Normal pieces are shrunk to nothing.
eng::Routine MatchManager::Co_Shuffling()
{
    if (m_ui) m_ui->SetShuffling();
    eng::Scene& scene = GetScene();
    for (Board* b : m_ListBoard)
        if (Item* i = b->GetItem(); i && i->m_ItemType == ItemType::Normal)
            scene.Tweens().Play(eng::ScaleTo(i->GetObject(), 0.0f, 0.5f));
    PlayEffectSound("shuffle");
    // As long as the shrinking takes; a shorter wait would let the colours change in view.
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
        // Play resumes only after the pieces have grown back to full size.
        SetMatchState(MatchState::Playing);
    }
}

} // namespace m3
