// Sections: instance and wiring | single pieces | combinations | building blocks | helpers. The bomb combinations,
// area abilities and boosters, the butterfly and the rainbow live in the files of the same class named after them.
#include "abilities/AbilityManager.h"

#include <array>
#include <cmath>
#include <vector>

#include "abilities/IAbilityEffects.h"
#include "abilities/IBoardBrust.h"
#include "abilities/SceneEffects.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "obstacles/S_TreePanel.h"
#include "pieces/Item.h"
#include "pieces/ItemManager.h"

namespace m3
{

namespace
{

constexpr std::string_view kTag = "Ability";
constexpr float kLeadIn = 0.3f;            // every lead-in tween
// Outlasts the kLeadIn tweens by 0.1 s, so both pieces have reached their final scale before
// Release bursts them.
constexpr float kCombineWait = 0.4f;       // combination lead-in before the partner release
constexpr float kCrossDelay = 0.08485281f; // SerialBrustDelay × √2: diagonal steps are longer

// Last resort of Effects(), which returns a reference and so needs an object to refer to even
// before OnCreated has run.
IAbilityEffects s_noEffects; // every call does nothing

// A cross (Line_C) does not count as a line here; IsSwapPair tests for it separately.
[[nodiscard]] bool IsLinePiece(const Item& item)
{
    return item.m_ItemType == ItemType::Line_X || item.m_ItemType == ItemType::Line_Y;
}

// The last swap really is the pair a line combination runs on: two neighbouring line pieces, or with a cross,
// a cross and a line or cross. Anything else is a leftover of an older gesture and must not be burst.
[[nodiscard]] bool IsSwapPair(const Item* a, const Item* b, bool withCross)
{
    // The combination routines read m_Board of both pieces without a check of their own, so a pair
    // with a missing cell has to fail here.
    if (!a || !b || !a->m_Board || !b->m_Board || !a->CheackNeighbor(b)) return false;
    if (!withCross) return IsLinePiece(*a) && IsLinePiece(*b);
    const bool aCross = a->m_ItemType == ItemType::Line_C;
    const bool bCross = b->m_ItemType == ItemType::Line_C;
    // Passes cross+cross, cross+line and line+cross. Two plain lines fail when withCross is set,
    // because at least one side has to be the cross.
    return (aCross && (bCross || IsLinePiece(*b))) || (bCross && IsLinePiece(*a));
}

// The z offset of a piece's sprite child stays; only x and y jitter.
void OffsetSprite(Item& item, float x, float y)
{
    if (!item.m_SpriteRender) return;
    eng::Object& sprite = item.m_SpriteRender->GetObject();
    if (&sprite == &item.GetObject()) return; // a sprite on the piece itself would move the piece
    // x and y are set outright, not added to the old offset, so the frames of a shake do not add
    // up and a final call with 0, 0 puts the sprite back.
    const eng::Vec3 p = sprite.LocalPosition();
    sprite.SetLocalPosition({x, y, p.z});
}

} // namespace

// ---- Instance and wiring -------------------------------------------------------------------------------------

AbilityManager* AbilityManager::For(const eng::Scene& scene)
{
    // The bound context remembers its scene's manager; another scene is searched.
    if (SceneContext* context = SceneContext::Current(); context && context->scene == &scene)
        return context->Find<AbilityManager>();
    return scene.FindFirst<AbilityManager>();
}

// Null when no scene is bound as the current one, or when that scene holds no manager.
AbilityManager* AbilityManager::Instance()
{
    const eng::Scene* scene = SceneContext::CurrentScene();
    return scene ? For(*scene) : nullptr;
}

AbilityManager::AbilityManager() = default;

// Copies the wiring but not m_sceneEffects, which has a single owner and is tied to a scene. Until
// OnCreated runs on the copy, its Effects() uses m_EffectMgr, or the no-op object if that is null.
AbilityManager::AbilityManager(const AbilityManager& other)
    : eng::ComponentT<AbilityManager>(other), m_MatchMgr(other.m_MatchMgr), m_EffectMgr(other.m_EffectMgr),
      m_BoardBrust(other.m_BoardBrust), missionApply(other.missionApply)
{
}

AbilityManager::~AbilityManager() = default;

// Built here and not in the constructor because it needs GetScene(), which belongs to a component
// already placed in a scene.
void AbilityManager::OnCreated() { m_sceneEffects = std::make_unique<SceneEffects>(GetScene()); }

void AbilityManager::Update(const eng::FrameTime& time)
{
    (void)time;
    // Retried each frame until the match manager exists; once found, the pointer is kept and the
    // lookup stops.
    if (!m_MatchMgr) m_MatchMgr = PlayContext::For(GetScene()).Match();
}

MatchManager* AbilityManager::Match()
{
    // An ability started before the first frame finds the manager itself instead of running without one.
    if (!m_MatchMgr) m_MatchMgr = PlayContext::For(GetScene()).Match();
    // Still null when the play context has no match manager yet, so callers test the result before
    // using it.
    return m_MatchMgr;
}

// Picks the wired effects first, then the scene's own, then the no-op object. There is a target in
// each case, so the routines call it without a check.
IAbilityEffects& AbilityManager::Effects() const
{
    if (m_EffectMgr) return *m_EffectMgr;
    return m_sceneEffects ? *m_sceneEffects : s_noEffects;
}

// ---- Single pieces -------------------------------------------------------------------------------------------

void AbilityManager::Ability_LineX(Board* board, ColorType color)
{
    if (!board) return;
    StartRoutine(Co_Ability_Line(board, color, true));
}

void AbilityManager::Ability_LineY(Board* board, ColorType color)
{
    if (!board) return;
    StartRoutine(Co_Ability_Line(board, color, false));
}

// Starts two walkers that run side by side, left and right for a row or up and down for a column.
// The routine itself ends after one frame and does not wait for them, so its end does not mean
// that the line has been cleared.
eng::Routine AbilityManager::Co_Ability_Line(Board* board, ColorType color, bool row)
{
    const eng::Vec3 pos = board->GetBoardPos();
    if (row)
        Effects().LineXEffect(pos, color, 1.0f);
    else
        Effects().LineYEffect(pos, color, 1.0f);
    const SQR_DIR first = row ? SQR_DIR::LEFT : SQR_DIR::TOP;
    const SQR_DIR second = row ? SQR_DIR::RIGHT : SQR_DIR::BOTTOM;
    Sound("line");
    // Read once at the starting cell. Each walker gets its own copy and updates it cell by cell,
    // so the two directions can come to differ.
    const bool jam = board->IsJamBoard;
    // The line piece's own cell is finished by its own burst; the walkers start at its neighbours.
    StartRoutine(Shot_Dir((*board)[first], first, SerialBrustDelay, jam));
    // At the edge of the board the neighbour is null; Walk then ends at once, so no check is
    // needed here.
    StartRoutine(Shot_Dir((*board)[second], second, SerialBrustDelay, jam));
    co_await eng::NextFrame{};
}

void AbilityManager::Ability_Cross(Board* board, ColorType color)
{
    if (!board) return;
    StartRoutine(Co_Ability_Cross(board, color));
}

// Like the line, but with four walkers along the diagonals. They use kCrossDelay, about 0.085 s a
// cell, so the shot covers ground at the same speed as a straight one.
eng::Routine AbilityManager::Co_Ability_Cross(Board* board, ColorType color)
{
    Effects().LineCEffect(board->GetBoardPos(), color, 1.0f);
    Sound("line");
    const bool jam = board->IsJamBoard;
    for (SQR_DIR dir : {SQR_DIR::TOPLEFT, SQR_DIR::TOPRIGHT, SQR_DIR::BOTTOMLEFT, SQR_DIR::BOTTOMRIGHT})
        StartRoutine(Shot_Dir((*board)[dir], dir, kCrossDelay, jam));
    co_await eng::NextFrame{};
}

void AbilityManager::Ability_Bomb(Board* board, Item* item, int range, bool effect, AbilityCallback complete)
{
    if (!board)
    {
        // The callback runs even when there is nothing to blow up, so a caller that waits for it
        // can go on.
        Finish(complete);
        return;
    }
    // The piece is held through a Ref because the routine outlives this call and the piece may be
    // gone by the time it is looked at.
    StartRoutine(Co_Ability_Bomb(board, Ref<Item>(item), range, effect, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_Bomb(Board* board, Ref<Item> item, int range, bool effect,
                                             AbilityCallback complete)
{
    // Colour, tint and position are taken before the first wait; later steps use these copies and
    // do not touch the piece again.
    const ColorType color = item ? item->m_Color : ColorType::None;
    const eng::Color tint = Tint(color);
    const eng::Vec3 pos = board->GetBoardPos();
    if (effect)
    {
        if (Item* piece = item.Get(); piece && piece->m_SpriteRender)
            Effects().SignEffect(*piece->m_SpriteRender, 0.5f, 1.0f);
        co_await eng::WaitSeconds{0.3f};
        Effects().BombEffect(pos, tint, 1.0f);
        co_await eng::WaitSeconds{0.3f};
        Effects().PieceEffect(pos, color);
    }
    else
    {
        Effects().BombEffect(pos, tint, 1.0f);
    }

    Shake(0.05f);
    Sound("bomb");
    // Reports the start of the blast, not its end: the rings and tips below are still to come.
    // With the effect this is 0.6 s after the start (two waits of 0.3 s), without it there is no
    // wait before it.
    Finish(complete);

    // The rings one by one, then the tips one step past them, orthogonally: with range 1 a diamond of 13 cells.
    for (int r = 1; r <= range; ++r)
    {
        // Rings start at 1, so the centre cell is not hit here. The centre's jam state is read
        // again for each ring, so a change between two rings counts from the next one on.
        Ring(board, r, board->IsJamBoard);
        co_await eng::WaitSeconds{RoundBrustDelay};
    }
    std::array<Board*, 4> tips{};
    std::size_t tipCount = 0;
    MatchManager* mm = Match();
    for (SQR_DIR dir : {SQR_DIR::TOP, SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::RIGHT})
    {
        const GridStep s = StepOf(dir);
        // Range 1 hits 8 ring cells and 4 tips two cells out, which with the centre makes the 13.
        // Range 2 hits 8 + 16 ring cells and puts the tips three cells out. With range 0 there are
        // no rings and the tips are the four direct neighbours. Places without a cell are left
        // out.
        if (Board* tip = mm ? mm->GetBoard(board->X + s.dx * (range + 1), board->Y + s.dy * (range + 1)) : nullptr)
            tips[tipCount++] = tip;
    }
    // With no tips the last ring's delay has already been waited out, so the closing wait is
    // skipped too.
    if (tipCount == 0) co_return;
    const bool jam = board->IsJamBoard;
    for (std::size_t i = 0; i < tipCount; ++i)
    {
        Hit(tips[i], true, 0.0f, true, false);
        if (jam) Jam(tips[i], 0.0f);
    }
    co_await eng::WaitSeconds{RoundBrustDelay};
}

// The range has no influence: the bonus bomb reaches just the four orthogonal neighbours.
void AbilityManager::Ability_BonusBomb(Board* board, int range, AbilityCallback complete)
{
    (void)range;
    if (!board)
    {
        Finish(complete);
        return;
    }
    StartRoutine(Co_Ability_BonusBomb(board, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_BonusBomb(Board* board, AbilityCallback complete)
{
    // The piece is used for its colour only, and before the wait, after which it may no longer be
    // there.
    const Item* piece = board->GetItem();
    Effects().BombEffect(board->GetBoardPos(), Tint(piece ? piece->m_Color : ColorType::None), 0.8f);
    co_await eng::WaitSeconds{0.3f};
    Shake(0.03f);
    Sound("bomb");
    for (SQR_DIR dir : {SQR_DIR::TOP, SQR_DIR::BOTTOM, SQR_DIR::LEFT, SQR_DIR::RIGHT})
        if (Board* n = (*board)[dir]) Hit(n, true, 0.0f, true, false);
    // Unlike Ability_Bomb, the callback comes after the hits have been handed out.
    Finish(complete);
    co_await eng::NextFrame{};
}

void AbilityManager::Ability_BonusCross(Board* board, AbilityCallback complete)
{
    if (!board)
    {
        Finish(complete);
        return;
    }
    StartRoutine(Co_Ability_BonusCross(board, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_BonusCross(Board* board, AbilityCallback complete)
{
    const Item* piece = board->GetItem();
    Effects().LineCEffect(board->GetBoardPos(), piece ? piece->m_Color : ColorType::None, 0.8f);
    Sound("line");
    for (SQR_DIR dir : {SQR_DIR::TOPLEFT, SQR_DIR::TOPRIGHT, SQR_DIR::BOTTOMLEFT, SQR_DIR::BOTTOMRIGHT})
    {
        // The hits are handed out in one go with growing delays. The delay is the root of index
        // times SerialBrustDelay (0.06 s): 0 for the first cell and about 0.24 s for the second,
        // so the gaps are wider than a plain line's.
        const Board::BoardLine cells = board->GetBoardDir(dir, 2);
        for (std::size_t i = 0; i < cells.size(); ++i)
            Hit(cells[i], true, std::sqrt(static_cast<float>(i) * SerialBrustDelay), true, false);
    }
    // The delays are passed on with the hits and not awaited here, so the callback does not wait
    // for the later cells.
    Finish(complete);
    co_await eng::NextFrame{};
}

// ---- Combinations --------------------------------------------------------------------------------------------

void AbilityManager::Ability_LineLine(ColorType color, AbilityCallback complete)
{
    StartRoutine(Co_Ability_LineLine(color, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_LineLine(ColorType color, AbilityCallback complete)
{
    // The two pieces come from the play context, not from the caller, so Swap_A and Swap_B must
    // still hold the swap that triggered this combination.
    PlayContext& ctx = PlayContext::For(GetScene());
    Item* swapA = ctx.Swap_A.Get();
    Item* swapB = ctx.Swap_B.Get();
    if (!IsSwapPair(swapA, swapB, false))
    {
        eng::LogWarn(kTag, "line+line without its two swapped pieces");
        // A refused pair still completes, otherwise whoever waits for the combination would be
        // stuck.
        Finish(complete);
        co_return;
    }
    // The cells are kept across the wait and the pieces are not: swapA and swapB are no longer
    // used after it, since they may have been removed by then.
    Board* a = swapA->m_Board;
    Board* b = swapB->m_Board;
    CombineEffect(swapA, swapB, 1.0f);
    co_await eng::WaitSeconds{kCombineWait};

    Release(a);
    Release(b);
    Finish(complete);

    // A vertical dragged piece gives the column its colour and the row the other piece's.
    ColorType rowColor = color;
    ColorType columnColor = color;
    // Read again after the release. If either cell is empty by now, both lines keep the colour
    // passed in.
    const Item* pieceA = a->GetItem();
    const Item* pieceB = b->GetItem();
    if (pieceA && pieceB)
    {
        // Example: a red Line_Y in cell a and a blue Line_X in cell b give a red column and a blue
        // row; a red Line_X in a and a blue Line_Y in b give a red row and a blue column.
        if (pieceA->m_ItemType == ItemType::Line_Y)
        {
            rowColor = pieceB->m_Color;
            columnColor = pieceA->m_Color;
        }
        else if (pieceA->m_ItemType == ItemType::Line_X)
        {
            rowColor = pieceA->m_Color;
            columnColor = pieceB->m_Color;
        }
    }
    // Both lines start from the second piece's cell, so row and column cross there whichever way
    // the pieces were swapped.
    Ability_LineX(b, rowColor);
    Ability_LineY(b, columnColor);
    co_await eng::NextFrame{};
}

void AbilityManager::Ability_CrossLine(ColorType color, AbilityCallback complete)
{
    StartRoutine(Co_Ability_CrossLine(color, std::move(complete)));
}

// Covers cross+cross as well as cross+line. It follows the steps of Co_Ability_LineLine: check the
// pair, play the lead-in, release both cells, then fire from the second piece's cell.
eng::Routine AbilityManager::Co_Ability_CrossLine(ColorType color, AbilityCallback complete)
{
    PlayContext& ctx = PlayContext::For(GetScene());
    Item* swapA = ctx.Swap_A.Get();
    Item* swapB = ctx.Swap_B.Get();
    if (!IsSwapPair(swapA, swapB, true))
    {
        eng::LogWarn(kTag, "cross+line without its two swapped pieces");
        Finish(complete);
        co_return;
    }
    Board* a = swapA->m_Board;
    Board* b = swapB->m_Board;
    // The cross piece grows over the other one.
    if (swapA->m_ItemType == ItemType::Line_C)
        CombineEffect(swapA, swapB, 1.0f);
    else
        CombineEffect(swapB, swapA, 1.0f);
    co_await eng::WaitSeconds{kCombineWait};

    Release(a);
    Release(b);
    Finish(complete);

    // The lines take the colour of the piece in b, unless that is the cross and a still holds a
    // piece. Example: a blue line in a and a red cross in b give blue lines. With b empty the
    // colour passed in stays.
    ColorType lineColor = color;
    const Item* pieceA = a->GetItem();
    if (const Item* pieceB = b->GetItem())
        lineColor = pieceB->m_ItemType == ItemType::Line_C && pieceA ? pieceA->m_Color : pieceB->m_Color;
    Ability_LineX(b, lineColor);
    Ability_LineY(b, lineColor);
    // Together with the row and the column this sends out eight walkers from b, one in each
    // direction.
    Ability_Cross(b, color);
    co_await eng::NextFrame{};
}

// Maps a combination to its ability. The callback is moved into exactly one branch and is empty
// here afterwards, so each case has to return and must not fall through to the Finish at the end.
void AbilityManager::StartCombine(CombineAbility ability, Item& runner, AbilityCallback complete)
{
    Board* cell = runner.m_Board;
    const ColorType color = runner.m_Color;
    switch (ability)
    {
    case CombineAbility::None:
        Finish(complete);
        return;
    case CombineAbility::ButterflyButterfly:
        Ability_ButterflyButterfly(color, std::move(complete));
        return;
    case CombineAbility::LineXButterfly:
        Ability_LineXButterfly(std::move(complete));
        return;
    case CombineAbility::LineYButterfly:
        Ability_LineYButterfly(std::move(complete));
        return;
    case CombineAbility::CrossButterfly:
        Ability_CrossButterfly(std::move(complete));
        return;
    case CombineAbility::BombButterfly:
        Ability_BombButterfly(std::move(complete));
        return;
    // Only the colour is passed on: this ability and the cross+line one find their cells through
    // the swapped pair, not through the runner.
    case CombineAbility::LineLine:
        Ability_LineLine(color, std::move(complete));
        return;
    case CombineAbility::CrossLine:
        Ability_CrossLine(color, std::move(complete));
        return;
    case CombineAbility::BombLine:
        Ability_BombLine(color, std::move(complete));
        return;
    case CombineAbility::BombCross:
        Ability_BombCross(color, std::move(complete));
        return;
    case CombineAbility::BombBomb:
        Ability_BombBomb(cell, 3, std::move(complete));
        return;
    case CombineAbility::RainbowButterfly:
        Ability_RainbowButterfly(cell, std::move(complete));
        return;
    case CombineAbility::RainbowLine:
        Ability_RainbowLine(cell, std::move(complete));
        return;
    case CombineAbility::RainbowCross:
        Ability_RainbowCross(cell, std::move(complete));
        return;
    case CombineAbility::RainbowBomb:
        Ability_RainbowBomb(cell, std::move(complete));
        return;
    case CombineAbility::RainbowRainbow:
        Ability_RainbowRainbow(cell, std::move(complete));
        return;
    case CombineAbility::RainbowNormal:
        Ability_RainbowNormal(cell, std::move(complete));
        return;
    case CombineAbility::Ghost:
        Ability_Ghost(cell, std::move(complete), true);
        return;
    }
    // Reached only by a value that matches none of the cases; the callback still runs so the
    // caller is not left waiting.
    Finish(complete);
}

// ---- Building blocks -----------------------------------------------------------------------------------------

eng::Routine AbilityManager::Shot_Dir(Board* board, SQR_DIR dir, float delay, bool jam)
{
    // Not a coroutine itself: it hands back Walk's routine, which the caller starts.
    return Walk(board, dir, delay, jam, false);
}

eng::Routine AbilityManager::BigShot_Dir(Board* board, SQR_DIR dir, float delay, bool jam, bool noWaitOne)
{
    // noWaitOne shortens only the wait after the first cell to a single frame; the later steps
    // keep the full delay.
    return Walk(board, dir, delay, jam, noWaitOne);
}

// The common walker behind all line shots. It hits one cell, decides whether to stop there, then
// waits before the next: with a delay of 0.06 s the third cell is hit about 0.12 s after the
// first.
eng::Routine AbilityManager::Walk(Board* board, SQR_DIR dir, float delay, bool jam, bool oneFrameAfterFirst)
{
    if (!board) co_return;
    // The path is fixed before the first wait; what stands on each cell is looked up only when the
    // shot gets there.
    const Board::BoardLine cells = board->GetBoardDir(dir, 0);
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        Board* cell = cells[k];
        // The hit comes before the stop tests, so a spiral or tree cell takes the hit itself and
        // only the cells behind it are spared.
        Hit(cell, true, 0.0f, true, false);
        // A spiral piece and a tree stop the shot where they stand.
        if (const Item* piece = cell->GetItem(); piece && piece->m_ItemType == ItemType::Spiral)
        {
            Effects().ItemSpecialEffect(piece->GetObject().WorldPosition());
            co_return;
        }
        if (cell->GetPanel<S_TreePanel>()) co_return;
        // The answer for this cell replaces the flag and is passed in for the next one, so jam can
        // start or end along the way.
        if (m_BoardBrust) jam = m_BoardBrust->JamPanelCreateCountinue(*cell, jam);
        if (k == 0 && oneFrameAfterFirst)
            co_await eng::NextFrame{};
        else
            co_await eng::WaitSeconds{delay};
    }
}

void AbilityManager::Shake(float power) { StartRoutine(Co_Shake(power)); }

eng::Routine AbilityManager::Co_Shake(float power)
{
    // A shake only moves sprites: it draws from the effects' own source, so it never shifts the play's later draws.
    eng::IRandom& random = PlayContext::For(GetScene()).EffectRandom();
    // One offset per frame is shared by all pieces, so the board shakes as a whole for six frames.
    for (int frame = 0; frame < 6; ++frame)
    {
        // Draw order fixed for replays: x sign, x, y sign, y.
        const float xSign = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
        // The size lies between 0.02 and power, so power must not be below 0.02; the calls here
        // use 0.03 and 0.05. The separate sign keeps the offset from landing near zero.
        const float x = xSign * random.Range(0.02f, power);
        const float ySign = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
        const float y = ySign * random.Range(0.02f, power);
        // Manager and pieces are looked up anew each frame, because pieces can move, vanish or
        // appear while the shake runs.
        if (MatchManager* mm = Match())
            for (Board* cell : mm->m_ListBoard)
                if (Item* piece = cell ? cell->GetItem() : nullptr) OffsetSprite(*piece, x, y);
        co_await eng::NextFrame{};
    }
    // The last offset would otherwise stay, so the sprites are set back to the centre of their
    // pieces.
    if (MatchManager* mm = Match())
        for (Board* cell : mm->m_ListBoard)
            if (Item* piece = cell ? cell->GetItem() : nullptr) OffsetSprite(*piece, 0.0f, 0.0f);
}

// The order of the arguments matters: the first piece grows to double size in front, the second
// shrinks to half. The size parameter has no influence.
void AbilityManager::CombineEffect(Item* itemA, Item* itemB, float size)
{
    (void)size;
    if (!itemA || !itemB) return;
    eng::Object& a = itemA->GetObject();
    eng::Object& b = itemB->GetObject();
    a.SetWorldPosition(a.WorldPosition() + eng::Vec3{0.0f, 0.0f, -1.0f}); // in front of the board
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.Play(eng::ScaleTo(a, 2.0f, kLeadIn).SetEase(eng::Ease::OutBack));
    tweens.Play(eng::ScaleTo(b, 0.5f, kLeadIn).SetEase(eng::Ease::OutBack));
}

void AbilityManager::StartCombineEffect(Item* itemA, Item* itemB, float size, float dist, int effectCount)
{
    (void)effectCount;
    if (!itemA || !itemB) return;
    eng::Object& a = itemA->GetObject();
    eng::Object& b = itemB->GetObject();
    // Both pieces move forward before the tweens are made, so the move targets read below already
    // contain the new depth.
    for (eng::Object* o : {&a, &b})
    {
        o->SetWorldPosition(o->WorldPosition() + eng::Vec3{0.0f, 0.0f, -1.0f});
        Effects().ItemCombineEffect(o->WorldPosition(), *o);
    }
    // The swap may have stacked the two pieces on one spot, so the direction comes from their cells.
    eng::Vec3 away{};
    if (itemA->m_Board && itemB->m_Board)
    {
        const eng::Vec3 d = itemA->m_Board->GetBoardPos() - itemB->m_Board->GetBoardPos();
        const eng::Vec3 flat{d.x, d.y, 0.0f};
        // Two cells on the same spot give no direction. Then away stays zero, which avoids a
        // division by zero, and the pieces scale without moving apart.
        if (const float len = flat.Length(); len > 0.00001f) away = flat * (1.0f / len);
    }
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.Play(eng::ScaleTo(a, size, kLeadIn).SetEase(eng::Ease::OutBack));
    tweens.Play(eng::ScaleTo(b, size, kLeadIn).SetEase(eng::Ease::OutBack));
    // The first piece moves away from the second and the second the opposite way: with cells at x
    // = 1 and x = 0 and dist 0.5, the first goes 0.5 to the right and the second 0.5 to the left.
    tweens.Play(eng::MoveTo(a, a.WorldPosition() + away * dist, kLeadIn).SetEase(eng::Ease::OutBack));
    tweens.Play(eng::MoveTo(b, b.WorldPosition() - away * dist, kLeadIn).SetEase(eng::Ease::OutBack));
}

void AbilityManager::EndCombineEffect(Item* itemA, Item* itemB, float size)
{
    (void)size;
    if (!itemA || !itemB) return;
    eng::Object& a = itemA->GetObject();
    eng::Object& b = itemB->GetObject();
    // Taken once before either tween starts, so both pieces head for the same point. Scale and
    // depth offset from the start effect are not undone here.
    const eng::Vec3 mid = (a.WorldPosition() + b.WorldPosition()) * 0.5f;
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.Play(eng::MoveTo(a, mid, kLeadIn).SetEase(eng::Ease::InBack));
    tweens.Play(eng::MoveTo(b, mid, kLeadIn).SetEase(eng::Ease::InBack));
    Sound("swish");
}

void AbilityManager::SetSpecialEffect(bool hold)
{
    // The flag stays as set until the next call; without a match manager the request is dropped.
    if (MatchManager* mm = Match()) mm->SpecialEffect = hold;
}

// ---- Helpers -------------------------------------------------------------------------------------------------

void AbilityManager::Hit(Board* board, bool rangebrust, float delay, bool sound, bool comboscore)
{
    // Cells past the edge come in as null, so callers pass neighbours on unchecked.
    if (!board) return;
    if (!m_BoardBrust)
    {
        // Warns once per manager, since a single bomb would otherwise log a line for each cell.
        if (!m_warnedNoBrust) eng::LogWarn(kTag, "no cell burst wired: ability hits are dropped");
        m_warnedNoBrust = true;
        return;
    }
    m_BoardBrust->Brust(*board, rangebrust, delay, sound, comboscore);
}

void AbilityManager::Release(Board* board)
{
    // Without a wired burst this does nothing and, unlike Hit, logs no warning.
    if (board && m_BoardBrust) m_BoardBrust->CombineBrust(*board, ItemType::None);
}

Board* AbilityManager::SwapCell(bool a) const
{
    const Item* piece = SwapItem(a);
    // The cell the piece is on now, which need not be the one it had at the time of the swap.
    return piece ? piece->m_Board : nullptr;
}

Item* AbilityManager::SwapItem(bool a) const
{
    PlayContext& ctx = PlayContext::For(GetScene());
    return a ? ctx.Swap_A.Get() : ctx.Swap_B.Get();
}

// Draws from the play's own random source, unlike Co_Shake. An added, dropped or reordered draw
// changes what later draws return, and with it the course of a replay.
int AbilityManager::RandomRange(int min, int max) { return PlayContext::For(GetScene()).Random().Range(min, max); }

float AbilityManager::RandomRange(float min, float max)
{
    return PlayContext::For(GetScene()).Random().Range(min, max);
}

// Hits 8 cells for r = 1 and 16 for r = 2, fewer at the edge of the board. r = 0 would hit the
// centre itself.
void AbilityManager::Ring(Board* center, int r, bool jam)
{
    if (!center) return;
    // Row by row from the top, each row from the left: the cells at Chebyshev distance exactly r.
    MatchManager* mm = Match();
    if (!mm) return;
    for (int y = center->Y - r; y <= center->Y + r; ++y)
        for (int x = center->X - r; x <= center->X + r; ++x)
        {
            const bool boundary = y == center->Y - r || y == center->Y + r || x == center->X - r || x == center->X + r;
            if (!boundary) continue;
            Board* cell = mm->GetBoard(x, y);
            // The square can reach over the edge or over a gap; such places are skipped and the
            // ring goes on.
            if (!cell) continue;
            Hit(cell, true, 0.0f, true, false);
            if (jam) Jam(cell, 0.0f);
        }
}

void AbilityManager::Jam(Board* board, float delay)
{
    if (board && m_BoardBrust) m_BoardBrust->JamPanelCreate(*board, delay);
}

// Owns the callback by value, so it outlives the caller during the wait.
eng::Routine AbilityManager::Co_After(float seconds, AbilityCallback then)
{
    co_await eng::WaitSeconds{seconds};
    Finish(then);
}

void AbilityManager::Sound(std::string_view clip)
{
    if (MatchManager* mm = Match()) mm->PlayEffectSound(clip);
}

void AbilityManager::Sound(std::string_view clip, float seconds)
{
    if (MatchManager* mm = Match()) mm->PlayEffectSound(clip, seconds);
}

eng::Color AbilityManager::Tint(ColorType color) const
{
    const ItemManager* items = PlayContext::For(GetScene()).Items();
    // White leaves the effect's own colours unchanged when there is no item manager to ask.
    return items ? items->GetColor(color) : eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Runs a callback at most once: the caller's variable is emptied first, so a second Finish on it
// does nothing, even when it comes from inside the callback.
void AbilityManager::Finish(AbilityCallback& complete)
{
    if (!complete) return;
    AbilityCallback call = std::move(complete);
    // A moved-from callable may still test as set, so it is cleared explicitly.
    complete = nullptr;
    call();
}

} // namespace m3
