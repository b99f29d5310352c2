#pragma once
#include "obstacles/Panel.h"

namespace eng
{
class ParticleEmitter;
} // namespace eng

namespace m3
{

// A tile that recolours its piece each turn; never hit.
class MagicColorPanel final : public eng::ComponentT<MagicColorPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::MagicColor;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    eng::ParticleEmitter* Shine = nullptr; // borrowed: the child "Shine"; may be null

    void OnCreated() override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlayEffect() override; // restarts the shine
};

} // namespace m3
