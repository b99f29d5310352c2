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
#include "engine/scene/Tweens.h"

namespace m3
{

void JellyMon::OnCreated()
{
    Item::OnCreated();
    eng::Object* touch = SpecialPieces::FindPart(GetObject(), "TouchEffect");
    TouchEffect = touch ? touch->Get<eng::ParticleEmitter>() : nullptr;
    TutorialEffect = SpecialPieces::FindPart(GetObject(), "TutorialEffect");
}

void JellyMon::Init(Board* board, ItemType type, ColorType color)
{
    m_EatCnt = 0;
    m_fullShown = false;
    ani_play = ani_fly = false;
    Item::Init(board, type, color);
    Ctx().m_BrustJellyMon.Reset();
    SetEffects(false);
    if (m_Actor) m_Actor->SetLocalEuler({});
}

void JellyMon::Copy(Item* item)
{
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
    PlayIdle();
}

void JellyMon::ResetSprite()
{
    Item::ResetSprite();
    if (m_Actor) m_Actor->SetLocalEuler({});
    if (IsFull())
        SetFullSprite();
    else
        PlayIdle();
}

void JellyMon::PlayIdle() { IsIdle = true; }

void JellyMon::SetFullSprite()
{
    IsIdle = false;
    m_fullShown = true;
    SetEffects(true);
}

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
    Animation_Stop();
    ani_play = true;
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("jellymon_eat");
}

void JellyMon::Animation_Fly()
{
    Animation_Stop();
    ani_fly = true;
}

void JellyMon::Animation_Stop() { ani_play = ani_fly = false; }

void JellyMon::Update(const eng::FrameTime& time)
{
    (void)time;
    // The full look follows the eating animation, one frame after it started.
    if (!ani_play) return;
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

void JellyMon::OnDeactivated()
{
    Item::OnDeactivated();
    IsIdle = false;
    ani_play = ani_fly = false;
    m_fullShown = false;
}

JellyMon* JellyMon::Selected()
{
    PlayContext* ctx = PlayContext::Current();
    Item* item = ctx ? ctx->m_BrustJellyMon.Get() : nullptr;
    return item && item->m_ItemType == ItemType::JellyMon ? static_cast<JellyMon*>(item) : nullptr;
}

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
    o.SetWorldPosition(o.WorldPosition() + toward);
    const eng::Vec3 target = board->GetBoardPos() + toward;
    if (mon->m_Actor) mon->m_Actor->SetLocalEuler(board->X > from->X ? eng::Vec3{} : eng::Vec3{0.0f, 180.0f, 0.0f});

    eng::Scene& scene = mon->GetScene();
    scene.Tweens().KillTarget(o.Key(), eng::Complete::No);
    mon->Animation_Fly();
    Item* shadow = mon->CreateShadow();
    if (shadow && shadow->m_ItemType == ItemType::JellyMon) static_cast<JellyMon*>(shadow)->Animation_Fly();

    eng::Tween seq = eng::Sequence();
    seq.Insert(0.0f, eng::ScaleTo(o, 1.5f, 0.5f).SetEase(eng::Ease::OutCubic));
    seq.Insert(0.5f, eng::ScaleTo(o, 1.0f, 0.5f).SetEase(eng::Ease::InCubic));
    seq.Insert(0.0f, eng::JumpTo(o, target, 2.0f, 1, kThrowSeconds));
    if (shadow)
    {
        eng::Object& s = shadow->GetObject();
        seq.Insert(0.0f, eng::ScaleTo(s, 0.8f, 0.5f).SetEase(eng::Ease::OutCubic));
        seq.Insert(0.5f, eng::ScaleTo(s, 1.0f, 0.5f).SetEase(eng::Ease::InCubic));
        seq.Insert(0.0f, eng::MoveTo(s, target, kThrowSeconds));
    }
    // Aimed at the target cell, which lives as long as the scene: the landing always runs, so the touch state
    // and the flight flag always come back.
    seq.OnComplete(
        [&ctx, mm, board, monRef = Ref<Item>(mon), shadowRef = Ref<Item>(shadow)]
        {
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
            if (thrown->m_Board->IsJamBoard) board->JamPanelCreate(0.0f);
            const ColorType color = thrown->GetRandomColor();
            thrown->m_EatCnt = 0;
            thrown->SetColor(color);
            auto reborn = [&ctx, board, monRef, color]
            {
                if (Item* it = monRef.Get())
                {
                    static_cast<JellyMon*>(it)->Animation_Stop();
                    if (Board* own = it->m_Board; own && own->GetItem() == it) own->ItemDestroy();
                }
                ctx.m_BrustJellyMon.Reset();
                board->GenItem(ItemType::JellyMon, color, false, false, false);
            };
            if (AbilityManager* abilities = SpecialPieces::Abilities(*thrown))
                abilities->Ability_JellyMon(board, 1, std::move(reborn));
            else
                reborn();
        });
    seq.SetTarget(board->GetObject().Key());
    scene.Tweens().Play(std::move(seq));
}

} // namespace m3
