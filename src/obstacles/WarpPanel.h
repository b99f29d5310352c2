#pragma once
#include "obstacles/Panel.h"

namespace eng
{
class ParticleEmitter;
} // namespace eng

namespace m3
{

// What both ends of a warp do: show their marker, take hits without change, sparkle when a piece passes, and
// hide the piece on the far side of the edge while it goes in or comes out.
class WarpPanel : public Panel
{
public:
    eng::WorldMask* m_mask = nullptr;         // borrowed: the child "mask"; may be null
    eng::ParticleEmitter* Particle = nullptr; // borrowed: the child "Particle"; may be null

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override; // reports damage, changes nothing
    void PlayEffect() override;
};

} // namespace m3
