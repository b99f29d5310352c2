/*
 * Answers a hit with false and changes nothing, and replays a particle child that is looked up
 * once at creation.
 */
#include "obstacles/MagicColorPanel.h"

#include "board/Board.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"

namespace m3
{

void MagicColorPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void MagicColorPanel::OnCreated()
{
    Panel::OnCreated();
    eng::Object* shine = GetObject().FindChild("Shine");
    Shine = shine ? shine->Get<eng::ParticleEmitter>() : nullptr;
}

void MagicColorPanel::PlayEffect()
{
    if (!Shine) return;
    eng::ParticleSystem& system = Shine->System();
    // Clearing the particles still in the air makes a replay start afresh instead of mixing with
    // the previous burst.
    if (system.IsPlaying()) system.Stop(eng::ParticleStop::StopEmittingAndClear);
    system.Play();
}

} // namespace m3
