/*
 * Gives a board piece its shared behaviour: binding a pooled object to a cell, falling, landing,
 * being pressed and going back to the pool. Init starts a use and OnDeactivated ends it. Both
 * raise m_bindSerial, which delayed tween callbacks compare so that they never act on a later use
 * of the same object. A fall runs as a routine started by DropAnim, which on the last cell hands
 * over to ListDropAnim for the landing. Press events share their gesture state through
 * PlayContext: a press arms it, entering a neighbour starts the swap, and a release clears it.
 */
#include "pieces/Item.h"

#include <cmath>

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "effects/EffectManager.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "pieces/ItemEyeAni.h"
#include "pieces/ItemKindTraits.h"
#include "pieces/ItemManager.h"
#include "pieces/JellyMon.h"

namespace m3
{

// ---- Virtual operations --------------------------------------------------------------------------------------

int Item::GetDestoryScore(bool combo)
{
    (void)combo;
    return DestoryScore;
}

void Item::OnCreated()
{
    m_SpriteRender = GetObject().GetInChildren<eng::SpriteRenderer>(true);
    // Colour changes swap the sprite's path: room for the longest one means the swap never allocates.
    if (m_SpriteRender) m_SpriteRender->ReserveFor(List_KindSprite);
    m_Actor = GetObject().FindChild("actor");
    m_eyes = GetObject().GetInChildren<ItemEyeAni>(true);
    // No tuning is passed at creation, so the fall state takes its defaults; Init repeats the
    // reset with the ItemManager's values.
    m_ItemDrop.Init(nullptr);
    GetObject().SetMaskable(true); // the board's masks hide a piece outside the playfield (spawning, warps, holes)
}

// Starts a new use of a pooled object, so whatever an earlier use changed and the next one reads
// has to be put back here. A kind that adds state of its own needs to reset it in its override.
void Item::Init(Board* board, ItemType type, ColorType color)
{
    PlayContext& ctx = Ctx();
    ++m_bindSerial;
    m_MatchMgr = ctx.Match();
    SetVisible(true);
    m_Board = board;
    m_Conbinetype = ItemType::None;
    m_WarpPassCount = 0;
    m_ItemDestoryTime = 0.25f;
    m_ItemType = type;
    m_MissionApplied = false;
    m_BrustEffect = m_BrustScore = m_BrustArround = m_BrustSound = true;
    m_ItemDrop.Init(ctx.Items());
    GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    // When the renderer sits on the piece's own object, its local position is the piece's place on
    // the board, so only a separate sprite child is moved back to its origin.
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject()) sprite->SetLocalPosition({});
    if (m_SpriteRender) m_SpriteRender->color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_eyes) m_eyes->GetObject().SetActive(true); // a use as a shadow switched them off
    if (color == ColorType::Rnd)
        SetColorRandom();
    else
        SetColor(color);
}

void Item::Copy(Item* item) { (void)item; }

// The base does not run Complete. A kind that bursts overrides this and runs the callback itself,
// for instance through PlainBrust.
void Item::Brust(ItemCallback Complete) { (void)Complete; }

void Item::Take(ItemCallback Complete) { (void)Complete; }

bool Item::CheckCombine(ItemType type)
{
    (void)type;
    return false;
}

void Item::CombineBrust(ItemType type, ItemCallback Complete)
{
    (void)Complete;
    m_Conbinetype = type;
}

void Item::MissionApply() { m_MissionApplied = true; }

void Item::PlayKindBreak() const
{
    const ItemKindTraits& kind = KindTraits(m_ItemType);
    // Colours count from 1 and effect frames from 0: a JellyBear of colour value 3 shows frame 2,
    // while a Donut, which has no effectByColour, shows frame 0. Without a cell there is no
    // position for the effect, but the sound below still plays.
    if (kind.burstEffect && m_Board)
        if (EffectManager* fx = EffectManager::Instance())
            fx->PlayIndexed(*kind.burstEffect, m_Board->GetBoardPos(),
                            kind.effectByColour ? static_cast<int>(m_Color) - 1 : 0);
    if (!kind.burstSound.empty())
        if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound(kind.burstSound);
}

// Neither reads nor sets m_MissionApplied, so each call reports the piece once more; the caller
// must make sure it is called once per burst.
void Item::ReportKindGoal()
{
    const ItemKindTraits& kind = KindTraits(m_ItemType);
    if (kind.goal == MissionKind::None) return;
    if (MissionManager* missions = Ctx().Missions()) missions->MissionApply(GetObject(), kind.goalFamily, kind.goal);
}

void Item::Destroy()
{
    ClearDropAnim();
    eng::Scene& scene = GetScene();
    scene.Tweens().KillTarget(GetObject().Key(), eng::Complete::No);
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
    {
        // The sprite child is a tween target of its own, which killing by the piece's key does not
        // cover. PlainBrust shrinks it to 0 and Init does not restore its scale, so without this
        // reset a reused piece could stay invisible.
        scene.Tweens().KillTarget(sprite->Key(), eng::Complete::No);
        sprite->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    PlayContext& ctx = Ctx();
    // Asked before the piece is given back, because deactivation raises m_bindSerial and makes
    // references to this use stale.
    const bool wasTouchA = ctx.touch_A.Is(this);
    const bool wasTouchB = ctx.touch_B.Is(this);
    if (ObjectPool* pool = ObjectPool::Instance())
        pool->Restore(&GetObject());
    else
        GetObject().SetActive(false);
    // A gesture whose piece vanished mid-press must not keep a dead reference.
    if (wasTouchA) ctx.touch_A.Reset();
    if (wasTouchB) ctx.touch_B.Reset();
}

void Item::SetSprite(int index)
{
    // An index outside the list keeps the current sprite, so a kind may list fewer sprites than
    // there are colours.
    if (!m_SpriteRender || index < 0) return;
    if (index < static_cast<int>(List_KindSprite.size())) m_SpriteRender->sprite = List_KindSprite[index];
}

void Item::ResetSprite()
{
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
    {
        sprite->SetLocalScale({1.0f, 1.0f, 1.0f});
        sprite->SetLocalEuler({});
    }
}

void Item::SetColor(ColorType color)
{
    m_Color = color;
    // None is stored as the colour, but the sprite and eyes keep their last look.
    if (color == ColorType::None) return;
    SetSprite(static_cast<int>(color) - 1);
    if (m_eyes) m_eyes->SetColor(static_cast<int>(color) - 1);
}

void Item::OnPressEnd(const eng::PointerInfo& info)
{
    // Passing the gate also proves that the MatchManager exists, which is why mm is used below
    // without a null check.
    if (!PressGate(info)) return;
    PlayContext& ctx = Ctx();
    MatchManager* mm = ctx.Match();
    switch (mm->m_TouchState)
    {
    case TouchState::JellyMonDrop:
        // Outside a tutorial the gate has already turned away a pointer over the UI, so overUi can
        // be true here only during a tutorial.
        JellyMon::JellyMonDrop(m_Board, info.overUi);
        break;
    case TouchState::Switching:
        ctx.touch_A.Reset();
        ctx.touch_B.Reset();
        ctx.SwitchingTouch = false;
        ctx.SwitchStart = false;
        break;
    case TouchState::CashItemUse:
    case TouchState::NotTouch:
        break;
    }
}

void Item::OnDeactivated()
{
    // This also ends a running fall before its landing code, so the target cell has to be tidied
    // up by hand below.
    StopAllRoutines();
    ++m_bindSerial; // every reference to this use goes stale
    if (m_fallTarget)
    {
        // A piece that leaves mid-fall must not leave its target cell marked as receiving a piece forever.
        Board* target = m_fallTarget;
        m_fallTarget = nullptr;
        // A cell that already holds a piece keeps its flags, since they may now describe that
        // piece. An empty one stops waiting and is marked for a new matching check.
        if (!target->GetItem())
        {
            target->IsDropAnim = false;
            target->IsMatchingCheck = true;
        }
    }
    m_fall = {};
}

// Hides the sprite at once but keeps the piece active until Destroy, after the delay or
// immediately when time is 0 or less.
void Item::ReStore(float time)
{
    SetVisible(false);
    if (time > 0.0f)
        Invoke(time, [this] { Destroy(); });
    else
        Destroy();
}

Item* Item::CreateShadow()
{
    ItemManager* im = Ctx().Items();
    if (!im || !im->Shadow || !m_Board) return nullptr;
    // The shadow is a full second piece of the same kind and colour, tinted black at 40% opacity
    // below. Whoever asked for it gives it back by calling DestoryShadow on the shadow itself.
    Item* shadow = m_Board->CreateItem(m_ItemType, m_Color);
    if (!shadow) return nullptr;
    if (shadow->m_SpriteRender) shadow->m_SpriteRender->color = eng::Color{0.0f, 0.0f, 0.0f, 0.4f};
    if (shadow->m_eyes) shadow->m_eyes->GetObject().SetActive(false); // a shadow has no face
    // The small z offset keeps the shadow and the piece from sharing one depth.
    shadow->GetObject().SetWorldPosition(GetObject().WorldPosition() + eng::Vec3{0.0f, 0.0f, 0.01f});
    shadow->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    return shadow;
}

void Item::DestoryShadow()
{
    eng::Scene& scene = GetScene();
    scene.Tweens().KillTarget(GetObject().Key(), eng::Complete::No);
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
    {
        scene.Tweens().KillTarget(sprite->Key(), eng::Complete::No);
        sprite->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (m_SpriteRender) m_SpriteRender->color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

// ---- Non-virtual operations ----------------------------------------------------------------------------------

void Item::SetVisible(bool visible)
{
    // Only a separate sprite child is switched. Switching off the piece's own object would
    // deactivate the piece, which stops its routines and ends its use.
    if (eng::Object* o = SpriteObject(); o && o != &GetObject()) o->SetActive(visible);
}

void Item::SetDestroyTime(float DestoryTime, bool bBust)
{
    // One flag drives score, sound and effect together; m_BrustArround keeps its value.
    m_BrustScore = m_BrustSound = m_BrustEffect = bBust;
    m_ItemDestoryTime = DestoryTime;
}

ColorType Item::GetRandomColor() const
{
    MatchManager* mm = Ctx().Match();
    return mm ? mm->GetRandomColor() : ColorType::None;
}

ColorType Item::GetRandomOtherColor() const
{
    MatchManager* mm = Ctx().Match();
    if (!mm) return ColorType::None;
    bool hasOther = false;
    // Checks that the pool holds a different colour before drawing. An empty pool, or one where
    // each entry equals m_Color, takes the plain draw below and may return the same colour.
    for (ColorType c : mm->m_AppearColor)
        hasOther = hasOther || c != m_Color;
    // With a single colour in the pool there is no other one; drawing again would never end.
    if (!hasOther) return mm->GetRandomColor();
    // Drawing through the manager keeps its own way of choosing. The limit bounds the loop when
    // other colours come up rarely.
    for (int attempt = 0; attempt < 100; ++attempt)
        if (const ColorType c = mm->GetRandomColor(); c != m_Color) return c;
    // After 100 misses the first different colour in the pool is taken; hasOther has already shown
    // that there is one.
    for (ColorType c : mm->m_AppearColor)
        if (c != m_Color) return c;
    return m_Color;
}

void Item::SetColorRandom() { SetColor(GetRandomColor()); }

void Item::SetColorRandomOther() { SetColor(GetRandomOtherColor()); }

void Item::ResetPosition()
{
    if (!m_Board) return;
    const eng::Vec3 p = m_Board->GetBoardPos();
    GetObject().SetWorldPosition({p.x, p.y, 0.0f});
}

void Item::ResetTransform()
{
    ResetPosition();
    GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
    GetObject().SetLocalEuler({});
}

void Item::Lock(bool bDropAnim)
{
    if (!m_Board) return;
    // These are plain flags on the cell, not counters: a single Unlock clears them however many
    // times Lock was called.
    m_Board->IsItemBrusting = true;
    m_Board->IsPanelBrusting = true;
    if (bDropAnim) m_Board->IsDropAnim = true;
}

void Item::Unlock(bool bDropAnim)
{
    if (!m_Board) return;
    m_Board->IsItemBrusting = false;
    m_Board->IsPanelBrusting = false;
    if (bDropAnim) m_Board->IsDropAnim = false;
}

bool Item::IsSpecialItem() const { return KindTraits(m_ItemType).special; }

bool Item::CheackNeighbor(const Item* item) const
{
    if (!item || !m_Board) return false;
    // Compares what the four adjoining cells hold, not positions, so diagonal pieces do not count;
    // a missing cell at the edge is skipped.
    for (Board* n : {m_Board->Top(), m_Board->Bottom(), m_Board->Left(), m_Board->Right()})
        if (n && n->GetItem() == item) return true;
    return false;
}

// ---- Fall and landing ----------------------------------------------------------------------------------------

bool Item::Arrive(DROP_DIR drop_Dir, eng::Vec3 pos, eng::Vec3 des)
{
    // The direction names the side the piece comes from: U travels down the y axis. With des.y =
    // 2.0 a piece at 2.1 is still falling and one at 1.95 has arrived, so a long frame that jumps
    // past the target still ends the fall.
    switch (drop_Dir)
    {
    case DROP_DIR::U:
        return pos.y <= des.y;
    case DROP_DIR::D:
        return pos.y >= des.y;
    case DROP_DIR::L:
        return pos.x >= des.x;
    case DROP_DIR::R:
        return pos.x <= des.x;
    case DROP_DIR::List:
        break;
    }
    return false;
}

void Item::DropAnim(eng::Vec3 des, bool Create, bool side, Board* bd, ItemCallback onComplete, DROP_DIR drop_Dir)
{
    // An inactive piece runs no fall; the caller starts falls only for active pieces.
    if (!GetObject().ActiveInHierarchy()) return;
    // A new fall replaces the running one, whose onComplete is then never called.
    if (m_fall) StopRoutine(m_fall);
    m_fallTarget = bd;
    m_fall = StartRoutine(FallStep(des, Create, side, bd != nullptr, bd, std::move(onComplete), drop_Dir));
}

// The id may outlive its routine, so the scheduler is asked as well.
bool Item::IsFalling() const { return m_fall && GetScene().Routines().IsRunning(m_fall); }

eng::Routine Item::FallStep(eng::Vec3 des, bool Create, bool side, bool hasTarget, Board* bd, ItemCallback onComplete,
                            DROP_DIR drop_Dir)
{
    eng::Object& self = GetObject();
    eng::Scene& scene = GetScene();
    ItemManager* tuning = Ctx().Items();
    if (Create) m_ItemDrop.CreateDrop = true;

    eng::Vec3 dir = des - self.WorldPosition();
    const float length = dir.Length();
    // A piece already at its target has no direction; the zero vector avoids dividing by a length
    // near zero.
    dir = length < 0.00001f ? eng::Vec3{} : dir * (1.0f / length);

    const ItemHardness hardness = tuning ? tuning->Hardness : ItemHardness::NORMAL;
    const bool vertical = drop_Dir == DROP_DIR::U || drop_Dir == DROP_DIR::D;
    if (hardness != ItemHardness::HARD)
    {
        // A piece stretches along its path while falling: a vertical SOFT fall scales to 0.9 wide
        // and 1.1 high, a NORMAL one to 0.95 and 1.05. HARD pieces keep their shape.
        const float a = hardness == ItemHardness::SOFT ? 0.1f : 0.05f;
        const eng::Vec3 stretch = vertical ? eng::Vec3{1.0f - a, 1.0f + a, 1.0f} : eng::Vec3{1.0f + a, 1.0f - a, 1.0f};
        scene.Tweens().Play(eng::ScaleTo(self, stretch, 0.1f).SetEase(eng::Ease::OutCubic));
    }

    while (true)
    {
        const float speed = m_ItemDrop.Step(tuning, side);
        const eng::Vec3 pos = self.WorldPosition() + dir * (scene.Time().dt * speed);
        self.SetWorldPosition(pos);
        // A fall with a target cell ends only by crossing des; one without a target also ends
        // within 0.01 of it.
        if (Arrive(drop_Dir, pos, des) || (!hasTarget && eng::Distance(pos, des) <= 0.01f)) break;
        co_await eng::NextFrame{};
    }

    // Takes back any overshoot of the last frame, so errors do not add up from cell to cell.
    self.SetWorldPosition(des);
    // Cleared before the completion runs, so that a piece deactivated from there does not reset
    // the flags of a cell it has already reached.
    m_fallTarget = nullptr;
    if (!hasTarget)
    {
        m_ItemDrop.Init(tuning);
    }
    else if (bd->CheckLastDrop())
    {
        // The fall ends in this cell: sound, landing animation, and speeds reset for the next
        // fall.
        if (MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("drop");
        ListDropAnim(drop_Dir);
        m_ItemDrop.Init(tuning);
    }
    else
    {
        // More cells follow, so the speeds are kept and the next step continues at the pace
        // reached here.
        m_ItemDrop.FirstBoardDrop = false;
        // Behind an occupied cell the spawned piece starts again slowly instead of running into the one ahead.
        if (m_ItemDrop.CreateDrop && bd->GravityReferenceItemExist()) m_ItemDrop.Init(tuning);
    }
    m_fall = {}; // a fall started from the completion must not stop this finished one
    // Has to stay last: the completion may start the next fall or give the piece back, so no
    // member is touched after it.
    if (onComplete) onComplete();
}

void Item::ListDropAnim(DROP_DIR drop_Dir)
{
    if (!m_Board || m_Board->IsItemBrusting) return;
    eng::Scene& scene = GetScene();
    ItemManager* tuning = Ctx().Items();

    // A nudge still playing is left to finish, so a new one does not start from a displaced actor.
    if (tuning && tuning->DropMoving && m_Actor && !scene.Tweens().IsPlaying(m_DropMovingSeq))
    {
        // The nudge goes back towards the side the piece came from: after a fall from U the actor
        // hops up by 0.02 and returns, 0.05 s each way.
        eng::Vec3 nudge;
        switch (drop_Dir)
        {
        case DROP_DIR::U:
            nudge = {0.0f, 0.02f, 0.0f};
            break;
        case DROP_DIR::D:
            nudge = {0.0f, -0.02f, 0.0f};
            break;
        case DROP_DIR::L:
            nudge = {-0.02f, 0.0f, 0.0f};
            break;
        case DROP_DIR::R:
            nudge = {0.02f, 0.0f, 0.0f};
            break;
        case DROP_DIR::List:
            break;
        }
        eng::Object* actor = m_Actor;
        const std::uint32_t serial = m_bindSerial;
        m_DropMovingSeq =
            scene.Tweens().Play(eng::Sequence()
                                    .Append(eng::LocalMoveTo(*actor, nudge, 0.05f).SetEase(tuning->m_DropMovingCurve))
                                    .Append(eng::LocalMoveTo(*actor, {}, 0.05f).SetEase(tuning->m_DropMovingCurve))
                                    .OnComplete(
                                        [this, actor, serial]
                                        {
                                            // If the object has been reused since, m_DropMovingSeq
                                            // may belong to the new use and must not be cleared.
                                            if (m_bindSerial != serial) return;
                                            m_DropMovingSeq = {};
                                            actor->SetLocalPosition({});
                                        })
                                    .SetTarget(actor->Key()));
    }

    const ItemHardness hardness = tuning ? tuning->Hardness : ItemHardness::NORMAL;
    if (hardness == ItemHardness::HARD) return;
    eng::Object& self = GetObject();
    const bool vertical = drop_Dir == DROP_DIR::U || drop_Dir == DROP_DIR::D;
    // The opposite of the falling stretch: a vertical landing with a = 0.1 gives 1.1 wide and 0.9
    // high. A negative a swaps the two, which SOFT uses for its rebound.
    auto squash = [&](float a) {
        return vertical ? eng::Vec3{1.0f + a, 1.0f - a, 1.0f} : eng::Vec3{1.0f - a, 1.0f + a, 1.0f};
    };
    eng::Tween seq = eng::Sequence();
    // NORMAL squashes once and recovers in 0.2 s; SOFT squashes, rebounds and recovers in 0.3 s.
    if (hardness == ItemHardness::NORMAL)
    {
        seq.Append(eng::ScaleTo(self, squash(0.05f), 0.1f).SetEase(eng::Ease::OutCubic));
    }
    else
    {
        seq.Append(eng::ScaleTo(self, squash(0.1f), 0.1f).SetEase(eng::Ease::OutCubic));
        seq.Append(eng::ScaleTo(self, squash(-0.1f), 0.1f).SetEase(eng::Ease::OutCubic));
    }
    seq.Append(eng::ScaleTo(self, 1.0f, 0.1f).SetEase(eng::Ease::OutCubic));
    const std::uint32_t serial = m_bindSerial;
    seq.OnComplete(
        [this, serial]
        {
            if (m_bindSerial == serial) GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
        });
    scene.Tweens().Play(std::move(seq).SetTarget(self.Key()));
}

void Item::ClearDropAnim()
{
    // The nudge is registered under the actor's key, so killing tweens by the piece's key would
    // miss it; it is stopped by its id.
    if (m_DropMovingSeq) GetScene().Tweens().Kill(m_DropMovingSeq, eng::Complete::No);
    m_DropMovingSeq = {};
}

// ---- Touch ---------------------------------------------------------------------------------------------------

bool Item::PressGate(const eng::PointerInfo& info) const
{
    // Presses count only while the match is playing and waiting for a move. A tutorial also
    // accepts presses over the UI.
    MatchManager* mm = Ctx().Match();
    if (!mm || mm->m_MatchState != MatchState::Playing || mm->m_StepType != StepType::Wait) return false;
    const bool tutorial = mm->m_ui && mm->m_ui->IsTutorial();
    if (!tutorial && info.overUi) return false; // the engine's one answer, asked when the event was dispatched
    return true;
}

void Item::OnPressBegin(const eng::PointerInfo& info)
{
    if (!PressGate(info)) return;
    PlayContext& ctx = Ctx();
    // A gesture armed in one touch state and released in another is never ended by its own press: each new press
    // starts from a clean gesture.
    ctx.touch_A.Reset();
    ctx.touch_B.Reset();
    ctx.SwitchStart = false;
    ctx.SwitchingTouch = false;
    // Runs in each touch state, NotTouch included, and after the old gesture has been cleared.
    ctx.OnClickItem(this);
    MatchManager* mm = ctx.Match();
    switch (mm->m_TouchState)
    {
    case TouchState::JellyMonDrop:
        ctx.Swap_A = this;
        ctx.SwitchingTouch = false;
        break;
    case TouchState::CashItemUse:
        if (mm->m_ui && m_Board) mm->m_ui->CashItemUse(*m_Board);
        break;
    case TouchState::Switching:
        ctx.touch_A = this;
        ctx.SwitchingTouch = false;
        ctx.SwitchStart = true;
        break;
    case TouchState::NotTouch:
        break;
    }
}

void Item::OnPressEnter(const eng::PointerInfo& info)
{
    if (!PressGate(info)) return;
    PlayContext& ctx = Ctx();
    MatchManager* mm = ctx.Match();
    switch (mm->m_TouchState)
    {
    case TouchState::JellyMonDrop:
        // No neighbour test here: each other piece entered overwrites Swap_B, so the last one
        // counts. Coming back onto Swap_A leaves Swap_B as it was.
        if (!ctx.Swap_A.Is(this))
        {
            ctx.Swap_B = this;
            ctx.SwitchingTouch = true;
        }
        break;
    case TouchState::Switching:
    {
        Item* a = ctx.touch_A.Get();
        // Entering the pressed piece itself does not end the gesture. The reference is empty if
        // that piece has left the board since the press.
        if (!ctx.SwitchStart || ctx.SwitchingTouch || !a || a == this) break;
        if (a->CheackNeighbor(this))
        {
            ctx.touch_B = this;
            // The pair and the flags are complete before Switching is called, so code running
            // inside it sees the finished gesture.
            ctx.Swap_A = a;
            ctx.SwitchingTouch = true;
            ctx.SwitchStart = false;
            ctx.Swap_B = this;
            mm->Switching(a, this);
        }
        // Entering any piece ends the gesture: a diagonal or farther piece needs a new press.
        ctx.touch_A.Reset();
        ctx.touch_B.Reset();
        break;
    }
    case TouchState::CashItemUse:
    case TouchState::NotTouch:
        break;
    }
}

// ---- Helpers -------------------------------------------------------------------------------------------------

void Item::PlainBrust(ItemCallback Complete)
{
    // The shrink takes 0.2 s but Complete runs at once, so the caller must leave time before
    // Destroy, which kills the tween, if the shrink is to be seen.
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
        GetScene().Tweens().Play(eng::ScaleTo(*sprite, 0.0f, 0.2f).SetEase(eng::Ease::InBack));
    if (Complete) Complete();
}

PlayContext& Item::Ctx() const { return PlayContext::For(GetScene()); }

// This may be the piece's own object, so callers compare it with GetObject() before they hide,
// move or scale it.
eng::Object* Item::SpriteObject() const { return m_SpriteRender ? &m_SpriteRender->GetObject() : nullptr; }

} // namespace m3
