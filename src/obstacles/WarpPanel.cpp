#include "obstacles/WarpPanel.h"

#include "board/Board.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "engine/scene/WorldMask.h"

namespace m3
{

void WarpPanel::OnCreated()
{
    Panel::OnCreated();
    m_mask = FindMask();
    eng::Object* particle = GetObject().FindChild("Particle");
    Particle = particle ? particle->Get<eng::ParticleEmitter>() : nullptr;
}

void WarpPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(Defence);
    if (m_mask)
    {
        // The entrance's mask lies just behind resting pieces and hides only the piece that sinks in behind
        // them; the exit's lies just in front, over the copy that slides out.
        const float own = GetObject().LocalPosition().z;
        const float plane = type == PanelType::Warp_Out ? -0.01f : 0.1f;
        const eng::Vec3 at = m_mask->GetObject().LocalPosition();
        m_mask->GetObject().SetLocalPosition({at.x, at.y, plane - own});
    }
}

void WarpPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(true, this);
}

void WarpPanel::PlayEffect()
{
    if (!Particle) return;
    eng::ParticleSystem& system = Particle->System();
    if (!system.IsPlaying()) system.Play();
}

} // namespace m3
