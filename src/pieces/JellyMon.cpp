/*
 * Runs a piece that eats until full and can then be thrown to another cell. Idle, eating, flying
 * and full looks share track 0 of the skeleton, with flags telling which one is under way. A press
 * on a full piece stores it as the scene's selection and switches the touch state; JellyMonDrop
 * then reads that selection and animates the throw. On landing, the ability runs on the target
 * cell, and its callback removes the thrown piece and generates a new one there.
 */
#include "pieces/JellyMon.h"

#include "abilities/AbilityManager.h"
#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "core/Util.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "pieces/SkeletonBody.h"

namespace m3
{

void JellyMon::OnCreated()
{
    Item::OnCreated();
    eng::Object* touch = SpecialPieces::FindNamed(GetObject(), "TouchEffect");
    TouchEffect = touch ? touch->Get<eng::ParticleEmitter>() : nullptr;
    TutorialEffect = SpecialPieces::FindNamed(GetObject(), "TutorialEffect");
    // The turning part sits under the picture, so it hides and squashes with it.
    if (!m_Actor) m_Actor = SpecialPieces::FindNamed(GetObject(), "actor");
    m_animation = SkeletonBody::Find(GetObject(), "body");
    m_shadow = SkeletonBody::Find(GetObject(), "shadow");
    if (m_animation && m_SpriteRender) m_SpriteRender->visible = false;
}

// The meal count and flags are cleared before the base Init, so whatever the base calls on this
// object sees a hungry piece. The skeleton shadow stays hidden here; CreateShadow shows it on the
// copy.
void JellyMon::Init(Board* board, ItemType type, ColorType color)
{
    m_EatCnt = 0;
    m_fullShown = false;
    ani_play = ani_fly = false;
    Item::Init(board, type, color);
    // The selection belongs to the scene, so initialising one JellyMon drops the selection even
    // when another one holds it.
    Ctx().m_BrustJellyMon.Reset();
    SetEffects(false);
    SkeletonBody::Show(m_animation, true);
    if (m_Actor) m_Actor->SetLocalEuler({});
    SkeletonBody::Rest(m_animation);
    if (m_shadow)
    {
        SkeletonBody::Show(m_shadow, false);
        m_shadow->ClearToSetupPose();
    }
}

void JellyMon::Copy(Item* item)
{
    // The type is checked first because the cast below is unchecked.
    if (!item || item->m_ItemType != ItemType::JellyMon) return;
    m_EatCnt = static_cast<JellyMon*>(item)->m_EatCnt;
    FullCheck();
}

void JellyMon::FullCheck()
{
    if (IsFull()) SetFullSprite();
}

void JellyMon::SetSprite(int index)
{
    Item::SetSprite(index);
    SkeletonBody::SetSkin(m_animation, "JellyMon", static_cast<ColorType>(index + 1));
    SkeletonBody::SetSkin(m_shadow, "JellyMon", static_cast<ColorType>(index + 1));
    PlayIdle();
}

// Resting the skeleton wipes its current look, so the full or the idle look has to be put back
// afterwards.
void JellyMon::ResetSprite()
{
    Item::ResetSprite();
    if (m_Actor) m_Actor->SetLocalEuler({});
    SkeletonBody::Rest(m_animation);
    if (IsFull())
        SetFullSprite();
    else
        PlayIdle();
}

// IsIdle is set even while the object is inactive and no routine can be started; OnActivated reads
// it and starts the routine then.
void JellyMon::PlayIdle()
{
    IsIdle = true;
    RestartIdle();
}

void JellyMon::RestartIdle()
{
    if (!GetObject().ActiveInHierarchy()) return;
    // The old routine goes first, or two loops would set animations on the same track.
    EndIdle();
    m_idle = StartRoutine(Idle());
}

void JellyMon::EndIdle()
{
    StopRoutine(m_idle);
    m_idle = {};
}

eng::Routine JellyMon::Idle()
{
    co_await eng::NextFrame{};
    // The pauses are the effects' draws, so idling never shifts the play's own.
    eng::IRandom& random = Ctx().EffectRandom();
    while (true)
    {
        if (ani_play) co_await eng::NextFrame{};
        if (ani_fly) co_await eng::NextFrame{};
        // A draw of 0 gives idle00 and 1 gives idle01. The choice loops until the next draw, 3 to
        // 6 seconds later.
        if (m_animation) m_animation->State().SetAnimation(0, random.Range(0, 2) == 0 ? "idle00" : "idle01", true);
        co_await eng::WaitSeconds{random.Range(3.0f, 6.0f)};
    }
}

void JellyMon::SetFullSprite()
{
    IsIdle = false;
    m_fullShown = true;
    SetEffects(true);
    // The idle loop has to end here, or its next draw would replace the full animation.
    EndIdle();
    // Queued rather than set, so an eating animation already on the track is not cut off.
    if (m_animation) m_animation->State().AddAnimation(0, "full", true, 0.0f);
}

// The particle system is touched only when its state differs, so repeated calls do not restart it.
void JellyMon::SetEffects(bool on)
{
    if (TutorialEffect) TutorialEffect->SetActive(on);
    if (!TouchEffect) return;
    eng::ParticleSystem& system = TouchEffect->System();
    if (on && !system.IsPlaying()) system.Play();
    if (!on && system.IsPlaying()) system.Stop(eng::ParticleStop::StopEmittingAndClear);
}

void JellyMon::Animation_Play()
{
    // Comes first because it clears both flags; called after the next line it would erase the mark
    // that Update waits for.
    Animation_Stop();
    ani_play = true;
    if (m_animation) m_animation->State().SetAnimation(0, "play", false, 4.0f);
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("jellymon_eat");
}

// Loops, unlike the eating animation, because the flight lasts until the landing code stops it.
// The shadow skeleton gets the same animation to stay in step.
void JellyMon::Animation_Fly()
{
    Animation_Stop();
    ani_fly = true;
    for (eng::SkeletonRenderer* body : {m_animation, m_shadow})
        if (body) body->State().SetAnimation(0, "play", true, 4.0f);
}

void JellyMon::Animation_Stop()
{
    ani_play = ani_fly = false;
    for (eng::SkeletonRenderer* body : {m_animation, m_shadow})
        if (body) body->ClearToSetupPose();
}

void JellyMon::Update(const eng::FrameTime& time)
{
    (void)time;
    // The full look is queued behind the eating animation once that has started; a body-less JellyMon shows it
    // a frame after the meal.
    if (!ani_play || (m_animation && !m_animation->State().HasAnimation(0))) return;
    // Cleared so that the full look is queued once per meal and not on every frame.
    ani_play = false;
    if (IsFull()) SetFullSprite();
}

void JellyMon::Brust(ItemCallback Complete)
{
    // Nothing bursts a JellyMon by design (its template takes no burst); a path that still asks must not leave
    // its cell waiting.
    Util::Debug::LogWarning("JellyMon: a burst was asked of a JellyMon; it is ignored");
    if (Complete) Complete();
}

// Works as a toggle: the first press on a full piece selects it, and a press on a full piece while
// any selection is held cancels that selection and returns touch to switching.
void JellyMon::OnPressEnd(const eng::PointerInfo& info)
{
    if (!PressGate(info)) return;
    PlayContext& ctx = Ctx();
    // The base ends the gesture and clears the slide mark: read it first, or a slide both swaps and selects.
    const bool slid = ctx.SwitchingTouch;
    Item::OnPressEnd(info);
    if (slid || !IsFull() || ctx.JellyMon_Fly) return;
    MatchManager* mm = ctx.Match();
    if (!mm) return;
    if (!ctx.m_BrustJellyMon)
    {
        if (mm->m_ui) mm->m_ui->Tutorial_End();
        mm->HintInit();
        if (mm->m_ui) mm->m_ui->JellyMon_Select(true);
        mm->m_TouchState = TouchState::JellyMonDrop;
        ctx.m_BrustJellyMon = this;
    }
    else
    {
        if (mm->m_ui) mm->m_ui->JellyMon_Select(false);
        mm->m_TouchState = TouchState::Switching;
        ctx.m_BrustJellyMon.Reset();
    }
}

void JellyMon::OnActivated()
{
    if (IsIdle) RestartIdle();
}

// Without a skeleton shadow there is no copy at all, and the throw runs without one. Otherwise the
// copy hides its body and shows only its shadow part, set slightly back in depth.
Item* JellyMon::CreateShadow()
{
    if (!m_shadow) return nullptr;
    Item* shadow = Item::CreateShadow();
    auto* copy = shadow ? shadow->GetObject().Get<JellyMon>() : nullptr;
    if (!copy) return shadow;
    SkeletonBody::Show(copy->m_animation, false);
    if (copy->m_shadow)
    {
        SkeletonBody::Show(copy->m_shadow, true);
        copy->m_shadow->GetObject().SetLocalPosition({0.0f, 0.0f, 0.1f});
        copy->m_shadow->State().SetAnimation(0, "idle00", true);
    }
    return shadow;
}

// Clears the routine handle and every look flag, so a reused object does not resume the idle or
// meal of its former life.
void JellyMon::OnDeactivated()
{
    Item::OnDeactivated();
    StopAllRoutines();
    m_idle = {};
    IsIdle = false;
    ani_play = ani_fly = false;
    m_fullShown = false;
}

JellyMon* JellyMon::Selected()
{
    PlayContext* ctx = PlayContext::Current();
    Item* item = ctx ? ctx->m_BrustJellyMon.Get() : nullptr;
    // The selection is stored as a plain Item, so its type is checked before the cast.
    return item && item->m_ItemType == ItemType::JellyMon ? static_cast<JellyMon*>(item) : nullptr;
}

// Throws the selected JellyMon at the given cell. Every refusal comes before the flight flag is
// set, so a rejected tap leaves the selection and touch state as they were. A cell that already
// holds a JellyMon is refused as well.
void JellyMon::JellyMonDrop(Board* board, bool overUi)
{
    PlayContext* ctxp = PlayContext::Current();
    if (!ctxp || !board) return;
    PlayContext& ctx = *ctxp;
    if (ctx.SwitchingTouch || ctx.JellyMon_Fly || overUi) return;
    if (const Item* there = board->GetItem(); there && there->m_ItemType == ItemType::JellyMon) return;
    // Held from here on: the shadow copy's Init clears the scene's selection mid-throw.
    JellyMon* mon = Selected();
    MatchManager* mm = ctx.Match();
    if (!mon || !mon->m_Board || !mm) return;
    Board* from = mon->m_Board;

    ctx.JellyMon_Fly = true;
    mon->SetEffects(false);
    mm->PlayEffectSound("jellymon_jump");
    if (mm->m_ui) mm->m_ui->JellyMon_Select(false);

    eng::Object& o = mon->GetObject();
    const eng::Vec3 toward{0.0f, 0.0f, -1.0f};
    // Start and target are shifted by the same -1 in depth, so the piece keeps that offset for the
    // whole flight.
    o.SetWorldPosition(o.WorldPosition() + toward);
    const eng::Vec3 target = board->GetBoardPos() + toward;
    // A target in a higher column keeps the normal facing; a lower one, or the same column, turns
    // the actor by 180 degrees.
    if (mon->m_Actor) mon->m_Actor->SetLocalEuler(board->X > from->X ? eng::Vec3{} : eng::Vec3{0.0f, 180.0f, 0.0f});

    eng::Scene& scene = mon->GetScene();
    // Tweens still running on the piece would fight the throw over position and scale. They are
    // dropped without being completed.
    scene.Tweens().KillTarget(o.Key(), eng::Complete::No);
    mon->Animation_Fly();
    Item* shadow = mon->CreateShadow();
    if (shadow && shadow->m_ItemType == ItemType::JellyMon) static_cast<JellyMon*>(shadow)->Animation_Fly();

    eng::Tween seq = eng::Sequence();
    // The body grows to 1.5 in the first half second and is back at 1.0 after one second, while
    // the jump runs on its own length, kThrowSeconds.
    seq.Insert(0.0f, eng::ScaleTo(o, 1.5f, 0.5f).SetEase(eng::Ease::OutCubic));
    seq.Insert(0.5f, eng::ScaleTo(o, 1.0f, 0.5f).SetEase(eng::Ease::InCubic));
    seq.Insert(0.0f, eng::JumpTo(o, target, 2.0f, 1, kThrowSeconds));
    if (shadow)
    {
        eng::Object& s = shadow->GetObject();
        // The shadow does the reverse, shrinking to 0.8 and recovering, and moves straight to the
        // target while the body jumps.
        seq.Insert(0.0f, eng::ScaleTo(s, 0.8f, 0.5f).SetEase(eng::Ease::OutCubic));
        seq.Insert(0.5f, eng::ScaleTo(s, 1.0f, 0.5f).SetEase(eng::Ease::InCubic));
        seq.Insert(0.0f, eng::MoveTo(s, target, kThrowSeconds));
    }
    // Aimed at the target cell, which lives as long as the scene: the landing always runs, so the touch state
    // and the flight flag always come back.
    seq.OnComplete(
        [&ctx, mm, board, monRef = Ref<Item>(mon), shadowRef = Ref<Item>(shadow)]
        {
            // The flag and touch state are restored before anything that can return early, so
            // input comes back even if the piece is gone.
            ctx.JellyMon_Fly = false;
            mm->m_TouchState = TouchState::Switching;
            if (Item* s = shadowRef.Get()) s->DestoryShadow();
            Item* item = monRef.Get();
            if (!item || !item->m_Board)
            {
                ctx.m_BrustJellyMon.Reset();
                return;
            }
            auto* thrown = static_cast<JellyMon*>(item);
            // The jam test looks at the cell the piece came from, and the panel is made on the
            // cell it lands on.
            if (thrown->m_Board->IsJamBoard) board->JamPanelCreate(0.0f);
            // Picked once and captured below, so the thrown piece and the one generated after the
            // ability have the same colour.
            const ColorType color = thrown->GetRandomColor();
            thrown->m_EatCnt = 0;
            thrown->SetColor(color);
            auto reborn = [&ctx, board, monRef, color]
            {
                if (Item* it = monRef.Get())
                {
                    static_cast<JellyMon*>(it)->Animation_Stop();
                    // Only a cell that still holds this very piece is emptied; otherwise a piece
                    // that has since taken its place would be destroyed.
                    if (Board* own = it->m_Board; own && own->GetItem() == it) own->ItemDestroy();
                }
                ctx.m_BrustJellyMon.Reset();
                board->GenItem(ItemType::JellyMon, color, false, false, false);
            };
            // The new piece has to wait for the ability, so it is made in the callback. With no
            // ability manager it is made at once.
            if (AbilityManager* abilities = SpecialPieces::Abilities(*thrown))
                abilities->Ability_JellyMon(board, 1, std::move(reborn));
            else
                reborn();
        });
    // Keyed to the cell instead of the piece, so killing the piece's own tweens does not take this
    // sequence and its landing with them.
    seq.SetTarget(board->GetObject().Key());
    scene.Tweens().Play(std::move(seq));
}

} // namespace m3
