// Sections: hints (the move shown after an idle wait, and the one autoplay makes) | focus marks
#include "board/MatchManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/IPlaySound.h"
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

// ---- Hints ---------------------------------------------------------------------------------------------------

void MatchManager::GetPossibleMatch(Board* n, ColorType color, SQR_DIR exception, int countX, int countY, bool cheackY,
                                    std::vector<Board*>& out)
{
    // The neighbour n is where the moving piece would land, so color is the mover's colour and
    // exception points back to the cell it leaves. A missing or locked neighbour returns with out
    // untouched, which the caller reads as no match.
    if (!n || !n->IsNowItemSwitch()) return;
    Runs(n, color, SQR_DIR::LEFT, SQR_DIR::RIGHT, exception, li_board_x);
    // A row shorter than countX is dropped whole, so stray single cells never reach the hint. With
    // countX 2, two cells pass and the mover makes three.
    if (static_cast<int>(li_board_x.size()) < countX) li_board_x.clear();
    Runs(n, color, SQR_DIR::TOP, SQR_DIR::BOTTOM, exception, li_board_y);
    const bool enoughY = static_cast<int>(li_board_y.size()) >= countY;
    // With cheackY both axes must be long enough, as for a corner or a cross; without it either
    // axis will do.
    if (cheackY && (static_cast<int>(li_board_x.size()) < countX || !enoughY)) return;
    out.insert(out.end(), li_board_x.begin(), li_board_x.end());
    if (enoughY) out.insert(out.end(), li_board_y.begin(), li_board_y.end());
}

// Tries the neighbours in m_HintDirList order and returns the first direction that gives a match,
// leaving its cells in hintbds. On NONE hintbds is empty, and callers test for that.
SQR_DIR MatchManager::GetHintBoard(Board* bd, int countX, int countY, bool cheackY, bool focusItem)
{
    hintbds.clear();
    const ColorType color = bd->GetItem()->m_Color;
    for (SQR_DIR d : m_HintDirList)
    {
        GetPossibleMatch((*bd)[d], color, Opposite(d), countX, countY, cheackY, hintbds);
        if (hintbds.empty()) continue;
        // The mover goes to the end of the list: ShowHintPieces and PlayHintMove take the last
        // cell as the piece to move.
        if (std::find(hintbds.begin(), hintbds.end(), bd) == hintbds.end()) hintbds.push_back(bd);
        // With focusItem a match counts when its pieces are exactly the focused ones; otherwise
        // the list is emptied and the next direction is tried.
        if (!focusItem || CompFocusItem(hintbds)) return d;
        hintbds.clear();
    }
    return SQR_DIR::NONE;
}

// Same contract as GetHintBoard, for a square of four: at least three cells must be found around
// the neighbour, and the mover is the fourth.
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
        // Adds the straight run from n in one direction to the square. Cells already listed are
        // skipped, because a duplicate would be pulled forward twice when marked and would upset
        // the size comparison in CompFocusItem.
        auto extend = [&](SQR_DIR dir)
        {
            std::vector<Board*>& run = hintRun;
            run.clear();
            n->FindMatches_Dir_Recursive(dir, color, run);
            for (Board* b : run)
                if (std::find(hintbds2x2.begin(), hintbds2x2.end(), b) == hintbds2x2.end()) hintbds2x2.push_back(b);
        };
        // The square grows to both sides of the move and, below, onward in d. The way back is left
        // out, since that is the cell the mover comes from.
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

// Looks for a neighbour that bd can combine with. When there is none, hintbds and dir stay as they
// were, so a line found earlier survives the call. With focusItem, dir may be set while hintbds is
// empty, so check the list as well.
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

// The result refers to the member hintbds and is overwritten by the next search of any kind. dir
// is the move of the last cell in it.
const std::vector<Board*>& MatchManager::GetHintBoard(SQR_DIR& dir)
{
    hintbds.clear();
    dir = SQR_DIR::NONE;
    // The search runs every idle hint and every autoplayed move: its lists are members that keep their capacity.
    std::vector<Board*>& candidates = hintCandidates;
    candidates.clear();
    // Pieces that cannot match by colour are not candidates, so a pair made of such pieces is not
    // found here; PlayHintMove falls back to PlayCombinationMove for that.
    for (Board* b : m_ListBoard)
        if (b->IsNowItemSwitch() && b->IsNowItemMatch()) candidates.push_back(b);
    if (candidates.empty()) return hintbds;
    const int n = static_cast<int>(candidates.size());
    eng::IRandom& random = Ctx().Random();
    // A negative m_HintBoard asks for a new random start and direction order. Otherwise both are
    // kept, so repeated searches of an unchanged board give the same hint.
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
    // Walks the whole ring backwards and ends on the start cell: with n = 5 and m_HintBoard = 2
    // the order is 1, 0, 4, 3, 2. The remainder also keeps the index valid when there are fewer
    // candidates than when the start was drawn.
    for (int k = n - 1; k >= 0; --k)
        order.push_back(candidates[static_cast<std::size_t>((m_HintBoard + k) % n)]);

    // A stage may prefer one kind of hint. All candidates are searched for it first, and the
    // general search below runs when none offers it.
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
                // Three shapes are accepted here, tried in turn: two on both axes, three in one
                // line, then a square.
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
                // Four in a line plus the mover make five.
                d = GetHintBoard(bd, 4, 4, false, false);
                break;
            case ItemType::CondItem_Last:
                // The combination search does not empty the list itself, so it is cleared first.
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

    // The first candidate with any match wins. The ranking from five in a line down to three holds
    // for one piece, not for the board: a three here is taken even if a later piece could make
    // five.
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
    // Grid rows count downwards and world y upwards, hence the minus: a step with dy 1 and amount
    // 0.1 gives y -0.1.
    const GridStep s = StepOf(d);
    return {static_cast<float>(s.dx) * amount, -static_cast<float>(s.dy) * amount, 0.0f};
}

// A slow pulse or rock looks as smooth at this rate as at the frame rate, and redraws the board a third as often.
constexpr float kMarkLookRate = 20.0f;

// A marked piece (hint or focus) comes forward and pulses.
void PulseMark(eng::Scene& scene, eng::Object& o)
{
    o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.11f});
    // The pulse loops without end, so a marked piece has to go through ClearMarks to come to rest.
    scene.Tweens().Play(eng::ScaleTo(o, 1.2f, 0.7f).SetLoops(-1, eng::LoopType::Yoyo).SetLookRate(kMarkLookRate));
}

// The piece to move rocks toward its swap; in front of the neighbour when that one is marked too.
void NudgeMark(eng::Scene& scene, eng::Object& o, SQR_DIR dir, bool neighbourMarked)
{
    // The pulse has already moved both pieces 0.11 forward; the extra 0.01 keeps the mover from
    // sharing its neighbour's depth while they overlap.
    if (neighbourMarked) o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.01f});
    // The target is taken after the shift above, so the rocking keeps the new depth.
    scene.Tweens().Play(eng::LocalMoveTo(o, o.LocalPosition() + Toward(dir, 0.1f), 0.7f)
                            .SetEase(eng::Ease::InOutBack)
                            .SetLoops(-1, eng::LoopType::Yoyo)
                            .SetLookRate(kMarkLookRate));
}

// Stops the marks' tweens, puts the pieces back as they were and forgets them.
void ClearMarks(eng::Scene& scene, std::vector<Ref<Item>>& marks)
{
    for (auto& ref : marks)
        if (Item* i = ref.Get())
        {
            // The tweens are stopped before the reset; a live one would write its own scale or
            // position over it on the next frame.
            scene.Tweens().KillTarget(i->GetObject().Key(), eng::Complete::No);
            i->ResetTransform();
        }
    marks.clear();
}

} // namespace

// Marks the pieces of a hint and records them in into, from which ClearMarks later restores them.
// The mover is nudged as well as pulsed; without a direction the pulse is all there is.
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

// Adds up idle time over repeated calls and shows a hint once time seconds have passed. Nothing is
// counted while a hint or focus marks are showing.
void MatchManager::HintOffer(float time)
{
    if (m_HintOffer || !List_FocusItem.empty()) return;
    m_HintTime += GetScene().Time().dt;
    if (m_HintTime < time) return;
    // The clock restarts before the search, so a board without a hint is searched again after the
    // full wait and not on every frame.
    m_HintTime = 0.0f;
    SQR_DIR dir = SQR_DIR::NONE;
    const std::vector<Board*>& cells = GetHintBoard(dir);
    if (cells.empty()) return;
    ShowHintPieces(cells, dir, List_HintItem);
    m_HintOffer = true;
    StartRoutine(HintWatcher());
}

// Makes the move a hint would show, and returns whether a swap is running afterwards.
bool MatchManager::PlayHintMove()
{
    SQR_DIR dir = SQR_DIR::NONE;
    const std::vector<Board*>& cells = GetHintBoard(dir);
    if (cells.empty() || dir == SQR_DIR::NONE) return PlayCombinationMove();
    Board* mover = cells.back(); // the cell to move is the last one of the hint
    Board* target = (*mover)[dir];
    if (!target || !mover->GetItem() || !target->GetItem()) return false;
    // The marks go first, so that the swap starts from pieces at their normal place and size.
    HintInit();
    Switching(mover->GetItem(), target->GetItem());
    // Switching drops a refused request silently; the flag is how the caller learns of it.
    return isSwitching;
}

void MatchManager::HintOffer()
{
    // Shows a fresh hint at once. The new start is drawn in the search, and HintInit clears
    // m_HintOffer, which would otherwise make the timed call return immediately.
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
        // A hint is valid just for the resting board, so it goes as soon as a swap starts or the
        // turn leaves the Wait step.
        if (m_StepType != StepType::Wait || isSwitching)
        {
            HintInit();
            co_return;
        }
    }
}

// Leaves m_HintBoard alone, so the next idle hint searches from the same start.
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
    // The stage lists cell indices. Bad indices, empty cells and repeated pieces are skipped;
    // repeats would make the sizes differ in CompFocusItem.
    for (int index : m_CSD.focus)
        if (Board* b = GetBoard(index))
            if (Item* piece = b->GetItem(); piece && !FocusContainsItem(piece)) List_FocusItem.emplace_back(piece);
    // Cells without pieces show nothing; a focus flag left set would keep the hint away for the rest of the stage.
    if (List_FocusItem.empty())
    {
        m_IsFocus = false;
        return;
    }
    eng::Scene& scene = GetScene();
    bool directed = false;
    for (auto& ref : List_FocusItem)
    {
        Item* piece = ref.Get();
        if (!piece) continue;
        eng::Object& o = piece->GetObject();
        PulseMark(scene, o);
        // One focused piece gets the rocking motion, the first whose move uses exactly the focused
        // set; the others just pulse.
        if (directed || !piece->m_Board) continue;
        Board* bd = piece->m_Board;
        SQR_DIR d = SQR_DIR::NONE;
        // The line searches follow the piece's colour; a piece that matches nothing (two rainbows) can still be
        // shown the swap that combines it.
        if (bd->IsNowItemMatch())
        {
            d = GetHintBoard(bd, 4, 4, false, true);
            if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, true, true);
            if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 3, 3, false, true);
            if (d == SQR_DIR::NONE) d = GetHintBoard2x2(bd, true);
            if (d == SQR_DIR::NONE) d = GetHintBoard(bd, 2, 2, false, true);
        }
        if (d == SQR_DIR::NONE)
        {
            hintbds.clear();
            GetHintBoardCombin(bd, d, true);
        }
        // A direction alone is no proof, because GetHintBoardCombin can leave one set with an
        // empty list.
        if (d == SQR_DIR::NONE || !CompFocusItem(hintbds)) continue;
        directed = true;
        const Board* next = (*bd)[d];
        NudgeMark(scene, o, d, next && FocusContainsItem(next->GetItem()));
    }
    StartRoutine(FocusWatcher());
}

void MatchManager::FocusShow(const std::vector<Item*>& items)
{
    // The old marks are removed before the new ones are made, so a piece in both sets is not
    // pulled forward twice. The new cells replace the focus list in this attempt's copy of the
    // stage.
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
        // Unlike a hint, focus marks stay through a swap and go when the step changes.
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

// True when the cells hold the focused pieces and nothing else. Equal sizes plus each focused
// piece being found suffice, as long as neither list repeats an entry. A focused piece that no
// longer exists makes it false.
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
