#include "pieces/JellyBearItem.h"

#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"

namespace m3
{

namespace
{

eng::ParticleEmitter* EmitterPart(const eng::Object& root, std::string_view name)
{
    eng::Object* part = SpecialPieces::FindPart(root, name);
    return part ? part->Get<eng::ParticleEmitter>() : nullptr;
}

void Restart(eng::ParticleEmitter* e)
{
    if (!e) return;
    eng::ParticleSystem& system = e->System();
    if (system.IsPlaying()) system.Stop(eng::ParticleStop::StopEmittingAndClear);
    system.Play();
}

} // namespace

void JellyBearItem::OnCreated()
{
    Item::OnCreated();
    AnimEffect = EmitterPart(GetObject(), "AnimEffect");
    Effect = EmitterPart(GetObject(), "Effect");
}

void JellyBearItem::Brust(ItemCallback Complete)
{
    if (m_Board)
        if (EffectManager* fx = EffectManager::Instance())
            fx->JellyBearEffect(m_Board->GetBoardPos(), static_cast<int>(m_Color) - 1);
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("bear_destroy");
    PlainBrust(std::move(Complete));
}

void JellyBearItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    if (MissionManager* missions = Ctx().Missions())
        missions->MissionApply(GetObject(), MissionType::Bear, MissionKind::Bear);
}

void JellyBearItem::PlayIdle() { Restart(AnimEffect); }

void JellyBearItem::PlayJump() {}

void JellyBearItem::PlayEffect() { Restart(Effect); }

void JellyBearItem::OnActivated()
{
    ++Ctx().LiveCount(LiveKind::JellyBear);
    IsIdle = true;
}

void JellyBearItem::OnDeactivated()
{
    Item::OnDeactivated();
    for (eng::ParticleEmitter* e : {AnimEffect, Effect})
        if (e && e->System().IsPlaying()) e->System().Stop(eng::ParticleStop::StopEmittingAndClear);
    IsIdle = false;
    --Ctx().LiveCount(LiveKind::JellyBear);
}

int JellyBearItem::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::JellyBear) : 0;
}

} // namespace m3
